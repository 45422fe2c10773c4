// The controls of play as one table: the names of keys and buttons, the
// rules for binding a key or a button (swap, or refuse with the reason), the
// settings file's "key." and "button." lines, and the frame loop's keys, pad
// and taps read through bindings other than the classic ones.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bindings.h"
#include "keys.h"
#include "options.h"
#include "pad.h"
#include "settings.h"

namespace {

// The starting point of most cases here. The tests change copies of it, and the last test but one
// makes it the active set again when it is done.
const Bindings classic = Bindings::classic();

// Leaves out empty slots but keeps the slots' order, so a comparison also checks which key is
// first. An action with just a second key would look the same as one with just a first.
std::vector<int> keys_of(const Bindings& b, Action a) {
    std::vector<int> out;
    for (int k : b.keys[static_cast<std::size_t>(a)])
        if (k != keycode::none) out.push_back(k);
    return out;
}

TEST(Bindings, ThePresets) {
    const Bindings w = Bindings::wasd();
    EXPECT_EQ(keys_of(classic, Action::north), std::vector<int>{SDLK_UP});
    EXPECT_EQ(keys_of(classic, Action::strike), std::vector<int>{SDLK_SPACE});
    EXPECT_EQ(keys_of(classic, Action::pause), std::vector<int>{SDLK_p});
    EXPECT_EQ(keys_of(classic, Action::help), std::vector<int>{SDLK_F1});
    EXPECT_EQ(keys_of(classic, Action::menu), std::vector<int>{SDLK_ESCAPE});
    EXPECT_EQ(keys_of(classic, Action::fullscreen), std::vector<int>{SDLK_F11});
    EXPECT_EQ(keys_of(w, Action::north), std::vector<int>{SDLK_w});
    EXPECT_EQ(keys_of(w, Action::south), std::vector<int>{SDLK_s});
    EXPECT_EQ(keys_of(w, Action::east), std::vector<int>{SDLK_d});
    EXPECT_EQ(keys_of(w, Action::west), std::vector<int>{SDLK_a});
    // The order matters: J is the first key and Space the second. Messages, the settings line and
    // the pad's taps follow this order.
    EXPECT_EQ(keys_of(w, Action::strike), (std::vector<int>{SDLK_j, SDLK_SPACE}));
    EXPECT_EQ(keys_of(w, Action::menu), std::vector<int>{SDLK_ESCAPE});
    // The two presets differ in their keys alone; the pad works the same under both.
    EXPECT_EQ(w.buttons, classic.buttons);
    std::string why;
    EXPECT_TRUE(bindings_consistent(classic, &why)) << why;
    EXPECT_TRUE(bindings_consistent(w, &why)) << why;
}

TEST(Bindings, KeyNamesGoBothWays) {
    struct Case {
        int code;
        const char* name;
        const char* label;
    };
    // The name is what the files hold, in lower case and without spaces; the label is what a page
    // shows. They can differ entirely, as with "return" and "Enter".
    const std::vector<Case> cases = {
        {SDLK_SPACE, "space", "Space"},
        {SDLK_UP, "up", "Up"},
        {SDLK_a, "a", "A"},
        {SDLK_z, "z", "Z"},
        {SDLK_0, "0", "0"},
        {SDLK_9, "9", "9"},
        {SDLK_F1, "f1", "F1"},
        {SDLK_F15, "f15", "F15"},
        {SDLK_KP0, "kp0", "Keypad 0"},
        {SDLK_KP9, "kp9", "Keypad 9"},
        {SDLK_KP_ENTER, "kp_enter", "Keypad Enter"},
        {SDLK_LSHIFT, "lshift", "Left Shift"},
        {SDLK_RETURN, "return", "Enter"},
        {SDLK_SEMICOLON, "semicolon", ";"},
        {SDLK_PAGEDOWN, "pagedown", "Page Down"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_name(c.code), c.name);
        EXPECT_EQ(key_code(c.name), c.code) << c.name;
        EXPECT_EQ(key_label(c.code), c.label) << c.name;
    }
    // Codes without a name, and names that are none.
    for (int code : {0, int{SDLK_CAPSLOCK}, int{SDLK_NUMLOCK}, int{SDLK_LAST}, -1, 1000})
        EXPECT_EQ(key_name(code), "") << code;
    // Names are matched exactly, capitals included. "f16" and "kp10" are one past the last of
    // their series, and "left shift" is a label's wording in place of the name "lshift".
    for (const char* name : {"", "Space", "SPACE", "f16", "kp10", "left shift", "ab"})
        EXPECT_EQ(key_code(name), keycode::none) << name;
    // Every named code reads back as itself.
    for (int code = 1; code < keycode::last; ++code)
        if (!key_name(code).empty()) {
            EXPECT_EQ(key_code(key_name(code)), code) << code;
        }
}

TEST(Bindings, ButtonNames) {
    // Starts at a value that is no button, so a call that returned true without storing anything
    // would be noticed.
    int b = 99;
    EXPECT_TRUE(button_code("a", &b));
    EXPECT_EQ(b, padbutton::a);
    EXPECT_TRUE(button_code("back", &b));
    EXPECT_EQ(b, padbutton::back);
    // "none" is a valid name with a value of its own. A caller has to look at the return value to
    // tell it from an unknown name.
    EXPECT_TRUE(button_code("none", &b));
    EXPECT_EQ(b, padbutton::none);
    EXPECT_FALSE(button_code("A", &b));
    EXPECT_FALSE(button_code("b12", &b));
    for (int i = 0; i < padbutton::count; ++i) {
        int back = -5;
        EXPECT_TRUE(button_code(button_name(i), &back));
        EXPECT_EQ(back, i);
    }
    EXPECT_EQ(button_label(padbutton::leftshoulder), "LB");
    // The count is one past the last button, and asking for its name gives an empty string.
    EXPECT_EQ(button_name(padbutton::count), "");
}

// Binding one key: what it gives, to whom, and what the page says.
TEST(Bindings, BindingAKeySwapsOrRefusesWithTheReason) {
    Bindings two_strike = classic;  // strike on Space or J
    two_strike.keys[static_cast<int>(Action::strike)] = {SDLK_SPACE, SDLK_j};
    // Slot 0 is an action's first key and slot 1 its second. The other action's keys are listed in
    // every case, so a refusal or a plain binding that disturbed it would be seen too.
    struct Case {
        const char* what;
        Bindings start;
        Action action;
        int slot;
        int key;
        bool bound, swapped;
        std::vector<int> mine;    // the action's keys afterwards
        Action other;             // the action whose keys are checked too
        std::vector<int> theirs;  // its keys afterwards
        const char* message;
    };
    // The key that is pushed out goes to the action that lost one: north takes Down and south gets
    // Up. With nothing to give back, the other action must have a second key to live on, or the
    // binding is refused. A swap is also refused when the key given back is one the other action
    // may not have, as Space for fullscreen.
    const std::vector<Case> cases = {
        {"a free key replaces the first",
         classic,
         Action::north,
         0,
         SDLK_w,
         true,
         false,
         {SDLK_w},
         Action::south,
         {SDLK_DOWN},
         "Walk north: W"},
        {"a free key as the second",
         classic,
         Action::strike,
         1,
         SDLK_j,
         true,
         false,
         {SDLK_SPACE, SDLK_j},
         Action::north,
         {SDLK_UP},
         "Strike: Space or J"},
        {"another action's key swaps",
         classic,
         Action::north,
         0,
         SDLK_DOWN,
         true,
         true,
         {SDLK_DOWN},
         Action::south,
         {SDLK_UP},
         "Down was Walk south's; Walk south now has Up"},
        {"a second key taken from an action with two",
         two_strike,
         Action::pause,
         1,
         SDLK_j,
         true,
         true,
         {SDLK_p, SDLK_j},
         Action::strike,
         {SDLK_SPACE},
         "J was Strike's; Strike now has Space"},
        {"an only key cannot go to an empty slot",
         classic,
         Action::strike,
         1,
         SDLK_UP,
         false,
         false,
         {SDLK_SPACE},
         Action::north,
         {SDLK_UP},
         "Up is Walk north's only key: give it another first"},
        {"its own key stays",
         two_strike,
         Action::strike,
         0,
         SDLK_j,
         true,
         false,
         {SDLK_SPACE, SDLK_j},
         Action::north,
         {SDLK_UP},
         "J is already Strike's"},
        {"Tab is kept",
         classic,
         Action::strike,
         0,
         SDLK_TAB,
         false,
         false,
         {SDLK_SPACE},
         Action::north,
         {SDLK_UP},
         "Tab is kept for Alt+Tab"},
        {"Alt is kept",
         classic,
         Action::strike,
         0,
         SDLK_LALT,
         false,
         false,
         {SDLK_SPACE},
         Action::north,
         {SDLK_UP},
         "Alt is kept for Alt+Tab and Alt+Enter"},
        {"a key without a name",
         classic,
         Action::strike,
         0,
         SDLK_CAPSLOCK,
         false,
         false,
         {SDLK_SPACE},
         Action::north,
         {SDLK_UP},
         "That key has no name here; choose another"},
        {"fullscreen takes no page key",
         classic,
         Action::fullscreen,
         0,
         SDLK_RETURN,
         false,
         false,
         {SDLK_F11},
         Action::north,
         {SDLK_UP},
         "Enter works the pages; fullscreen takes another key"},
        {"nor one by a swap",
         classic,
         Action::strike,
         0,
         SDLK_F11,
         false,
         false,
         {SDLK_SPACE},
         Action::fullscreen,
         {SDLK_F11},
         "F11 is Fullscreen's, which cannot take Space (it works the pages)"},
    };
    for (const Case& c : cases) {
        Bindings b = c.start;
        const BindResult r = bind_key(&b, c.action, c.slot, c.key);
        EXPECT_EQ(r.bound, c.bound) << c.what;
        EXPECT_EQ(r.swapped, c.swapped) << c.what;
        // The field for the other action has a meaning only after a swap, so it is not compared
        // otherwise.
        if (c.swapped) {
            EXPECT_EQ(r.other, c.other) << c.what;
        }
        EXPECT_EQ(keys_of(b, c.action), c.mine) << c.what;
        EXPECT_EQ(keys_of(b, c.other), c.theirs) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
        std::string why;
        // Checked after refusals as well as after bindings: whatever bind_key answers, the table
        // must stay one in which the game can be played.
        EXPECT_TRUE(bindings_consistent(b, &why)) << c.what << ": " << why;
        if (!c.bound) {
            // Compares the whole table, so a half-done swap in an action that the case does not
            // list would fail too.
            EXPECT_EQ(b, c.start) << c.what << ": a refusal changes nothing";
        }
    }
}

TEST(Bindings, TheSecondKeyCanBeCleared) {
    Bindings b = Bindings::wasd();
    // The slot that stays is J, the first key. The message has the same form as the one for a new
    // binding.
    EXPECT_EQ(clear_second_key(&b, Action::strike).message, "Strike: J");
    EXPECT_EQ(keys_of(b, Action::strike), std::vector<int>{SDLK_j});
    // Space is free again and goes to pause as its second key without a swap.
    EXPECT_FALSE(bind_key(&b, Action::pause, 1, SDLK_SPACE).swapped);
}

TEST(Bindings, BindingAButtonSwaps) {
    Bindings b = classic;
    BindResult r = bind_button(&b, Action::strike, padbutton::x);
    // X belongs to no action in the classic controls, so nobody has to be given a button in
    // return.
    EXPECT_FALSE(r.swapped);
    EXPECT_EQ(b.buttons[static_cast<int>(Action::strike)], padbutton::x);
    // A button of another action: that one takes the old button.
    r = bind_button(&b, Action::strike, padbutton::y);
    EXPECT_TRUE(r.swapped);
    EXPECT_EQ(r.other, Action::help);
    EXPECT_EQ(b.buttons[static_cast<int>(Action::help)], padbutton::x);
    EXPECT_EQ(r.message, "Y was Help's; Help now has X");
    // From an action without one, the other is left with none.
    r = bind_button(&b, Action::north, padbutton::y);
    EXPECT_EQ(b.buttons[static_cast<int>(Action::strike)], padbutton::none);
    EXPECT_EQ(r.message, "Y was Strike's; Strike now has no button");
    // The first number past the last button and a negative one are refused, so neither can reach
    // the table.
    EXPECT_FALSE(bind_button(&b, Action::north, padbutton::count).bound);
    EXPECT_FALSE(bind_button(&b, Action::north, -1).bound);
    std::string why;
    // An action without a button does not make the table inconsistent.
    EXPECT_TRUE(bindings_consistent(b, &why)) << why;
}

TEST(Bindings, ARecordingsLineReadsBack) {
    Bindings b = Bindings::wasd();
    // Changes a button too, so that the line has to carry the keys and the pad and cannot read
    // back right by falling back on a preset.
    bind_button(&b, Action::fullscreen, padbutton::guide);
    const std::string line = format_bindings_line(b);
    // Keys are separated by a comma in this line, unlike the settings file, which puts a space
    // between them.
    EXPECT_NE(line.find("strike=j,space"), std::string::npos) << line;
    EXPECT_NE(line.find("pad north=none"), std::string::npos) << line;
    Bindings back;
    std::string why;
    ASSERT_TRUE(parse_bindings_line(line, &back, &why)) << why;
    EXPECT_EQ(back, b);
}

// The settings file's lines of the controls.
TEST(Bindings, SettingsLines) {
    struct Case {
        const char* text;
        Action action;
        std::vector<int> keys;
        const char* warning;  // "" for none
    };
    // A line that cannot be read leaves its action as it was, even when part of it is good, as
    // with three keys. A key named twice counts once. Two actions on one key are judged after the
    // last line: in the swap by hand both have Down once the first line is read, and this is no
    // error because the second line resolves it.
    const std::vector<Case> cases = {
        {"key.strike = space j", Action::strike, {SDLK_SPACE, SDLK_j}, ""},
        {"key.strike=j", Action::strike, {SDLK_j}, ""},
        {"  key.north\t=  w  \r", Action::north, {SDLK_w}, ""},
        {"key.strike = j j", Action::strike, {SDLK_j}, ""},
        {"key.strike = jump",
         Action::strike,
         {SDLK_SPACE},
         "settings:1: key.strike: \"jump\" is not a key the game can bind; using space"},
        {"key.strike = j k l",
         Action::strike,
         {SDLK_SPACE},
         "settings:1: key.strike: \"j k l\" is not a key the game can bind; using space"},
        {"key.strike =",
         Action::strike,
         {SDLK_SPACE},
         "settings:1: key.strike: \"\" is not a key the game can bind; using space"},
        {"key.pause = tab",
         Action::pause,
         {SDLK_p},
         "settings:1: key.pause: \"tab\" is not a key the game can bind; using p"},
        {"key.jump = j",
         Action::strike,
         {SDLK_SPACE},
         "settings:1: no action \"jump\" (north, south, east, west, strike, pause, help, menu, "
         "fullscreen); ignored"},
        // Two actions on one key: the classic controls, and a word at the
        // last line that bound one.
        {"key.north = w\nkey.south = w\n",
         Action::north,
         {SDLK_UP},
         "settings:2: w is bound to both north and south; using the classic controls"},
        // A swap by hand: up and down change places, line by line.
        {"key.north = down\nkey.south = up\n", Action::north, {SDLK_DOWN}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        // The second argument is the name put in front of the line number in the warnings.
        const Settings s = parse_settings(c.text, "settings", &warnings);
        EXPECT_EQ(keys_of(s.bindings, c.action), c.keys) << c.text;
        // An empty text has the end mark as its first character, so this asks whether the case
        // expects a warning.
        if (*c.warning) {
            ASSERT_EQ(warnings.size(), 1u) << c.text;
            EXPECT_EQ(warnings[0], c.warning);
        } else {
            // The first warning is read for the message only when the check fails, and then there
            // is one.
            EXPECT_TRUE(warnings.empty()) << c.text << ": " << warnings[0];
        }
    }
    std::vector<std::string> warnings;
    // A bad line costs its own action alone: menu keeps Start while the two good lines above it
    // still count.
    Settings s = parse_settings("button.strike = x\nbutton.help = none\nbutton.menu = z\n",
                                "settings", &warnings);
    EXPECT_EQ(s.bindings.buttons[static_cast<int>(Action::strike)], padbutton::x);
    EXPECT_EQ(s.bindings.buttons[static_cast<int>(Action::help)], padbutton::none);
    EXPECT_EQ(s.bindings.buttons[static_cast<int>(Action::menu)], padbutton::start);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "settings:3: button.menu: \"z\" is not a pad button; using start");
}

TEST(Bindings, TheWrittenControlsReadBack) {
    Settings s;
    s.bindings = Bindings::wasd();
    bind_button(&s.bindings, Action::strike, padbutton::rightshoulder);
    const std::string text = format_settings(s);
    // The line ends on both sides make this a match of the whole line, so a third key or other
    // text after it would fail.
    EXPECT_NE(text.find("\nkey.strike = j space\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nbutton.strike = rightshoulder\n"), std::string::npos) << text;
    std::vector<std::string> warnings;
    // Compares all settings and not just the controls, and the empty list below shows that the
    // program's own output draws no warning.
    EXPECT_EQ(parse_settings(text, "settings", &warnings), s);
    EXPECT_TRUE(warnings.empty());
}

// Builds an array like the one SDL gives for the keyboard, one byte for each key code and 1 for a
// key that is down. The codes must be below SDLK_LAST, as they are used as indexes.
std::vector<Uint8> held(const std::vector<int>& syms) {
    std::vector<Uint8> state(SDLK_LAST, 0);
    for (int s : syms) state[static_cast<std::size_t>(s)] = 1;
    return state;
}

// Takes the path of one frame: the state is read through the bindings into keys of play, and these
// are turned into requests. The array is kept in a local because the sampling works on a plain
// pointer to it.
FrameRequests requests(const Bindings& b, const std::vector<int>& syms) {
    const std::vector<Uint8> state = held(syms);
    return frame_requests(sample_frame_keys(state.data(), SDLK_LAST, KMOD_NONE, b));
}

// The frame loop's rules hold for bound keys as for the arrows: pairs first,
// opposite keys as the classic ones.
TEST(Bindings, BoundKeysFollowTheClassicRules) {
    const Bindings w = Bindings::wasd();
    struct Case {
        std::vector<int> keys;
        int direction, phase;
    };
    // Directions count clockwise from north as 0, so north-east is 1, east 2 and south-west 5; -1
    // means no step. Phase 1 is a strike. With W, S and D down, the pair of W and D is found
    // before the opposite keys are weighed, which gives 1 and not 0.
    const std::vector<Case> cases = {
        {{SDLK_w}, 0, 0},
        {{SDLK_w, SDLK_d}, 1, 0},
        {{SDLK_s, SDLK_a}, 5, 0},
        {{SDLK_w, SDLK_s}, 0, 0},          // opposite keys: north, as Up and Down
        {{SDLK_a, SDLK_d}, 2, 0},          // and east, as Left and Right
        {{SDLK_w, SDLK_s, SDLK_d}, 1, 0},  // pairs first
        {{SDLK_j}, -1, 1},
        {{SDLK_SPACE, SDLK_d}, 2, 1},
        {{SDLK_UP, SDLK_RIGHT}, -1, 0},  // the arrows walk no more
    };
    for (const Case& c : cases) {
        const FrameRequests r = requests(w, c.keys);
        EXPECT_EQ(r.direction, c.direction) << c.keys[0];
        EXPECT_EQ(r.phase, c.phase) << c.keys[0];
    }
    // Alt and Tab still minimise whatever is bound.
    const std::vector<Uint8> tab = held({SDLK_TAB, SDLK_w});
    // Alt comes in through the modifier argument and not through the key array, where just Tab and
    // W are down.
    EXPECT_TRUE(frame_requests(sample_frame_keys(tab.data(), SDLK_LAST, KMOD_LALT, w)).iconify);
    // Pause, help and menu on keys of their own.
    Bindings own = classic;
    // Slot 0 is replaced, so P and Escape lose their actions; the refusals below check that the
    // old keys are really off.
    bind_key(&own, Action::pause, 0, SDLK_q);
    bind_key(&own, Action::menu, 0, SDLK_m);
    EXPECT_TRUE(requests(own, {SDLK_q}).toggle_pause);
    EXPECT_FALSE(requests(own, {SDLK_p}).toggle_pause);
    EXPECT_TRUE(requests(own, {SDLK_m}).menu);
    EXPECT_FALSE(requests(own, {SDLK_ESCAPE}).menu);
}

TEST(Bindings, ABoundKeyTappedBetweenFramesCountsOnce) {
    KeyTaps taps;
    // The tap collector needs the bindings for itself, because it decides at the press whether a
    // key is one of play. They must match those used for sampling in the lambda below.
    taps.set_bindings(Bindings::wasd());
    const std::vector<Uint8> none = held({});
    const std::vector<Uint8> w = held({SDLK_w});
    // One call stands for one frame: the keys held now are joined with the taps waiting since the
    // last frame, and these are used up by it.
    auto sample = [&](const std::vector<Uint8>& state) {
        return frame_requests(
            taps.sample(sample_frame_keys(state.data(), SDLK_LAST, KMOD_NONE, Bindings::wasd())));
    };
    taps.press(SDLK_j);
    taps.press(SDLK_UP);  // not a key of play now: no tap
    FrameRequests r = sample(none);
    // J went down and up with no frame in between, so the key array never showed it. The strike
    // comes from the tap alone.
    EXPECT_EQ(r.phase, 1);
    EXPECT_EQ(r.direction, -1);
    // The tap was spent on the frame before; a second strike here would mean that one press
    // counted twice.
    EXPECT_EQ(sample(none).phase, 0);
    // A held key gets nothing from the presses the key repeat sends.
    EXPECT_EQ(sample(w).direction, 0);
    taps.press(SDLK_w);
    // W was down in the last frame, so the press after it is taken for a repeat and dropped.
    // Otherwise the hero would take one more step after the key was let go.
    EXPECT_EQ(sample(none).direction, -1);
}

TEST(Bindings, ThePadsButtonsFollowTheBindings) {
    Bindings b = Bindings::wasd();
    bind_button(&b, Action::strike, padbutton::x);
    PadState pad;
    pad.present = true;
    // Each button is one bit of the mask, at the position given by its number.
    pad.buttons = 1u << padbutton::x;
    // Empty keys are passed in, so the strike can come from the pad alone.
    EXPECT_EQ(frame_requests(add_pad(FrameKeys(), pad, b)).phase, 1);
    pad.buttons = 1u << padbutton::a;  // A is nobody's now
    EXPECT_EQ(frame_requests(add_pad(FrameKeys(), pad, b)).phase, 0);

    // A tap of X between frames is a tap of strike's first key, J.
    SDL_Event e{};
    e.type = SDL_JOYBUTTONDOWN;
    e.jbutton.button = padbutton::x;
    // A press on the pad is turned into key codes, which is the form that KeyTaps takes. Strike
    // has two keys here, and just the first is sent, so one press makes one tap.
    EXPECT_EQ(pad_tap_keys(e, b), std::vector<int>{SDLK_j});
    e.type = SDL_JOYHATMOTION;
    e.jhat.hat = 0;
    e.jhat.value = SDL_HAT_UP | SDL_HAT_LEFT;
    // A diagonal on the hat sets two bits and gives two keys, north before west, each through the
    // bindings: W and A, not the arrows.
    EXPECT_EQ(pad_tap_keys(e, b), (std::vector<int>{SDLK_w, SDLK_a}));
}

TEST(Bindings, TheFullscreenKeyIsTheBoundOne) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    // Relies on the classic controls being the active ones, which holds as long as each test that
    // changes them puts them back.
    EXPECT_TRUE(is_display_toggle(e));
    Bindings b = classic;
    bind_key(&b, Action::fullscreen, 0, SDLK_F10);
    // is_display_toggle takes no bindings and looks at the active set, which is shared by the
    // whole program. Changing the local copy alone would have no effect.
    set_active_bindings(b);
    EXPECT_FALSE(is_display_toggle(e));
    e.key.keysym.sym = SDLK_F10;
    EXPECT_TRUE(is_display_toggle(e));
    e.key.keysym.sym = SDLK_RETURN;
    e.key.keysym.mod = KMOD_LALT;
    EXPECT_TRUE(is_display_toggle(e));  // Alt+Enter whatever is bound
    // Puts the shared set back for the tests that run after this one. The checks above are of the
    // kind that goes on after a failure, so this line is reached in any case.
    set_active_bindings(classic);
}

// SOURCE_DIR is a text constant joined with the slash at compile time. A file that cannot be
// opened gives an empty string and no error, so the caller checks for that.
std::string read_source(const char* name) {
    std::ifstream in(std::string(SOURCE_DIR "/") + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// README, the manual and --help show the presets' keys as the table gives
// them, so none can disagree with the game.
TEST(Bindings, TheReadmeTheManualAndTheHelpShowTheTable) {
    const std::string readme = read_source("README.md");
    const std::string manual = read_source("dist/quendrik.6");
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(manual.empty());
    for (const Bindings& b : {Bindings::classic(), Bindings::wasd()}) {
        const std::string text = controls_text(b);
        // The fences stand directly around the text, so the block must match in full: a missing
        // line, an extra one or a different space breaks it.
        EXPECT_NE(readme.find("```\n" + text + "```\n"), std::string::npos)
            << "README.md lacks the block\n"
            << text;
        // In the manual the block stands between the requests that turn line filling off and on
        // again, which keeps its columns as they are.
        EXPECT_NE(manual.find(".nf\n" + text + ".fi\n"), std::string::npos)
            << "dist/quendrik.6 lacks the block\n"
            << text;
    }
    std::string indented;
    std::istringstream lines(controls_text(Bindings::classic()));
    // The help text indents the table by two spaces, so the same is done here to each line.
    // Reading a line drops its end, which is put back. The help is checked for the classic
    // controls alone.
    for (std::string line; std::getline(lines, line);) indented += "  " + line + "\n";
    EXPECT_NE(usage_text().find(indented), std::string::npos) << usage_text();
}

}  // namespace
