// What main does with the command line: plain play (no arguments, exactly the
// game as it always was), or a recorded or played-back session, or the help
// and version texts.
#ifndef QUENDRIK_LAUNCHER_H
#define QUENDRIK_LAUNCHER_H

#include <functional>

#include "display_choice.h"
#include "input.h"
#include "misc.h"
#include "run_settings.h"

// Reads the options, finds the game's data (--data, $QUENDRIK_DATA, beside
// the binary, the installed folder, the working directory) and changes into
// its folder, and runs play() under the options; returns the exit status
// (1 when no place holds the data).
// play runs the whole game with the run's settings and returns its status:
// the settings file's (read here, $XDG_CONFIG_HOME/quendrik/settings) unless
// settings_file is false or a session is played back, which play with the
// defaults and write nothing. record gives the hero
// record (null before there is one) at any moment, also while the game ends
// with exit() from inside a page, so the end of a session can print it.
// A recording reads the keyboard and clocks through live, or through SDL
// when live is null.
// start, when given, stands for the defaults (the route driver's rules).
int launch(int argc, char** argv, const std::function<int(const RunSettings&)>& play,
           const std::function<const drux_info*()>& record, Input* live = nullptr,
           bool settings_file = true, const Settings* start = nullptr);

#endif
