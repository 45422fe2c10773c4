// The command line of quendrik. With no arguments the game plays at the
// largest whole scale that fits the desktop, with even frames; the options
// choose the scale, the window or fullscreen and the classic frame pacing for
// one run, record a session, play one back, or describe the program.
#ifndef QUENDRIK_OPTIONS_H
#define QUENDRIK_OPTIONS_H

#include <string>

#include "display_choice.h"

struct Options {
    std::string record_file;    // --record FILE
    std::string playback_file;  // --playback FILE
    std::string data_dir;       // --data DIR: where the game's data is
    std::string digest_file;    // --frame-digests FILE: a digest of every presented picture
    bool replay_last = false;   // --replay-last: watch the newest kept game
    bool headless = false;      // --headless: no window, no audio device
    bool fast = false;          // --fast: a playback without sleeping
    bool no_sound = false;      // --no-sound: no audio device, every sound silent
    bool help = false;          // --help
    bool version = false;       // --version
    // --scale N, --window / --fullscreen
    DisplayChoice display;
    FramePacing pacing = FramePacing::even;  // --classic-pacing
    // Which of them the command line gave: those override the settings file.
    bool scale_given = false;
    bool window_given = false;
    bool pacing_given = false;
    // --smooth-motion / --classic-motion, and whether one was given.
    bool smooth_motion = true;
    bool motion_given = false;
};

// Exit status for a command line that makes no sense.
constexpr int usage_status = 64;

// Reads the arguments after the program name. False with a one-line reason
// in *error for an unknown option, a missing file name, or options that do
// not go together.
bool parse_options(int argc, const char* const* argv, Options* options, std::string* error);

// The text of --help.
std::string usage_text();

#endif
