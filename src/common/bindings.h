// The controls of play as one table: every action (walk north, south, east,
// west, strike, pause, help, menu, fullscreen) with its one or two keys and
// its pad button, the two presets, the names the settings file and the pages
// give the keys and buttons, and the rules for binding a new one. Nothing here
// touches SDL: a key is its SDL 1.2 key code as a plain number (the keyboard
// layer checks the numbers against SDL's own), a button its number in the
// pad's standard order.
#ifndef QUENDRIK_BINDINGS_H
#define QUENDRIK_BINDINGS_H

#include <array>
#include <cstddef>
#include <string>
#include <vector>

enum class Action { north, south, east, west, strike, pause, help, menu, fullscreen };
constexpr int action_count = 9;
constexpr int keys_per_action = 2;

// The key codes the table names, as the keyboard layer numbers them.
namespace keycode {
constexpr int none = 0;
constexpr int backspace = 8;
constexpr int tab = 9;
constexpr int return_key = 13;
constexpr int escape = 27;
constexpr int space = 32;
constexpr int a = 97;  // a .. z follow one another, as do 0 .. 9 from 48
constexpr int delete_key = 127;
constexpr int kp0 = 256;  // kp0 .. kp9 follow one another
constexpr int kp_enter = 271;
constexpr int up = 273;
constexpr int down = 274;
constexpr int right = 275;
constexpr int left = 276;
constexpr int f1 = 282;  // f1 .. f15 follow one another
constexpr int f11 = 292;
constexpr int f12 = 293;
constexpr int rshift = 303;
constexpr int lshift = 304;
constexpr int rctrl = 305;
constexpr int lctrl = 306;
constexpr int ralt = 307;
constexpr int lalt = 308;
constexpr int last = 323;  // one past the highest code
}  // namespace keycode

// The pad's buttons in its standard order (an XInput-style pad as the Linux
// xpad driver numbers it); a pad that numbers them otherwise is mapped onto
// this order as it is read (controller lines, platform/pad_mapping.h).
namespace padbutton {
constexpr int none = -1;
constexpr int a = 0;
constexpr int b = 1;
constexpr int x = 2;
constexpr int y = 3;
constexpr int leftshoulder = 4;
constexpr int rightshoulder = 5;
constexpr int back = 6;
constexpr int start = 7;
constexpr int guide = 8;
constexpr int leftstick = 9;
constexpr int rightstick = 10;
constexpr int count = 11;
}  // namespace padbutton

struct Bindings {
    // Each action's keys, the first one always set, the second keycode::none
    // when it has one key only. No key belongs to two actions.
    std::array<std::array<int, keys_per_action>, action_count> keys{};
    // Each action's pad button, padbutton::none for none (the D-pad and the
    // stick walk, whatever is bound). No button belongs to two actions.
    std::array<int, action_count> buttons{};

    // Arrows, Space, P, F1, Escape, F11; the pad's A, Back, Y, Start.
    static Bindings classic();
    // W, S, D, A to walk, J or Space to strike; the rest as classic.
    static Bindings wasd();

    // The action key k stands for; false when it stands for none.
    bool action_of_key(int k, Action* out) const;
    // Likewise for a pad button.
    bool action_of_button(int button, Action* out) const;
    bool has_key(Action a, int k) const;

    bool operator==(const Bindings& o) const { return keys == o.keys && buttons == o.buttons; }
    bool operator!=(const Bindings& o) const { return !(*this == o); }
};

// "north", "south", "east", "west", "strike", "pause", "help", "menu",
// "fullscreen": the settings file's keys are "key." and "button." followed
// by these.
const char* action_name(Action a);
// "Walk north", ..., "Fullscreen": the Controls page's and the help's words.
const char* action_label(Action a);

// A key's name ("space", "up", "j", "f1", "kp5", "lshift"); "" for a code
// the table does not name.
std::string key_name(int code);
// The code of a name; keycode::none for a name the table does not know.
int key_code(const std::string& name);
// A key as the pages show it: "Space", "Up", "J", "F1".
std::string key_label(int code);
// An action's keys for the pages: "Space or J", "Up".
std::string keys_label(const Bindings& b, Action a);

// A button's name as the controller lines and the settings file write it
// ("a", "back", "leftshoulder"); "none" for padbutton::none and "" for a
// number outside the order.
std::string button_name(int button);
// The number of a name; false for a name outside the order ("none" gives
// padbutton::none and true).
bool button_code(const std::string& name, int* out);
// A button as the pages show it: "A", "Back", "LB".
std::string button_label(int button);

// What binding a key or a button did.
struct BindResult {
    bool bound = false;            // the new key or button is in place
    bool swapped = false;          // and the action that had it took the old one
    Action other = Action::north;  // that action, when swapped
    std::string message;           // what the page says, done or refused with its reason
};

// Binds key k as the slot-th (0 or 1) key of action a. A key the game keeps
// for itself (Tab and Alt for Alt+Tab and Alt+Enter) or one without a name
// is refused. A key that is already a's stays where it is. A key that is
// another action's passes to a, and that action takes a's old key in its
// place (swapped); when a had no old key there, and the other action would
// be left with none, the key is refused.
BindResult bind_key(Bindings* b, Action a, int slot, int k);

// Makes the second key of action a none.
BindResult clear_second_key(Bindings* b, Action a);

// Binds pad button `button` to action a; a button of another action passes
// to a and that action takes a's old button (or none).
BindResult bind_button(Bindings* b, Action a, int button);

// An action's keys as the settings file writes them, "space j"; and reads
// them back: false with the unknown name in *bad (the keys then are left as
// they were). One or two names, blank-separated; the same name twice is one.
std::string keys_value(const Bindings& b, Action a);
bool read_keys_value(const std::string& value, std::array<int, keys_per_action>* out,
                     std::string* bad);

// False when a key is bound to two actions or an action has no key: the
// bindings a settings file gave, line by line, can clash.
bool bindings_consistent(const Bindings& b, std::string* why);

// The bindings in one line for a recording's header and back:
// "north=up south=down ... strike=space,j ... pad strike=a pause=back ...".
std::string format_bindings_line(const Bindings& b);
bool parse_bindings_line(const std::string& line, Bindings* out, std::string* why);

// The keys in words, one line per action ("Strike: Space or J"), walking
// first, for README, the manual and --help.
std::string controls_text(const Bindings& b);

// Text cut into lines of at most width characters at blanks; a line after
// the first starts with two blanks.
std::vector<std::string> wrap_text(const std::string& text, std::size_t width);

#endif
