/*
 * Translates between Settings and its "key = value" text, in both directions. Reading starts from
 * the defaults, goes line by line through trimming, then tries a line as a key or button binding
 * and after that as a named setting; what cannot be read becomes a warning and a default, so
 * parsing always yields a full Settings. Bindings are judged together once the last line is in.
 * Writing either builds the whole file or replaces one line of an existing text, with the same
 * names and value words that the reader accepts.
 */
#include "settings.h"

#include <cstddef>

#include "text_lines.h"

namespace {

// Indexed by SettingKey, so the order must match the enum. Reading and writing share these names:
// changing one makes the lines already in players' files unknown settings.
const char* const key_names[setting_key_count] = {
    "music_volume",
    "effects_volume",
    "sound",
    "scale",
    "fullscreen",
    "pacing",
    "pause_on_focus_loss",
    "corner_assist",
    "smooth_motion",
    "status_band",
    "continue_after_death",
    "keep_recordings",
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Strips spaces and tabs at both ends. For a text of blanks alone, b reaches e and the result is
// empty.
std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && is_blank(s[b])) ++b;
    while (e > b && is_blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// A whole number of one or two digits from lo to hi; false for anything else.
bool read_number(const std::string& v, int lo, int hi, int* out) {
    // The length limit keeps n at 99 or less, so it cannot overflow. "05" reads as 5, while "007"
    // is refused for its length.
    if (v.empty() || v.size() > 2) return false;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    // A refused number leaves *out as it was; the caller decides what to put there.
    if (n < lo || n > hi) return false;
    *out = n;
    return true;
}

// The match is exact, so "On" or "1" is refused, and *out is then left untouched.
bool read_switch(const std::string& v, bool* out) {
    if (v == "on") {
        *out = true;
        return true;
    }
    if (v == "off") {
        *out = false;
        return true;
    }
    return false;
}

// Reads value v into key's setting of s; false with the values it takes in
// *wanted when v is not one of them.
bool read_value(SettingKey key, const std::string& v, Settings* s, const char** wanted) {
    // Each case sets *wanted before it tries the value, so the caller has the text for its warning
    // when the reading fails.
    switch (key) {
        case SettingKey::music_volume:
            *wanted = "a number from 0 to 10";
            return read_number(v, 0, max_volume_level, &s->music_volume);
        case SettingKey::effects_volume:
            *wanted = "a number from 0 to 10";
            return read_number(v, 0, max_volume_level, &s->effects_volume);
        case SettingKey::sound:
            *wanted = "on or off";
            return read_switch(v, &s->sound);
        case SettingKey::scale:
            *wanted = "auto or a number from 1 to 8";
            // The word is taken before the number, because read_number refuses letters.
            if (v == "auto") {
                s->scale = auto_scale;
                return true;
            }
            return read_number(v, min_scale, max_scale, &s->scale);
        case SettingKey::fullscreen:
            *wanted = "on or off";
            return read_switch(v, &s->fullscreen);
        case SettingKey::pacing:
            *wanted = "even or classic";
            if (v == "even" || v == "classic") {
                // Two words stand for one bool, with "even" as false; setting_value_text must
                // write the same pair.
                s->classic_pacing = v == "classic";
                return true;
            }
            return false;
        case SettingKey::pause_on_focus_loss:
            *wanted = "on or off";
            return read_switch(v, &s->pause_on_focus_loss);
        case SettingKey::corner_assist:
            *wanted = "on or off";
            return read_switch(v, &s->corner_assist);
        case SettingKey::smooth_motion:
            *wanted = "on or off";
            return read_switch(v, &s->smooth_motion);
        case SettingKey::status_band:
            *wanted = "on or off";
            return read_switch(v, &s->status_band);
        case SettingKey::continue_after_death:
            *wanted = "on or off";
            return read_switch(v, &s->continue_after_death);
        case SettingKey::keep_recordings:
            *wanted = "on or off";
            return read_switch(v, &s->keep_recordings);
    }
    return false;
}

const char* switch_text(bool on) { return on ? "on" : "off"; }

// A "key.ACTION" or "button.ACTION" line into *b; false when name is not one.
// An unknown key or button name is warned about and the action keeps its
// classic keys or button.
bool read_binding_line(const std::string& name, const std::string& value, const std::string& where,
                       Bindings* b, std::vector<std::string>* warnings) {
    // A name shorter than the prefix simply compares unequal, so "key" alone is not a binding and
    // goes on to the setting names.
    const bool is_key = name.compare(0, 4, "key.") == 0;
    const bool is_button = name.compare(0, 7, "button.") == 0;
    if (!is_key && !is_button) return false;
    const std::string action = name.substr(is_key ? 4 : 7);
    int found = -1;
    for (int i = 0; i < action_count; ++i)
        if (action == action_name(static_cast<Action>(i))) found = i;
    if (found < 0) {
        warnings->push_back(where + "no action \"" + action +
                            "\" (north, south, east, west, strike, pause, help, menu, "
                            "fullscreen); ignored");
        // True although nothing was bound: the line has been dealt with, and false would make
        // parse_settings warn about it a second time as an unknown setting.
        return true;
    }
    const Action a = static_cast<Action>(found);
    const Bindings classic = Bindings::classic();
    const std::size_t i = static_cast<std::size_t>(found);
    if (is_key) {
        std::string bad;
        if (!read_keys_value(value, &b->keys[i], &bad)) {
            // Replaces whatever an earlier line bound to this action, so a bad line ends with the
            // classic keys and not with the earlier choice.
            b->keys[i] = classic.keys[i];
            warnings->push_back(where + name + ": \"" + bad +
                                "\" is not a key the game can bind; using " +
                                keys_value(classic, a));
        }
    } else if (!button_code(value, &b->buttons[i])) {
        b->buttons[i] = classic.buttons[i];
        warnings->push_back(where + name + ": \"" + value + "\" is not a pad button; using " +
                            button_name(classic.buttons[i]));
    }
    return true;
}

}  // namespace

// A new field of Settings has to be added here too, or two settings that differ in it alone
// compare equal.
bool Settings::operator==(const Settings& o) const {
    return music_volume == o.music_volume && effects_volume == o.effects_volume &&
           sound == o.sound && scale == o.scale && fullscreen == o.fullscreen &&
           classic_pacing == o.classic_pacing && pause_on_focus_loss == o.pause_on_focus_loss &&
           corner_assist == o.corner_assist && smooth_motion == o.smooth_motion &&
           status_band == o.status_band && continue_after_death == o.continue_after_death &&
           keep_recordings == o.keep_recordings && bindings == o.bindings;
}

const char* setting_key_name(SettingKey key) { return key_names[static_cast<int>(key)]; }

// A key without a case here copies nothing and gives no sign of it, so a new SettingKey needs its
// own. parse_settings relies on this to restore a default.
void copy_setting(SettingKey key, const Settings& from, Settings* to) {
    switch (key) {
        case SettingKey::music_volume:
            to->music_volume = from.music_volume;
            break;
        case SettingKey::effects_volume:
            to->effects_volume = from.effects_volume;
            break;
        case SettingKey::sound:
            to->sound = from.sound;
            break;
        case SettingKey::scale:
            to->scale = from.scale;
            break;
        case SettingKey::fullscreen:
            to->fullscreen = from.fullscreen;
            break;
        case SettingKey::pacing:
            to->classic_pacing = from.classic_pacing;
            break;
        case SettingKey::pause_on_focus_loss:
            to->pause_on_focus_loss = from.pause_on_focus_loss;
            break;
        case SettingKey::corner_assist:
            to->corner_assist = from.corner_assist;
            break;
        case SettingKey::smooth_motion:
            to->smooth_motion = from.smooth_motion;
            break;
        case SettingKey::status_band:
            to->status_band = from.status_band;
            break;
        case SettingKey::continue_after_death:
            to->continue_after_death = from.continue_after_death;
            break;
        case SettingKey::keep_recordings:
            to->keep_recordings = from.keep_recordings;
            break;
    }
}

// Whatever this returns must be a value read_value accepts, since it is written to the file. The
// options page and the warnings show the same words.
std::string setting_value_text(SettingKey key, const Settings& s) {
    switch (key) {
        case SettingKey::music_volume:
            return std::to_string(s.music_volume);
        case SettingKey::effects_volume:
            return std::to_string(s.effects_volume);
        case SettingKey::sound:
            return switch_text(s.sound);
        case SettingKey::scale:
            return s.scale == auto_scale ? "auto" : std::to_string(s.scale);
        case SettingKey::fullscreen:
            return switch_text(s.fullscreen);
        case SettingKey::pacing:
            return s.classic_pacing ? "classic" : "even";
        case SettingKey::pause_on_focus_loss:
            return switch_text(s.pause_on_focus_loss);
        case SettingKey::corner_assist:
            return switch_text(s.corner_assist);
        case SettingKey::smooth_motion:
            return switch_text(s.smooth_motion);
        case SettingKey::status_band:
            return switch_text(s.status_band);
        case SettingKey::continue_after_death:
            return switch_text(s.continue_after_death);
        case SettingKey::keep_recordings:
            return switch_text(s.keep_recordings);
    }
    return "";
}

Settings parse_settings(const std::string& text, const std::string& file_name,
                        std::vector<std::string>* warnings) {
    // Starts out as the defaults, so a setting that no line names keeps its default.
    Settings s;
    const Settings defaults;
    std::string last_binding_where;
    TextLines lines(text);
    std::string line;
    while (lines.next(&line)) {
        const std::string bare = trim(line);
        if (bare.empty() || bare[0] == '#') continue;

        const std::string where = file_name + ":" + std::to_string(lines.number()) + ": ";
        // The first "=" divides the line and later ones belong to the value: "key.strike = space
        // j" gives the name "key.strike" and the value "space j".
        const std::size_t eq = bare.find('=');
        if (eq == std::string::npos) {
            warnings->push_back(where + "not a \"key = value\" line; ignored");
            continue;
        }
        const std::string name = trim(bare.substr(0, eq));
        const std::string value = trim(bare.substr(eq + 1));
        if (read_binding_line(name, value, where, &s.bindings, warnings)) {
            // Remembers the latest binding line, because a clash is found after the loop, when its
            // own position is gone.
            last_binding_where = where;
            continue;
        }
        int found = -1;
        for (int k = 0; k < setting_key_count; ++k)
            if (name == key_names[k]) found = k;
        if (found < 0) {
            warnings->push_back(where + "unknown setting \"" + name + "\"; ignored");
            continue;
        }
        const SettingKey key = static_cast<SettingKey>(found);
        const char* wanted = "";
        if (!read_value(key, value, &s, &wanted)) {
            // A failed reading leaves s as an earlier line set it, so the default is put back:
            // "music_volume = 3" followed by "music_volume = 99" ends at 10, not 3.
            copy_setting(key, defaults, &s);
            warnings->push_back(where + name + " takes " + wanted + ", not \"" + value +
                                "\"; using " + setting_value_text(key, defaults));
        }
    }
    std::string why;
    // Checked after the last line and not at each one, since swapping the keys of two actions
    // takes two lines and the bindings clash between them.
    if (!bindings_consistent(s.bindings, &why)) {
        warnings->push_back(last_binding_where + why + "; using the classic controls");
        // All bindings are replaced, also those that did not clash.
        s.bindings = Bindings::classic();
    }
    return s;
}

// Works on the text and returns a new one, without parsing the other lines, which is how comments
// and unknown lines survive.
std::string set_setting_line(const std::string& text, SettingKey key, const Settings& s) {
    const std::string line_text =
        std::string(setting_key_name(key)) + " = " + setting_value_text(key, s);
    // The last line that names the key is the one that counts.
    std::size_t found_at = std::string::npos, found_end = 0;
    TextLines lines(text);
    std::string line;
    while (lines.next(&line)) {
        const std::string bare = trim(line);
        const std::size_t eq = bare.find('=');
        // The same rules for comments, blanks and the first "=" as in parse_settings, so the line
        // rewritten is the one the reader would use.
        if (!bare.empty() && bare[0] != '#' && eq != std::string::npos &&
            trim(bare.substr(0, eq)) == setting_key_name(key)) {
            found_at = lines.start();
            // The line comes without its "\r", so the end falls before the line ending and that is
            // kept: in "sound = on\r\n" the span is 0 to 10, and "\r\n" follows the new text.
            found_end = lines.start() + line.size();
        }
    }
    if (found_at != std::string::npos)
        return text.substr(0, found_at) + line_text + text.substr(found_end);
    std::string out = text;
    // Without this the new line would be joined to an unfinished last line and spoil both.
    if (!out.empty() && out.back() != '\n') out += '\n';
    return out + line_text + "\n";
}

// The header's lines contain "=" signs, but the leading "#" makes the reader skip them.
std::string format_settings(const Settings& s) {
    std::string text =
        "# Quendrik's settings, written by the game when one changes on its Options\n"
        "# page. One \"key = value\" a line; a line the game cannot read is reported\n"
        "# and that setting takes its default. The command line overrides them for\n"
        "# one run.\n"
        "#   music_volume, effects_volume  0 (silent) to 10 (full)\n"
        "#   sound                         on, or off for silence\n"
        "#   scale                         auto (the largest that fits) or 1 to 8\n"
        "#   fullscreen                    on or off\n"
        "#   pacing                        even (50 ms frames) or classic\n"
        "#   pause_on_focus_loss           on or off\n"
        "#   corner_assist                 on (slide onto a way a push just misses) or off\n"
        "#   smooth_motion                 on (pictures between turns) or off\n"
        "#   status_band                   on (a dark band behind the status line) or off\n"
        "#   continue_after_death          on (a death offers its level again) or off\n"
        "#   keep_recordings               on (every game kept, the newest 20) or off\n"
        "#   key.ACTION                    one or two key names: key.strike = space j\n"
        "#   button.ACTION                 a pad button (a, b, x, y, back, start, ...) or none\n";
    for (int k = 0; k < setting_key_count; ++k) {
        const SettingKey key = static_cast<SettingKey>(k);
        text += std::string(setting_key_name(key)) + " = " + setting_value_text(key, s) + "\n";
    }
    // Every action gets its line, classic or not, under the prefixes that read_binding_line looks
    // for.
    for (int i = 0; i < action_count; ++i)
        text += std::string("key.") + action_name(static_cast<Action>(i)) + " = " +
                keys_value(s.bindings, static_cast<Action>(i)) + "\n";
    for (int i = 0; i < action_count; ++i)
        text += std::string("button.") + action_name(static_cast<Action>(i)) + " = " +
                button_name(s.bindings.buttons[static_cast<std::size_t>(i)]) + "\n";
    return text;
}

// Level 7 gives (896 + 5) / 10 = 90, where plain division would give 89; level 10 gives exactly
// 128.
int mixer_volume(int level) {
    if (level < 0) level = 0;
    if (level > max_volume_level) level = max_volume_level;
    // Rounded to the nearest step of the mixer's 0 .. 128.
    return (level * 128 + max_volume_level / 2) / max_volume_level;
}
