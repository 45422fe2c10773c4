// The one way a reader of outside data ends the program on bad data. The
// message line is written by the caller first; fatal_exit only ends the run.
#ifndef QUENDRIK_FATAL_H
#define QUENDRIK_FATAL_H

// Called instead of std::exit when set. A hook that returns still ends the
// program with std::exit(status). The fuzz harnesses and the corpus replay set
// one that throws FatalExit, so that one run can try many bad files.
using fatal_hook = void (*)(int status);

// Sets the hook (null restores plain std::exit) and returns the previous one.
fatal_hook set_fatal_hook(fatal_hook hook);

// Ends the program with `status`, through the hook when one is set.
[[noreturn]] void fatal_exit(int status);

// What the throwing hook of the fuzz harnesses throws.
struct FatalExit {
    int status;
};

#endif
