/*
 * Keeps a working copy of the settings and a highlighted row, and turns a key press into a change
 * of one of them plus a report for the caller. The first rows double as SettingKey values, so a
 * cast from the row picks the setting; the rows after them are actions. Left, Right and Enter go
 * through one stepping method that edits the copy. Nothing is saved or applied here: the caller
 * acts on the returned OptionsStep.
 */
#include "options_menu.h"

namespace {

// Indexed by row, so the settings' labels must stand in the order of SettingKey, with the three
// action rows last.
const char* const labels[OptionsMenu::row_count] = {
    "Music volume",
    "Effects volume",
    "Sound",
    "Window scale",
    "Fullscreen",
    "Frame pacing",
    "Pause on focus loss",
    "Corner assist",
    "Smooth motion",
    "Status line band",
    "Continue after death",
    "Keep recordings",
    "Watch the last game",
    "Controls",
    "Back",
};

// A step past either end is refused and leaves the value alone: 10 with direction 1 and hi 10
// gives false.
bool step_number(int* value, int lo, int hi, int direction) {
    const int next = *value + direction;
    if (next < lo || next > hi) return false;
    *value = next;
    return true;
}

}  // namespace

const char* OptionsMenu::row_label(int r) {
    if (r < 0 || r >= row_count) return "";
    return labels[r];
}

std::string OptionsMenu::row_value(int r) const {
    if (r < 0 || r >= setting_key_count) return "";
    const SettingKey key = static_cast<SettingKey>(r);
    std::string text = setting_value_text(key, current);
    // With largest 3, a scale of 5 reads "5 too big".
    if (key == SettingKey::scale && current.scale > largest) text += " too big";
    return text;
}

bool OptionsMenu::step(SettingKey key, int direction) {
    switch (key) {
        case SettingKey::music_volume:
            return step_number(&current.music_volume, 0, max_volume_level, direction);
        case SettingKey::effects_volume:
            return step_number(&current.effects_volume, 0, max_volume_level, direction);
        case SettingKey::scale:
            // auto comes before 1, so Left from 1 gives auto.
            if (direction < 0 && current.scale > largest) {
                // With largest 3 and scale 6, a plain step to 5 would still be out of range and be
                // refused, so Left could never bring it down.
                current.scale = largest;
                return true;
            }
            return step_number(&current.scale, auto_scale, largest, direction);
        case SettingKey::sound:
            // A setting with two values ignores the direction: Left and Right both flip it.
            current.sound = !current.sound;
            return true;
        case SettingKey::fullscreen:
            current.fullscreen = !current.fullscreen;
            return true;
        case SettingKey::pacing:
            current.classic_pacing = !current.classic_pacing;
            return true;
        case SettingKey::pause_on_focus_loss:
            current.pause_on_focus_loss = !current.pause_on_focus_loss;
            return true;
        case SettingKey::corner_assist:
            current.corner_assist = !current.corner_assist;
            return true;
        case SettingKey::smooth_motion:
            current.smooth_motion = !current.smooth_motion;
            return true;
        case SettingKey::status_band:
            current.status_band = !current.status_band;
            return true;
        case SettingKey::continue_after_death:
            current.continue_after_death = !current.continue_after_death;
            return true;
        case SettingKey::keep_recordings:
            current.keep_recordings = !current.keep_recordings;
            return true;
    }
    return false;
}

OptionsStep OptionsMenu::press(OptionsKey k) {
    OptionsStep out;
    const bool on_setting = row < setting_key_count;
    // Action rows have no SettingKey; 0 merely keeps the cast in range, and on_setting guards the
    // uses of key below.
    const SettingKey key = static_cast<SettingKey>(on_setting ? row : 0);
    switch (k) {
        case OptionsKey::up:
            if (row > 0) {
                --row;
                out.moved = true;
            }
            break;
        case OptionsKey::down:
            if (row < row_count - 1) {
                ++row;
                out.moved = true;
            }
            break;
        case OptionsKey::left:
        case OptionsKey::right:
            // A refused step, such as Right at full volume, leaves changed false.
            if (on_setting && step(key, k == OptionsKey::left ? -1 : 1)) {
                out.changed = true;
                out.key = key;
            }
            break;
        case OptionsKey::enter:
            if (row == watch_row) {
                out.watch = true;
            } else if (row == controls_row) {
                out.controls = true;
            } else if (!on_setting) {
                // The other two action rows were tested above, so this is "Back".
                out.leave = true;
            } else if (key != SettingKey::music_volume && key != SettingKey::effects_volume &&
                       key != SettingKey::scale) {
                // Enter switches what has two values; a number stays.
                step(key, 1);
                // The result of step needs no check, as a setting with two values accepts every
                // step.
                out.changed = true;
                out.key = key;
            }
            break;
        case OptionsKey::back:
            out.leave = true;
            break;
    }
    return out;
}
