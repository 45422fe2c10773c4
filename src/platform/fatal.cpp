/*
 * Turns a failure into an exception and, once that is caught, into a line on standard error, an
 * optional pause and a status.
 */
#include "fatal.h"

#include <SDL.h>

#include <cstdio>
#include <utility>

void fatal_exit(std::string message, int status, unsigned read_pause_ms) {
    throw FatalExit{std::move(message), status, read_pause_ms};
}

int report_fatal(const FatalExit& failure) {
    // What the game printed before comes first.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", failure.message.c_str());
    std::fflush(stderr);
    if (failure.read_pause_ms) SDL_Delay(failure.read_pause_ms);
    return failure.status;
}
