// The player's settings: the two volumes, sound on or off, how the game is
// shown (window scale, fullscreen), how frames are paced, whether losing
// the window's focus pauses the game, the corner assist of movement, the
// continue after a death and whether every game is kept. Read from and
// written to a plain text file of "key = value" lines; nothing here touches
// the disk or SDL.
#ifndef QUENDRIK_SETTINGS_H
#define QUENDRIK_SETTINGS_H

#include <string>
#include <vector>

#include "bindings.h"
#include "geometry.h"

// Volumes run in steps from silent to full; the mixer's scale is 0 to 128.
constexpr int max_volume_level = 10;
// The window scale: 0 is "auto" (the largest that fits the desktop).
constexpr int auto_scale = 0;

struct Settings {
    int music_volume = max_volume_level;    // 0 .. 10
    int effects_volume = max_volume_level;  // 0 .. 10
    bool sound = true;                      // off: both volumes silent
    int scale = auto_scale;                 // auto or 1 .. 8
    bool fullscreen = false;
    bool classic_pacing = false;  // frames in pairs after a 100 ms sleep; else even 50 ms frames
    bool pause_on_focus_loss = true;
    // The keys and pad buttons of play ("key.strike = space j",
    // "button.strike = a"); the classic ones unless the player chose others.
    Bindings bindings = Bindings::classic();
    // A straight push stopped a few pixels short of a way slides the hero
    // onto it (off: the classic rule of movement, exactly).
    bool corner_assist = true;
    // Pictures between turns at the display's rate, the view and everyone who
    // walks placed between their turns (off: each turn's picture alone, as
    // the classic game showed it). Presentation only: the turns are the same.
    bool smooth_motion = true;
    // A dark band behind the status line, so that it reads over any floor
    // (off: the classic line drawn straight over the map).
    bool status_band = true;
    // Our addition: the menu after a death offers to play the level again
    // with the hero as he entered it; off, the classic New game only.
    bool continue_after_death = true;
    bool keep_recordings = true;  // every game played is recorded and the newest kept

    bool operator==(const Settings& o) const;
    bool operator!=(const Settings& o) const { return !(*this == o); }
};

// One setting, by its place on the options page and its key in the file.
enum class SettingKey {
    music_volume,
    effects_volume,
    sound,
    scale,
    fullscreen,
    pacing,
    pause_on_focus_loss,
    corner_assist,
    smooth_motion,
    status_band,
    continue_after_death,
    keep_recordings,
};
constexpr int setting_key_count = 12;

// "music_volume", "effects_volume", "sound", "scale", "fullscreen",
// "pacing", "pause_on_focus_loss", "corner_assist", "smooth_motion",
// "status_band", "continue_after_death", "keep_recordings".
const char* setting_key_name(SettingKey key);

// Copies the one setting `key` from `from` into `to`.
void copy_setting(SettingKey key, const Settings& from, Settings* to);

// The value of one setting as the file writes it ("7", "on", "auto", "even").
std::string setting_value_text(SettingKey key, const Settings& s);

// Reads a settings file's text. Lines are "key = value" with blanks allowed
// around both; a line that is empty or whose first non-blank is "#" is a
// comment; a carriage return before the line end is not part of the line.
// A malformed line, an unknown key or a value out of range adds one warning
// "FILE:LINE: ..." to *warnings (file_name names the file) and leaves that
// key at its default. A key given twice takes its last value. A "key." or
// "button." line names an action's keys or pad button; an unknown name is
// warned about the same way and that action keeps its classic keys, and
// bindings that clash (one key for two actions) are warned about at the
// last line that bound one of them, and the classic controls are taken.
Settings parse_settings(const std::string& text, const std::string& file_name,
                        std::vector<std::string>* warnings);

// The whole file for s: a comment header and one line per setting, in the
// order of SettingKey. parse_settings reads it back to s without a warning.
std::string format_settings(const Settings& s);

// The file's text with only key's line changed to s's value: the last line
// that names the key (the one that counts) is rewritten, or the line is added
// at the end; every other line, comments and unknown ones too, stays as it is.
std::string set_setting_line(const std::string& text, SettingKey key, const Settings& s);

// A volume step 0 .. 10 on the mixer's scale 0 .. 128 (levels outside are
// cut to the range).
int mixer_volume(int level);

#endif
