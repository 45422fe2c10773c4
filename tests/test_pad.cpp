// The gamepad's rules: the stick's dead zone and sectors, the D-pad, the
// buttons and keys together in play, and the pad's keys on the pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "keys.h"
#include "pad.h"

namespace {

// A stick position at a bearing (degrees clockwise from north, as the
// direction codes run) and a distance from the middle.
struct Bearing {
    int x, y;
};
Bearing at(double degrees, double distance) {
    const double r = degrees * std::acos(-1.0) / 180.0;
    return {static_cast<int>(std::lround(distance * std::sin(r))),
            static_cast<int>(std::lround(-distance * std::cos(r)))};
}

TEST(PadStick, TheDeadZoneIsThirtyPercentOfTheTravelInEveryDirection) {
    struct Case {
        int x, y, direction;
    };
    const std::vector<Case> cases = {
        {0, 0, -1},
        {pad_dead_zone - 1, 0, -1},
        {pad_dead_zone, 0, 2},
        {-pad_dead_zone + 1, 0, -1},
        {-pad_dead_zone, 0, 6},
        {0, -pad_dead_zone, 0},
        {0, pad_dead_zone - 1, -1},
        {0, pad_dead_zone, 4},
        // Diagonally the zone is round, not square: 7000 on both axes is
        // 9899 from the middle, 6900 on both is 9758.
        {7000, -7000, 1},
        {6900, -6900, -1},
        {-6900, 6900, -1},
        // Full travel, including the one extra step on the negative side.
        {-32768, 0, 6},
        {0, -32768, 0},
        {-32768, -32768, 7},
        {32767, 32767, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stick_direction(c.x, c.y), c.direction) << "stick " << c.x << "," << c.y;
}

TEST(PadStick, EightSectorsOfFortyFiveDegreesCentredOnTheDirections) {
    for (double distance : {12000.0, 32767.0}) {
        for (int d = 0; d < 8; ++d) {
            const double centre = 45.0 * d;
            for (double off : {0.0, -22.0, 22.0}) {
                Bearing b = at(centre + off, distance);
                EXPECT_EQ(stick_direction(b.x, b.y), d)
                    << "bearing " << centre + off << " at " << distance;
            }
            // Just past the edge the next sector takes over, both ways round.
            Bearing after = at(centre + 23.0, distance);
            EXPECT_EQ(stick_direction(after.x, after.y), (d + 1) % 8)
                << "bearing " << centre + 23 << " at " << distance;
            Bearing before = at(centre - 23.0, distance);
            EXPECT_EQ(stick_direction(before.x, before.y), (d + 7) % 8)
                << "bearing " << centre - 23 << " at " << distance;
        }
    }
}

TEST(PadStick, TheEdgeLiesBetweenNeighbouringPositions) {
    // 22.5 degrees off the east axis at x = 20000 is y = 8284.27.
    struct Case {
        int x, y, direction;
    };
    const std::vector<Case> cases = {
        {20000, -8284, 2},  {20000, -8285, 1},   // east | north-east
        {20000, 8284, 2},   {20000, 8285, 3},    // east | south-east
        {-8284, 20000, 4},  {-8285, 20000, 5},   // south | south-west
        {-8284, -20000, 0}, {-8285, -20000, 7},  // north | north-west
    };
    for (const Case& c : cases)
        EXPECT_EQ(stick_direction(c.x, c.y), c.direction) << "stick " << c.x << "," << c.y;
}

TEST(PadHat, TheDpadReadsAsTheArrowKeys) {
    struct Case {
        Uint8 hat;
        int direction;
    };
    const std::vector<Case> cases = {
        {SDL_HAT_CENTERED, -1},
        {SDL_HAT_UP, 0},
        {SDL_HAT_RIGHTUP, 1},
        {SDL_HAT_RIGHT, 2},
        {SDL_HAT_RIGHTDOWN, 3},
        {SDL_HAT_DOWN, 4},
        {SDL_HAT_LEFTDOWN, 5},
        {SDL_HAT_LEFT, 6},
        {SDL_HAT_LEFTUP, 7},
        // Opposite bits, as from a worn pad: the arrow keys' rules.
        {SDL_HAT_UP | SDL_HAT_DOWN, 0},
        {SDL_HAT_LEFT | SDL_HAT_RIGHT, 2},
        {SDL_HAT_UP | SDL_HAT_DOWN | SDL_HAT_LEFT, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hat_direction(c.hat), c.direction) << "hat " << static_cast<int>(c.hat);
}

TEST(PadState, TheDpadWinsOverTheStickAndAnAbsentPadGivesNothing) {
    PadState pad;
    pad.present = true;
    pad.x = 32767;  // stick east
    EXPECT_EQ(pad_direction(pad), 2);
    pad.hat = SDL_HAT_UP;
    EXPECT_EQ(pad_direction(pad), 0);
    pad.hat = SDL_HAT_CENTERED;
    pad.x = 100;  // in the dead zone
    EXPECT_EQ(pad_direction(pad), -1);

    PadState absent;
    absent.hat = SDL_HAT_UP;
    absent.buttons = ~0u;
    EXPECT_EQ(pad_direction(absent), -1);
    EXPECT_FALSE(pad_button_held(absent, PAD_A));
}

// A pad sample: a direction of the stick and the buttons held.
PadState pad_with(int direction, std::vector<int> buttons) {
    PadState p;
    p.present = true;
    static const int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static const int dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    if (direction >= 0) {
        p.x = dx[direction] * 30000;
        p.y = dy[direction] * 30000;
    }
    for (int b : buttons) p.buttons |= 1u << b;
    return p;
}

TEST(PadInPlay, ButtonsAndKeysTogetherMakeTheFrameRequests) {
    struct Case {
        const char* what;
        FrameKeys keys;
        PadState pad;
        int direction;
        int phase;
        bool menu, pause, help, iconify;
    };
    FrameKeys none;
    FrameKeys up;
    up.up = true;
    FrameKeys right;
    right.right = true;
    FrameKeys space;
    space.space = true;
    FrameKeys alt_tab;
    alt_tab.tab = true;
    alt_tab.mod = KMOD_LALT;
    const std::vector<Case> cases = {
        {"nothing", none, PadState(), -1, 0, false, false, false, false},
        {"stick north-east", none, pad_with(1, {}), 1, 0, false, false, false, false},
        {"stick south-west", none, pad_with(5, {}), 5, 0, false, false, false, false},
        {"A strikes", none, pad_with(-1, {PAD_A}), -1, 1, false, false, false, false},
        {"Start is the menu", none, pad_with(-1, {PAD_START}), -1, 0, true, false, false, false},
        {"Back pauses", none, pad_with(-1, {PAD_BACK}), -1, 0, false, true, false, false},
        {"Y is help", none, pad_with(-1, {PAD_Y}), -1, 0, false, false, true, false},
        {"B and X do nothing in play", none, pad_with(-1, {PAD_B, 2}), -1, 0, false, false, false,
         false},
        {"walk on the stick, strike with A", none, pad_with(2, {PAD_A}), 2, 1, false, false, false,
         false},
        {"Up key and stick east: north-east", up, pad_with(2, {}), 1, 0, false, false, false,
         false},
        {"Right key and stick east agree", right, pad_with(2, {}), 2, 0, false, false, false,
         false},
        {"Space and A together strike once", space, pad_with(-1, {PAD_A}), -1, 1, false, false,
         false, false},
        {"walk on the keys, strike with A", right, pad_with(-1, {PAD_A}), 2, 1, false, false, false,
         false},
        {"Alt and Tab still win over the stick", alt_tab, pad_with(4, {}), -1, 0, false, false,
         false, true},
        {"all of A, Start, Back and Y", none, pad_with(-1, {PAD_A, PAD_START, PAD_BACK, PAD_Y}), -1,
         1, true, true, true, false},
    };
    for (const Case& c : cases) {
        FrameRequests r = frame_requests(add_pad(c.keys, c.pad));
        EXPECT_EQ(r.direction, c.direction) << c.what;
        EXPECT_EQ(r.phase, c.phase) << c.what;
        EXPECT_EQ(r.menu, c.menu) << c.what;
        EXPECT_EQ(r.toggle_pause, c.pause) << c.what;
        EXPECT_EQ(r.help, c.help) << c.what;
        EXPECT_EQ(r.iconify, c.iconify) << c.what;
    }
}

SDL_Event axis(int which_axis, int value) {
    SDL_Event e{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.axis = static_cast<Uint8>(which_axis);
    e.jaxis.value = static_cast<Sint16>(value);
    return e;
}
SDL_Event hat(Uint8 value, int which_hat = 0) {
    SDL_Event e{};
    e.type = SDL_JOYHATMOTION;
    e.jhat.hat = static_cast<Uint8>(which_hat);
    e.jhat.value = value;
    return e;
}
SDL_Event button(Uint8 type, int b) {
    SDL_Event e{};
    e.type = type;
    e.jbutton.button = static_cast<Uint8>(b);
    e.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}
SDL_Event key(SDLKey sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    return e;
}

TEST(PadOnPages, APushMovesTheSelectionOnceAndTheButtonsConfirmOrGoBack) {
    struct Step {
        SDL_Event event;
        PageKey key;
    };
    // One page's events in order: the reader remembers the stick and D-pad.
    const std::vector<Step> steps = {
        {axis(1, -20000), PAGE_UP},     // stick pushed up
        {axis(1, -32000), PAGE_OTHER},  // further up: the same push
        {axis(0, 15000), PAGE_OTHER},   // leaning up-right is still up
        {axis(0, 30000), PAGE_OTHER},   // now east: neither up nor down
        {axis(1, 0), PAGE_OTHER},       // straight east
        {axis(0, 0), PAGE_OTHER},       // back in the middle
        {axis(1, 25000), PAGE_DOWN},    // pushed down
        {axis(1, 5000), PAGE_OTHER},    // into the dead zone
        {axis(1, 25000), PAGE_DOWN},    // a second push
        {axis(1, -25000), PAGE_UP},     // straight across to up
        {axis(2, 30000), PAGE_OTHER},   // another axis (a trigger) does nothing
        {axis(1, 0), PAGE_OTHER},
        {hat(SDL_HAT_DOWN), PAGE_DOWN},
        {hat(SDL_HAT_LEFTDOWN), PAGE_OTHER},
        {hat(SDL_HAT_CENTERED), PAGE_OTHER},
        {hat(SDL_HAT_UP), PAGE_UP},
        {hat(SDL_HAT_DOWN), PAGE_DOWN},
        {hat(SDL_HAT_UP, 1), PAGE_OTHER},  // a second hat does nothing
        {button(SDL_JOYBUTTONDOWN, PAD_A), PAGE_CONFIRM},
        {button(SDL_JOYBUTTONUP, PAD_A), PAGE_OTHER},
        {button(SDL_JOYBUTTONDOWN, PAD_START), PAGE_CONFIRM},
        {button(SDL_JOYBUTTONDOWN, PAD_B), PAGE_BACK},
        {button(SDL_JOYBUTTONDOWN, PAD_Y), PAGE_OTHER},
        {button(SDL_JOYBUTTONDOWN, PAD_BACK), PAGE_OTHER},
        // The keyboard's keys go on as before, between the pad's.
        {key(SDLK_DOWN), PAGE_DOWN},
        {key(SDLK_RETURN), PAGE_RETURN},
        {key(SDLK_SPACE), PAGE_SPACE},
        {key(SDLK_ESCAPE), PAGE_ESCAPE},
    };
    PageKeys reader;
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(reader.read(steps[i].event), steps[i].key) << "step " << i;
}

TEST(PadInPlay, ATapBetweenFramesCountsAsItsKey) {
    struct Case {
        SDL_Event event;
        std::vector<int> keys;
    };
    const std::vector<Case> cases = {
        {button(SDL_JOYBUTTONDOWN, PAD_A), {SDLK_SPACE}},
        {button(SDL_JOYBUTTONDOWN, PAD_START), {SDLK_ESCAPE}},
        {button(SDL_JOYBUTTONDOWN, PAD_BACK), {SDLK_p}},
        {button(SDL_JOYBUTTONDOWN, PAD_Y), {SDLK_F1}},
        {button(SDL_JOYBUTTONDOWN, PAD_B), {}},
        {button(SDL_JOYBUTTONUP, PAD_A), {}},
        {hat(SDL_HAT_RIGHTDOWN), {SDLK_RIGHT, SDLK_DOWN}},
        {hat(SDL_HAT_UP), {SDLK_UP}},
        {hat(SDL_HAT_CENTERED), {}},
        {hat(SDL_HAT_LEFT, 1), {}},
        {axis(0, 32767), {}},  // the stick is read held, at every frame
        {key(SDLK_SPACE), {}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(pad_tap_keys(cases[i].event), cases[i].keys) << "case " << i;

    // Through the frame loop's tap counter: A tapped between two frames
    // strikes once in the next.
    KeyTaps taps;
    for (int sym : pad_tap_keys(button(SDL_JOYBUTTONDOWN, PAD_A))) taps.press(sym);
    PadState idle;
    idle.present = true;
    EXPECT_EQ(frame_requests(taps.sample(add_pad(FrameKeys(), idle))).phase, 1);
    EXPECT_EQ(frame_requests(taps.sample(add_pad(FrameKeys(), idle))).phase, 0);
}

TEST(PadOnPages, TheStickAndTheDpadAreReadApart) {
    // The stick held down does not swallow a D-pad push down, and back.
    PageKeys reader;
    EXPECT_EQ(reader.read(axis(1, 30000)), PAGE_DOWN);
    EXPECT_EQ(reader.read(hat(SDL_HAT_DOWN)), PAGE_DOWN);
    EXPECT_EQ(reader.read(axis(1, 31000)), PAGE_OTHER);
}

TEST(PadOnPages, AStickOrDpadHeldAsThePageOpensMovesNothingUntilPushedAgain) {
    PadState walking_north;
    walking_north.present = true;
    walking_north.y = -30000;
    walking_north.hat = SDL_HAT_DOWN;
    PageKeys reader(walking_north);
    EXPECT_EQ(reader.read(axis(1, -29000)), PAGE_OTHER);  // the shaking stick
    EXPECT_EQ(reader.read(axis(0, 3000)), PAGE_OTHER);
    EXPECT_EQ(reader.read(hat(SDL_HAT_LEFTDOWN)), PAGE_OTHER);
    EXPECT_EQ(reader.read(axis(1, 0)), PAGE_OTHER);  // back in the middle
    EXPECT_EQ(reader.read(axis(1, -29000)), PAGE_UP);
    EXPECT_EQ(reader.read(hat(SDL_HAT_CENTERED)), PAGE_OTHER);
    EXPECT_EQ(reader.read(hat(SDL_HAT_DOWN)), PAGE_DOWN);

    // The stick's other axis is remembered too: x held east, then y pushed
    // a little up leans north-east, which is up.
    PadState east;
    east.present = true;
    east.x = 30000;
    PageKeys from_east(east);
    EXPECT_EQ(from_east.read(axis(1, -30000)), PAGE_UP);

    // No pad, or a pad at rest: the first push counts.
    PageKeys no_pad{PadState()};
    EXPECT_EQ(no_pad.read(axis(1, 30000)), PAGE_DOWN);
}

TEST(PadControls, EveryMappedButtonIsListedForThePlayer) {
    const std::string text = "\n" + pad_controls_text();
    for (const char* name : {"D-pad or left stick: ", "A: ", "Start: ", "Back: ", "Y: ", "B: "})
        EXPECT_NE(text.find(std::string("\n") + name), std::string::npos)
            << name << " missing from:\n"
            << text;
    EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\n')), pad_control_count + 1);
}

std::string read_source(const char* name) {
    std::ifstream in(std::string(SOURCE_DIR "/") + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The manual's way of writing a text: every hyphen a "\-".
std::string roff(const char* text) {
    std::string out;
    for (const char* c = text; *c; ++c) out += *c == '-' ? std::string("\\-") : std::string(1, *c);
    return out;
}

TEST(PadControls, TheReadmeAndTheManualShowTheSameMapping) {
    const std::string readme = read_source("README.md");
    const std::string manual = read_source("dist/quendrik.6");
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(manual.empty());
    for (int i = 0; i < pad_control_count; ++i) {
        const PadControl& c = pad_controls[i];
        const std::string row = std::string("| ") + c.control + " | " + c.action + " |";
        EXPECT_NE(readme.find(row), std::string::npos) << "README.md lacks the row " << row;
        const std::string entry = ".TP\n.B " + roff(c.control) + "\n" + roff(c.action) + "\n";
        EXPECT_NE(manual.find(entry), std::string::npos) << "dist/quendrik.6 lacks\n" << entry;
    }
}

}  // namespace
