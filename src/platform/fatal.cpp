#include "fatal.h"

#include <cstdio>
#include <cstdlib>

namespace {
fatal_hook current_hook = nullptr;
}

fatal_hook set_fatal_hook(fatal_hook hook) {
    fatal_hook old = current_hook;
    current_hook = hook;
    return old;
}

void fatal_exit(int status) {
    // The message is on its way out before the program ends.
    std::fflush(stderr);
    if (current_hook) current_hook(status);
    std::exit(status);
}
