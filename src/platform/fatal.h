// The one way out of a failure the game cannot go on after: bad data (a
// level, the tile catalogue, the sound bank), no audio device, no video, a
// session that cannot be replayed. The reader that meets it calls
// fatal_exit with its line and status; nothing is printed there. The
// launcher catches the FatalExit around the game, prints the line with
// report_fatal, finishes the session and ends with the status, so a failure
// leaves the way a Quit does.
#ifndef QUENDRIK_FATAL_H
#define QUENDRIK_FATAL_H

#include <string>

struct FatalExit {
    std::string message;  // for standard error, without its last newline
    int status;
    // The player's time to read the line before the game ends (a failed
    // start of the video), in milliseconds.
    unsigned read_pause_ms = 0;
};

// Throws FatalExit{message, status, read_pause_ms}.
[[noreturn]] void fatal_exit(std::string message, int status, unsigned read_pause_ms = 0);

// Standard output flushed, the line on standard error, the pause; returns
// the status to end with.
int report_fatal(const FatalExit& failure);

#endif
