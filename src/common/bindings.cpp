/*
 * Holds the tables of names for actions, keys and pad buttons, and turns key and button numbers
 * into settings words or page labels and back. A Bindings value is a plain table indexed by
 * action; the presets fill it, and bind_key and bind_button change it by swapping, so that a key
 * or button taken from one action is replaced there by the old one where there was one. The text
 * forms go through the same name functions in both directions: a line is split into words, the
 * words become codes, and the finished table must pass bindings_consistent before it is handed
 * out. Readers build their result in a local and copy it out only on success, so a failed read
 * leaves the caller's value as it was.
 */
#include "bindings.h"

#include <cstddef>
#include <vector>

namespace {

// Indexed by the number of the Action, so the order must follow the enum. parse_bindings_line
// matches these words exactly, so a changed word makes lines written with the old one unreadable.
const char* const action_names[action_count] = {
    "north", "south", "east", "west", "strike", "pause", "help", "menu", "fullscreen",
};

// Same order as the enum, as for action_names.
const char* const action_labels[action_count] = {
    "Walk north", "Walk south", "Walk east", "Walk west",  "Strike",
    "Pause",      "Help",       "Menu",      "Fullscreen",
};

// A key outside the ranges that key_name works out. Both words belong to one code, and a code
// without an entry or a range counts as unnamed, which bind_key refuses.
struct NamedKey {
    int code;
    const char* name;   // the settings file's word
    const char* label;  // the pages' word
};

// The keys with a name of their own; letters, digits, the keypad's digits
// and the function keys are made from their ranges.
const NamedKey named_keys[] = {
    {keycode::backspace, "backspace", "Backspace"},
    {keycode::tab, "tab", "Tab"},
    {keycode::return_key, "return", "Enter"},
    {keycode::escape, "escape", "Escape"},
    {keycode::space, "space", "Space"},
    {39, "quote", "'"},
    {44, "comma", ","},
    {45, "minus", "-"},
    {46, "period", "."},
    {47, "slash", "/"},
    {59, "semicolon", ";"},
    {61, "equals", "="},
    {91, "leftbracket", "["},
    {92, "backslash", "\\"},
    {93, "rightbracket", "]"},
    {96, "backquote", "`"},
    {keycode::delete_key, "delete", "Delete"},
    {266, "kp_period", "Keypad ."},
    {267, "kp_divide", "Keypad /"},
    {268, "kp_multiply", "Keypad *"},
    {269, "kp_minus", "Keypad -"},
    {270, "kp_plus", "Keypad +"},
    {keycode::kp_enter, "kp_enter", "Keypad Enter"},
    {keycode::up, "up", "Up"},
    {keycode::down, "down", "Down"},
    {keycode::right, "right", "Right"},
    {keycode::left, "left", "Left"},
    {277, "insert", "Insert"},
    {278, "home", "Home"},
    {279, "end", "End"},
    {280, "pageup", "Page Up"},
    {281, "pagedown", "Page Down"},
    {keycode::rshift, "rshift", "Right Shift"},
    {keycode::lshift, "lshift", "Left Shift"},
    {keycode::rctrl, "rctrl", "Right Ctrl"},
    {keycode::lctrl, "lctrl", "Left Ctrl"},
    {keycode::ralt, "ralt", "Right Alt"},
    {keycode::lalt, "lalt", "Left Alt"},
};

// Used as an exclusive bound: codes 282 to 296 are f1 to f15, and 297 is already outside.
constexpr int function_keys = 15;

struct NamedButton {
    const char* name;   // the controller lines' and the settings file's word
    const char* label;  // the pages' word
};

// Indexed by the button number itself, so the position of an entry is its meaning: "start" must
// stay at index 7.
const NamedButton named_buttons[padbutton::count] = {
    {"a", "A"},
    {"b", "B"},
    {"x", "X"},
    {"y", "Y"},
    {"leftshoulder", "LB"},
    {"rightshoulder", "RB"},
    {"back", "Back"},
    {"start", "Start"},
    {"guide", "Guide"},
    {"leftstick", "L3"},
    {"rightstick", "R3"},
};

// Keys the game keeps for itself: Alt+Tab minimises, Alt+Enter switches
// fullscreen, on every page and in play.
bool kept_key(int k, std::string* why) {
    // Writes *why only when it returns true, so callers may read it only then.
    if (k == keycode::tab) {
        *why = "Tab is kept for Alt+Tab";
        return true;
    }
    if (k == keycode::lalt || k == keycode::ralt) {
        *why = "Alt is kept for Alt+Tab and Alt+Enter";
        return true;
    }
    return false;
}

// The pages read Space, Enter, the arrows and Escape before anything else,
// so fullscreen, the one action also read on the pages, takes none of them.
bool page_key_code(int k) {
    // keycode::none is not in this set, so bind_key can pass it an empty old slot and get false.
    return k == keycode::space || k == keycode::return_key || k == keycode::escape ||
           k == keycode::up || k == keycode::down || k == keycode::left || k == keycode::right;
}

// Splits at blanks and tabs. A run of them gives no empty words, so "space   j" is two words and a
// blank string is none.
std::vector<std::string> split_blanks(const std::string& s) {
    std::vector<std::string> words;
    std::string w;
    for (char c : s) {
        if (c == ' ' || c == '\t') {
            if (!w.empty()) words.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    // The last word has no blank after it to push it.
    if (!w.empty()) words.push_back(w);
    return words;
}

}  // namespace

Bindings Bindings::classic() {
    Bindings b;
    // In the order of Action: the third entry is east, hence right before left.
    const int keys[action_count] = {keycode::up,   keycode::down,   keycode::right,
                                    keycode::left, keycode::space,  'p',
                                    keycode::f1,   keycode::escape, keycode::f11};
    const int buttons[action_count] = {padbutton::none, padbutton::none,  padbutton::none,
                                       padbutton::none, padbutton::a,     padbutton::back,
                                       padbutton::y,    padbutton::start, padbutton::none};
    for (int i = 0; i < action_count; ++i) {
        b.keys[i] = {keys[i], keycode::none};
        // Each button must be set, none included: a value-initialised Bindings holds 0 here, which
        // is padbutton::a and not "no button".
        b.buttons[i] = buttons[i];
    }
    return b;
}

Bindings Bindings::wasd() {
    // Starting from classic fills in the pause, help, menu and fullscreen keys and all the
    // buttons.
    Bindings b = classic();
    b.keys[static_cast<int>(Action::north)] = {'w', keycode::none};
    b.keys[static_cast<int>(Action::south)] = {'s', keycode::none};
    b.keys[static_cast<int>(Action::east)] = {'d', keycode::none};
    b.keys[static_cast<int>(Action::west)] = {'a', keycode::none};
    b.keys[static_cast<int>(Action::strike)] = {'j', keycode::space};
    return b;
}

bool Bindings::action_of_key(int k, Action* out) const {
    // Empty second slots hold keycode::none. Without this test a search for none would find the
    // first action with only one key. *out is left alone when the result is false.
    if (k == keycode::none) return false;
    for (int i = 0; i < action_count; ++i)
        for (int key : keys[i])
            if (key == k) {
                *out = static_cast<Action>(i);
                return true;
            }
    return false;
}

bool Bindings::action_of_button(int button, Action* out) const {
    // Several actions may have no button, so none must not match one of them.
    if (button == padbutton::none) return false;
    for (int i = 0; i < action_count; ++i)
        if (buttons[i] == button) {
            *out = static_cast<Action>(i);
            return true;
        }
    return false;
}

bool Bindings::has_key(Action a, int k) const {
    if (k == keycode::none) return false;
    for (int key : keys[static_cast<int>(a)])
        if (key == k) return true;
    return false;
}

const char* action_name(Action a) { return action_names[static_cast<int>(a)]; }
const char* action_label(Action a) { return action_labels[static_cast<int>(a)]; }

// Ranges are worked out first, then the table is searched: code 292 gives 292 - 282 + 1, "f11".
// The empty string for an unnamed code is what bind_key tests to refuse a key.
std::string key_name(int code) {
    if (code >= 'a' && code <= 'z') return std::string(1, static_cast<char>(code));
    if (code >= '0' && code <= '9') return std::string(1, static_cast<char>(code));
    if (code >= keycode::kp0 && code <= keycode::kp0 + 9)
        return "kp" + std::to_string(code - keycode::kp0);
    if (code >= keycode::f1 && code < keycode::f1 + function_keys)
        return "f" + std::to_string(code - keycode::f1 + 1);
    for (const NamedKey& k : named_keys)
        if (k.code == code) return k.name;
    return "";
}

// Inverts key_name by trying the codes 1 to 322 in turn, so the two cannot disagree about a name.
// The match is exact, case included.
int key_code(const std::string& name) {
    // Unnamed codes have the name "", so an empty name would otherwise match the first of them.
    if (name.empty()) return keycode::none;
    for (int code = 1; code < keycode::last; ++code)
        if (key_name(code) == name) return code;
    return keycode::none;
}

std::string key_label(int code) {
    if (code >= 'a' && code <= 'z') return std::string(1, static_cast<char>(code - 'a' + 'A'));
    if (code >= keycode::kp0 && code <= keycode::kp0 + 9)
        return "Keypad " + std::to_string(code - keycode::kp0);
    if (code >= keycode::f1 && code < keycode::f1 + function_keys)
        return "F" + std::to_string(code - keycode::f1 + 1);
    for (const NamedKey& k : named_keys)
        if (k.code == code) return k.label;
    // Digits reach this line and are shown as their name; an unnamed code gives "".
    return key_name(code);
}

std::string keys_label(const Bindings& b, Action a) {
    const auto& k = b.keys[static_cast<int>(a)];
    std::string text = key_label(k[0]);
    if (k[1] != keycode::none) text += " or " + key_label(k[1]);
    return text;
}

std::string button_name(int button) {
    // none is -1, so it must be answered before the range test, which would give "".
    if (button == padbutton::none) return "none";
    if (button < 0 || button >= padbutton::count) return "";
    return named_buttons[button].name;
}

bool button_code(const std::string& name, int* out) {
    if (name == "none") {
        *out = padbutton::none;
        return true;
    }
    for (int i = 0; i < padbutton::count; ++i)
        if (name == named_buttons[i].name) {
            *out = i;
            return true;
        }
    return false;
}

std::string button_label(int button) {
    // padbutton::none falls in here too, so an action without a button shows as "-".
    if (button < 0 || button >= padbutton::count) return "-";
    return named_buttons[button].label;
}

// All refusals return before the table is touched, with bound false and the reason in message.
BindResult bind_key(Bindings* b, Action a, int slot, int k) {
    BindResult r;
    // A slot out of range counts as the first one.
    if (slot < 0 || slot >= keys_per_action) slot = 0;
    std::string why;
    if (kept_key(k, &why)) {
        r.message = why;
        return r;
    }
    // This also turns away keycode::none, which has no name.
    if (key_name(k).empty()) {
        r.message = "That key has no name here; choose another";
        return r;
    }
    if (a == Action::fullscreen && page_key_code(k)) {
        r.message = key_label(k) + " works the pages; fullscreen takes another key";
        return r;
    }
    auto& mine = b->keys[static_cast<int>(a)];
    // Must come before the search for another owner: action_of_key would find a itself, and the
    // swap would then run within one action.
    if (b->has_key(a, k)) {
        r.bound = true;
        r.message = key_label(k) + " is already " + action_label(a) + "'s";
        return r;
    }
    Action other;
    if (b->action_of_key(k, &other)) {
        auto& theirs = b->keys[static_cast<int>(other)];
        const int their_slot = theirs[0] == k ? 0 : 1;
        const int old = mine[slot];
        // The other action would be left without a key. With the classic keys, adding P as a
        // second key of Strike is refused, since P is all that Pause has and Strike has nothing in
        // that slot to give.
        if (old == keycode::none && their_slot == 0 && theirs[1] == keycode::none) {
            r.message =
                key_label(k) + " is " + action_label(other) + "'s only key: give it another first";
            return r;
        }
        // The swap would hand a's old key to fullscreen, which may not hold a page key. With the
        // classic keys, giving F11 to Strike's first slot is refused because Space would go to
        // Fullscreen.
        if (other == Action::fullscreen && page_key_code(old)) {
            r.message = key_label(k) + " is Fullscreen's, which cannot take " + key_label(old) +
                        " (it works the pages)";
            return r;
        }
        // With the classic keys, binding P to Strike's first slot gives Pause Space. When old is
        // none the other action just loses the key: with the wasd keys, J as Pause's second key
        // turns Strike's {J, Space} into {none, Space}, and the step below moves Space to the
        // front.
        theirs[their_slot] = old;
        // An action keeps a first key while it has any.
        if (theirs[0] == keycode::none) {
            theirs[0] = theirs[1];
            theirs[1] = keycode::none;
        }
        mine[slot] = k;
        r.bound = r.swapped = true;
        r.other = other;
        // Built after the exchange, so keys_label shows what the other action has now.
        r.message = key_label(k) + " was " + action_label(other) + "'s; " + action_label(other) +
                    " now has " + keys_label(*b, other);
    } else {
        mine[slot] = k;
        r.bound = true;
        r.message = action_label(a) + std::string(": ") + keys_label(*b, a);
    }
    // Filling slot 1 of an action that had no key leaves slot 0 empty; the key moves up, since the
    // rest of the code takes slot 0 as the one that is set.
    if (mine[0] == keycode::none) {
        mine[0] = mine[1];
        mine[1] = keycode::none;
    }
    return r;
}

BindResult clear_second_key(Bindings* b, Action a) {
    BindResult r;
    // The first key is not touched, so an action that had a key still has one.
    b->keys[static_cast<int>(a)][1] = keycode::none;
    r.bound = true;
    r.message = action_label(a) + std::string(": ") + keys_label(*b, a);
    return r;
}

BindResult bind_button(Bindings* b, Action a, int button) {
    BindResult r;
    // padbutton::none is refused here as well, so this function cannot take a button away from a.
    if (button < 0 || button >= padbutton::count) {
        r.message = "That button is not one the game knows";
        return r;
    }
    int& mine = b->buttons[static_cast<int>(a)];
    Action other;
    // When a already has the button, the search would find a itself and report a swap; the first
    // test sends that case to the plain message.
    if (mine != button && b->action_of_button(button, &other)) {
        // mine is a reference to a's entry and still holds the old button here and in the message,
        // so it is overwritten only at the end. With the classic buttons, giving Start to Strike
        // leaves Menu with A. Unlike a key, a button may be taken with none given back.
        b->buttons[static_cast<int>(other)] = mine;
        r.swapped = true;
        r.other = other;
        r.message = button_label(button) + " was " + action_label(other) + "'s; " +
                    action_label(other) + " now has " +
                    (mine == padbutton::none ? std::string("no button") : button_label(mine));
    } else {
        r.message = action_label(a) + std::string(": pad ") + button_label(button);
    }
    mine = button;
    r.bound = true;
    return r;
}

std::string keys_value(const Bindings& b, Action a) {
    const auto& k = b.keys[static_cast<int>(a)];
    std::string text = key_name(k[0]);
    if (k[1] != keycode::none) text += " " + key_name(k[1]);
    return text;
}

bool read_keys_value(const std::string& value, std::array<int, keys_per_action>* out,
                     std::string* bad) {
    const std::vector<std::string> words = split_blanks(value);
    // For no words or more than two, *bad is the whole value rather than one word.
    if (words.empty() || words.size() > keys_per_action) {
        *bad = value;
        return false;
    }
    // Zeroed slots equal keycode::none, so a single word leaves the second key unset.
    std::array<int, keys_per_action> keys{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const int code = key_code(words[i]);
        std::string why;
        // Tab and Alt have names but are refused here too, so a settings value cannot bind what
        // bind_key would not. The reason in why is dropped; the caller gets only the word.
        if (code == keycode::none || kept_key(code, &why)) {
            *bad = words[i];
            return false;
        }
        keys[i] = code;
    }
    if (keys[1] == keys[0]) keys[1] = keycode::none;
    *out = keys;
    return true;
}

// Stops at the first clash and describes it in *why. Each action is compared only with those
// before it, so a pair is tested once and the earlier action is named first.
bool bindings_consistent(const Bindings& b, std::string* why) {
    for (int i = 0; i < action_count; ++i) {
        const Action a = static_cast<Action>(i);
        if (b.keys[i][0] == keycode::none) {
            *why = std::string(action_name(a)) + " has no key";
            return false;
        }
        if (a == Action::fullscreen)
            for (int k : b.keys[i])
                if (page_key_code(k)) {
                    *why = key_name(k) + " works the pages and cannot be fullscreen";
                    return false;
                }
        // has_key answers false for keycode::none, so two actions without a second key do not
        // clash.
        for (int j = 0; j < i; ++j)
            for (int k : b.keys[i])
                if (b.has_key(static_cast<Action>(j), k)) {
                    *why = key_name(k) + " is bound to both " +
                           action_name(static_cast<Action>(j)) + " and " + action_name(a);
                    return false;
                }
        for (int j = 0; j < i; ++j)
            if (b.buttons[i] != padbutton::none && b.buttons[i] == b.buttons[j]) {
                *why = "pad " + button_name(b.buttons[i]) + " is bound to both " +
                       action_name(static_cast<Action>(j)) + " and " + action_name(a);
                return false;
            }
    }
    return true;
}

// Keys are joined by a comma because blanks separate the words: the wasd strike is written
// "strike=j,space". The word "pad" marks where the same action names start again, now for buttons.
std::string format_bindings_line(const Bindings& b) {
    std::string line;
    for (int i = 0; i < action_count; ++i) {
        const Action a = static_cast<Action>(i);
        if (!line.empty()) line += ' ';
        line += std::string(action_name(a)) + "=" + key_name(b.keys[i][0]);
        if (b.keys[i][1] != keycode::none) line += "," + key_name(b.keys[i][1]);
    }
    line += " pad";
    for (int i = 0; i < action_count; ++i)
        line += " " + std::string(action_name(static_cast<Action>(i))) + "=" +
                button_name(b.buttons[i]);
    return line;
}

bool parse_bindings_line(const std::string& line, Bindings* out, std::string* why) {
    const std::vector<std::string> words = split_blanks(line);
    Bindings b;
    // Tell a word that was given from a default, and catch an action named twice in the same half.
    bool seen_keys[action_count] = {};
    bool seen_buttons[action_count] = {};
    bool pad = false;
    for (const std::string& w : words) {
        // A second "pad" is not taken as the marker; having no '=', it fails below as a malformed
        // word.
        if (w == "pad" && !pad) {
            pad = true;
            continue;
        }
        const std::size_t eq = w.find('=');
        int found = -1;
        // The whole part before '=' must be an action's name: "nor=up" matches nothing.
        if (eq != std::string::npos)
            for (int i = 0; i < action_count; ++i)
                if (w.compare(0, eq, action_names[i]) == 0 &&
                    eq == std::string(action_names[i]).size())
                    found = i;
        if (found < 0) {
            *why = "\"" + w + "\" is not ACTION=KEYS";
            return false;
        }
        const std::string value = w.substr(eq + 1);
        if (pad) {
            // The repeat test comes first, so a second word for the same action is refused without
            // being read.
            if (seen_buttons[found] || !button_code(value, &b.buttons[found])) {
                *why = "bad pad button \"" + w + "\"";
                return false;
            }
            seen_buttons[found] = true;
        } else {
            // read_keys_value splits at blanks, so "j,space" is passed on as "j space".
            std::string spaced = value;
            for (char& c : spaced)
                if (c == ',') c = ' ';
            std::string bad;
            if (seen_keys[found] || !read_keys_value(spaced, &b.keys[found], &bad)) {
                *why = "bad key \"" + w + "\"";
                return false;
            }
            seen_keys[found] = true;
        }
    }
    // Both halves must name all the actions. An unnamed button would otherwise stay at 0, which is
    // padbutton::a.
    for (int i = 0; i < action_count; ++i)
        if (!seen_keys[i]) {
            *why = std::string("the bindings do not name ") + action_names[i];
            return false;
        }
    for (int i = 0; i < action_count; ++i)
        if (!seen_buttons[i]) {
            *why = std::string("the bindings do not name the pad button of ") + action_names[i];
            return false;
        }
    // The words were checked one at a time; clashes between actions show only in the full table.
    // *why is filled in by the call.
    if (!bindings_consistent(b, why)) return false;
    *out = b;
    return true;
}

std::string controls_text(const Bindings& b) {
    std::string text = "Walk north, south, east, west: " + keys_label(b, Action::north) + ", " +
                       keys_label(b, Action::south) + ", " + keys_label(b, Action::east) + ", " +
                       keys_label(b, Action::west) + "; pairs walk diagonally\n";
    for (Action a : {Action::strike, Action::pause, Action::help, Action::menu})
        text += std::string(action_label(a)) + ": " + keys_label(b, a) + "\n";
    // Alt+Enter is fixed text, not taken from the table.
    return text + "Fullscreen: " + keys_label(b, Action::fullscreen) + " or Alt+Enter\n";
}

// Collapses runs of blanks to one. A word longer than width is not cut but gets a line of its own
// that exceeds the width, and text without words gives no lines.
std::vector<std::string> wrap_text(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& word : split_blanks(text)) {
        const std::string indent = lines.empty() ? "" : "  ";
        // The indent counts towards the width. At width 10, "north south east" breaks after
        // "north" (5 + 1 + 5 = 11), then after "south" (2 + 5 + 1 + 4 = 12). The test for an empty
        // line keeps an overlong word from pushing a blank line before it.
        if (!line.empty() && indent.size() + line.size() + 1 + word.size() > width) {
            lines.push_back(indent + line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back((lines.empty() ? "" : "  ") + line);
    return lines;
}
