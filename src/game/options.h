// The command line of quendrik. With no arguments the game plays as it always
// has; the options record a session, play one back, or describe the program.
#ifndef QUENDRIK_OPTIONS_H
#define QUENDRIK_OPTIONS_H

#include <string>

struct Options {
    std::string record_file;    // --record FILE
    std::string playback_file;  // --playback FILE
    std::string data_dir;       // --data DIR: where the game's data is
    bool headless = false;      // --headless: no window, no audio device
    bool fast = false;          // --fast: a playback without sleeping
    bool no_sound = false;      // --no-sound: no audio device, every sound silent
    bool help = false;          // --help
    bool version = false;       // --version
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
