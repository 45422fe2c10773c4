// The settings file, $XDG_CONFIG_HOME/quendrik/settings: read at start-up,
// written (atomically) when a setting changes on the options page.
#ifndef QUENDRIK_SETTINGS_FILE_H
#define QUENDRIK_SETTINGS_FILE_H

#include <string>

#include "settings.h"

// "<config home>/quendrik/settings"; "" when there is no config home (xdg.h).
std::string settings_path();

// Reads the file at path. A missing file gives the defaults and no warning.
// Every line it cannot use gets one line on standard error naming the file
// and line (after five, one line counts the rest), and that setting keeps
// its default; a file that cannot be read
// at all gets one line and gives the defaults. When anything was wrong the
// file is written anew with what was understood, so the warning is not
// repeated on every start (a file that cannot be replaced is left as it is).
// The game always starts.
Settings load_settings(const std::string& path);

// Writes s to path as one step (a temporary file renamed over the old one).
// False with a one-line reason in *error; the old file then stays whole.
bool save_settings(const std::string& path, const Settings& s, std::string* error);

// One setting changed on the options page: the file is read afresh and only
// key's line is written back with s's value, under the folder's lock, so
// that two games changing different settings keep both changes. A file that
// cannot be read (not a regular file, too large, no permission) is never
// replaced: false with a one-line reason in *error.
bool save_setting(const std::string& path, SettingKey key, const Settings& s, std::string* error);

#endif
