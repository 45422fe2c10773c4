// The settings one run of the game plays with, and what it keeps of them.
#ifndef QUENDRIK_RUN_SETTINGS_H
#define QUENDRIK_RUN_SETTINGS_H

#include <string>

#include "display_choice.h"
#include "settings.h"

struct RunSettings {
    // What the run plays with: the settings file's, with the command line's
    // choices on top, and a played-back session's own where it names them.
    Settings live;
    // What the settings file holds; a change on the options page goes into
    // it and it is written out. The command line's choices never reach it.
    Settings saved;
    // The settings file; empty when nothing is to be written (a played-back
    // session, the route driver).
    std::string path;
    // Whether a finished game goes into the player's best scores: not for a
    // played-back session.
    bool keep_scores = true;
    // The scale was asked for on the command line: shown as asked, even when
    // its window is larger than the desktop.
    bool scale_given = false;
};

// The scale, window or fullscreen and pacing of s, as the display and the
// frame pacing take them.
DisplayChoice display_choice_of(const Settings& s);

#endif
