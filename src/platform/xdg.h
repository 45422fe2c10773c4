// Where the game keeps what it writes (settings, scores, screenshots,
// recordings): the XDG base folders of the user, never the data folder.
//
//   std::string dir, error;
//   if (!game_config_dir(&dir, &error) ||
//       !atomic_write(dir + "/settings", text, &error))
//       std::fprintf(stderr, "%s\n", error.c_str());
#ifndef QUENDRIK_XDG_H
#define QUENDRIK_XDG_H

#include <string>

// $XDG_CONFIG_HOME, or $HOME/.config when it is unset, empty or relative
// (the XDG rules ignore a relative one); "" when HOME is unset or empty as
// well: there is then no folder of the player's own, and the game writes
// nothing (the writer says so, with xdg_unset_reason). Nothing is created.
// This file is the one place that finds these folders.
std::string xdg_config_home();

// $XDG_STATE_HOME, or $HOME/.local/state likewise. The scores live below it,
// not below $XDG_DATA_HOME: installed for one user (--prefix ~/.local) the
// game's own data folder is ~/.local/share/quendrik, and what the game writes
// stays out of every folder it reads its data from.
std::string xdg_state_home();

// The desktop's pictures folder, as xdg-user-dir PICTURES finds it: the
// XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs, else
// $HOME/Pictures; "" without HOME or such a line. Nothing is created.
std::string xdg_pictures_dir();

// The folder a user-dirs.dirs text names for key (for example
// "XDG_PICTURES_DIR"): its last line KEY="VALUE", with a leading $HOME
// replaced by home; empty when the text has no such line, the value is
// neither absolute nor under $HOME, or it is the home folder itself (which
// the desktop writes for a folder the user turned off).
std::string user_dir_from(const std::string& text, const std::string& key, const std::string& home);

// Why a folder is "": "neither XDG_STATE_HOME nor HOME is set", for the
// variable var.
std::string xdg_unset_reason(const char* var);

// The path of the game's file `name` in its config or state folder,
// "<base>/quendrik/name"; "" when there is no such folder. Nothing is created.
std::string game_config_file(const std::string& name);
std::string game_state_file(const std::string& name);

// The game's own folders below them, "<base>/quendrik", made (with their
// parents) when missing. False with a one-line reason naming the folder, or
// saying why there is none.
bool game_config_dir(std::string* dir, std::string* error);
bool game_state_dir(std::string* dir, std::string* error);
// "<state>/quendrik/sessions", where every game played is kept.
bool game_sessions_dir(std::string* dir, std::string* error);

// Makes `dir` and its missing parents (mode 0755 less the umask). False with
// a one-line reason naming the folder that could not be made.
bool make_dirs(const std::string& dir, std::string* error);

// Replaces the file `path` by `text` as one step: writes a temporary file in
// the same folder, flushes it to disk and renames it over `path`, so a reader
// sees the old file or the new one, never half of one. Makes the folder when
// missing. False with a one-line reason naming the file; the old file then
// stays as it was and no temporary file is left.
bool atomic_write(const std::string& path, const std::string& text, std::string* error);

#endif
