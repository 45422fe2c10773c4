// What the game prints on standard output (the hero record at the end of a
// session, a score it could not keep) may go to a pipe whose reader is gone.
// That must not end the game: SIGPIPE is ignored, and the first write that
// fails is said once on standard error.
#ifndef QUENDRIK_STANDARD_OUTPUT_H
#define QUENDRIK_STANDARD_OUTPUT_H

// Ignores SIGPIPE for the whole run: a write to a closed pipe then fails
// with EPIPE instead of ending the process.
void ignore_broken_pipes();

// Flushes standard output. The first time a write to it has failed, says so
// in one line on standard error ("quendrik: standard output: cannot write:
// REASON"); later failures are quiet. False when standard output is failing.
bool flush_standard_output();

#endif
