// The settings one run of the game plays with, and what it keeps of them.
#ifndef QUENDRIK_RUN_SETTINGS_H
#define QUENDRIK_RUN_SETTINGS_H

#include <functional>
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
    // Why there is no settings file although one was wanted (no config home:
    // "neither XDG_CONFIG_HOME nor HOME is set"); said once, at the first change.
    std::string no_file_reason;
    // Whether a finished game goes into the player's best scores: not for a
    // played-back session.
    bool keep_scores = true;
    // Called when the player chooses "Watch the last game": the game then
    // ends in order, and the launcher shows the last game kept. A played-back
    // session, which has none, ends there as its recording did.
    std::function<void()> watch;
    // Called when the player turns "Keep recordings" on or off on the
    // options page: off, the game in progress is not kept either.
    std::function<void(bool on)> keep_changed;
    // Called at the first frame of play: a run that ends without one (the
    // menu and its pages only) is not worth keeping.
    std::function<void()> first_frame;
    // The scale was asked for on the command line: shown as asked, even when
    // its window is larger than the desktop.
    bool scale_given = false;
};

// The scale and window or fullscreen of s, as the display takes them.
DisplayChoice display_choice_of(const Settings& s);
// The frame pacing rule of s, as the frame pacer takes it.
FramePacing pacing_of(const Settings& s);

#endif
