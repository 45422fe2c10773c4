// What the options page does with a key, without drawing anything: the rows
// of settings and "Back", the highlighted row, and how Left, Right and Enter
// change the setting on it. The page (src/game) draws it and acts on what a
// key changed.
#ifndef QUENDRIK_OPTIONS_MENU_H
#define QUENDRIK_OPTIONS_MENU_H

#include <string>

#include "settings.h"

// The keys of the page: the arrows, Enter, and Escape (or the pad's B) to go back.
enum class OptionsKey { up, down, left, right, enter, back };

// What one key did.
struct OptionsStep {
    bool changed = false;  // the setting `key` took a new value
    SettingKey key = SettingKey::music_volume;
    bool leave = false;     // back to the menu
    bool moved = false;     // the highlight moved to another row
    bool watch = false;     // Enter on "Watch the last game"
    bool controls = false;  // open the Controls page
};

class OptionsMenu {
  public:
    // One row per setting, in the order of SettingKey, then "Watch the last
    // game", "Controls" (a page of its own) and "Back".
    static constexpr int watch_row = setting_key_count;
    static constexpr int controls_row = setting_key_count + 1;
    static constexpr int back_row = setting_key_count + 2;
    static constexpr int row_count = setting_key_count + 3;

    // largest_scale: the largest window scale that fits the desktop; the
    // page offers no larger one.
    explicit OptionsMenu(const Settings& s, int largest_scale = max_scale)
        : current(s), largest(largest_scale) {}

    // Up and Down move between the rows and stop at the ends. Left and Right
    // step a volume (0 to 10) or the scale (auto, 1 .. the largest that
    // fits), stopping at the ends (Left from a scale too large for the
    // desktop, given on the command line, goes to the largest that fits),
    // and switch the other settings; Enter switches them too, on "Watch the
    // last game" asks for it, on "Controls" opens that page and on "Back"
    // leaves, as Escape does anywhere.
    OptionsStep press(OptionsKey k);

    const Settings& settings() const { return current; }
    // The settings as they became outside the page (F11 switched
    // fullscreen); the highlight stays where it is.
    void show(const Settings& s) { current = s; }
    int selected() const { return row; }

    // "Music volume", ..., "Watch the last game", "Controls", "Back".
    static const char* row_label(int row);
    // Moves the highlight to a row (a click); out-of-range rows are cut to
    // the ends.
    void select(int r) { row = r < 0 ? 0 : r >= row_count ? row_count - 1 : r; }

    // The value as the page shows it: "7", "on", "auto", "even", "3 too big"
    // (a scale whose window does not fit the desktop); "" for the last three
    // rows.
    std::string row_value(int row) const;

  private:
    // Left (-1) or Right (+1) on a setting; false when it is already at that end.
    bool step(SettingKey key, int direction);

    Settings current;
    int largest;
    int row = 0;
};

#endif
