// Key rules of the frame loop and the modal pages, and the input-and-clock
// layer that the game reads them through.
#include <gtest/gtest.h>

#include <vector>

#include "directions.h"
#include "frame.h"
#include "input.h"
#include "keys.h"
#include "misc.h"

namespace {

// Stands in for SDL's key state array: one byte per key symbol, indexed by the symbol itself and 0
// at the start, so a test can hold keys down without a window or a real keyboard.
struct Keyboard {
    std::vector<Uint8> state = std::vector<Uint8>(SDLK_LAST, 0);
    // Returns the keyboard itself so that calls can be chained. The value can be chosen because an
    // entry other than 1 does not count as held, and one test writes such entries.
    Keyboard& hold(SDLKey k, Uint8 value = 1) {
        state[k] = value;
        return *this;
    }
    // Passes the array's length along with its data, since sample_frame_keys has to know where the
    // array ends. The modifiers are a separate argument and do not follow from Alt or Shift
    // entries in the array.
    FrameKeys sample(SDLMod mod = KMOD_NONE) const {
        return sample_frame_keys(state.data(), static_cast<int>(state.size()), mod);
    }
};

// The keys held together and the direction they must give: eighths of a turn clockwise from 0 for
// north, so 2 is east and 7 is north-west, or -1 for no direction.
struct DirectionCase {
    std::vector<SDLKey> held;
    int direction;
};

TEST(FrameKeys, ArrowKeysGiveTheDirectionOfTheFirstMatchingRule) {
    const std::vector<DirectionCase> cases = {
        {{}, -1},
        {{SDLK_UP}, 0},
        {{SDLK_UP, SDLK_RIGHT}, 1},
        {{SDLK_RIGHT}, 2},
        {{SDLK_DOWN, SDLK_RIGHT}, 3},
        {{SDLK_DOWN}, 4},
        {{SDLK_DOWN, SDLK_LEFT}, 5},
        {{SDLK_LEFT}, 6},
        {{SDLK_UP, SDLK_LEFT}, 7},
        // More than two: the pairs are tried first, in the order NE, SE, SW, NW.
        {{SDLK_UP, SDLK_DOWN, SDLK_RIGHT}, 1},
        {{SDLK_UP, SDLK_DOWN, SDLK_LEFT}, 5},
        {{SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT}, 1},
        {{SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT}, 3},
        // Opposite keys: the singles are tried N, E, S, W.
        {{SDLK_LEFT, SDLK_RIGHT}, 2},
        {{SDLK_UP, SDLK_DOWN}, 0},
        // Other keys do not steer.
        {{SDLK_a, SDLK_SPACE}, -1},
    };
    // Each case needs a new Keyboard, because hold() sets keys and nothing here releases them. The
    // second check shows that frame_requests hands on the same direction while no modifier is
    // down.
    for (const auto& c : cases) {
        Keyboard kb;
        for (SDLKey k : c.held) kb.hold(k);
        EXPECT_EQ(arrow_direction(kb.sample()), c.direction) << "keys held: " << c.held.size();
        EXPECT_EQ(frame_requests(kb.sample()).direction, c.direction);
    }
}

TEST(FrameKeys, AKeyIsHeldOnlyWhenItsEntryIsExactlyOne) {
    Keyboard kb;
    // Both 2 and 255 are nonzero, so a plain truth test on the entry would take these keys as
    // held. The comparison has to be with 1.
    kb.hold(SDLK_UP, 2).hold(SDLK_SPACE, 255);
    FrameKeys k = kb.sample();
    EXPECT_FALSE(k.up);
    EXPECT_FALSE(k.space);
    EXPECT_EQ(arrow_direction(k), DIR_NONE);
}

TEST(FrameKeys, KeysBeyondAShortStateArrayAreNotHeld) {
    // The parentheses matter: they make 33 entries of 1, while braces would make a list of two
    // numbers. Space is symbol 32 and so the last entry, Tab at 9 lies well inside, and the arrows
    // and F1 have symbols above 255.
    std::vector<Uint8> keys(SDLK_SPACE + 1, 1);  // ends before the arrows
    FrameKeys k = sample_frame_keys(keys.data(), static_cast<int>(keys.size()), KMOD_NONE);
    EXPECT_TRUE(k.space);
    EXPECT_TRUE(k.tab);
    EXPECT_FALSE(k.up);
    EXPECT_FALSE(k.f1);
    // With a length of 0 every key lies beyond the end, so the null pointer must not be read. The
    // length has to be checked before the entry is looked up.
    FrameKeys none = sample_frame_keys(nullptr, 0, KMOD_NONE);
    EXPECT_EQ(arrow_direction(none), DIR_NONE);
}

struct AltCase {
    // An int, because joining two SDLMod values with | gives an int. It is cast back where the
    // keyboard is sampled.
    int mod;
    bool tab;
    bool iconify;
};

// The modifier state is compared as a whole, not tested for an Alt bit. Left Alt with Num Lock on
// therefore does not iconify, and neither do both Alt keys together.
TEST(FrameKeys, AltTabNeedsExactlyOneAltKeyAndNothingElse) {
    const std::vector<AltCase> cases = {
        {KMOD_LALT, true, true},
        {KMOD_RALT, true, true},
        {KMOD_LALT, false, false},
        {KMOD_NONE, true, false},
        {KMOD_LALT | KMOD_RALT, true, false},
        {KMOD_LALT | KMOD_NUM, true, false},  // Num Lock on
        {KMOD_RALT | KMOD_CAPS, true, false},
        {KMOD_LALT | KMOD_LSHIFT, true, false},
        {KMOD_LCTRL, true, false},
    };
    for (const auto& c : cases) {
        Keyboard kb;
        if (c.tab) kb.hold(SDLK_TAB);
        // Up is held in every case so that the direction has something to lose: it must come out
        // as DIR_N when the frame does not iconify and as DIR_NONE when it does.
        kb.hold(SDLK_UP);
        FrameRequests r = frame_requests(kb.sample(static_cast<SDLMod>(c.mod)));
        EXPECT_EQ(r.iconify, c.iconify) << "mod " << c.mod;
        // Alt and Tab take the frame's direction away.
        EXPECT_EQ(r.direction, c.iconify ? DIR_NONE : DIR_N) << "mod " << c.mod;
    }
}

TEST(FrameKeys, RequestsForAttackPauseHelpAndMenu) {
    FrameRequests none = frame_requests(Keyboard().sample());
    EXPECT_EQ(none.phase, 0);
    EXPECT_FALSE(none.toggle_pause || none.help || none.menu || none.iconify);

    Keyboard kb;
    // All the requests are made in one frame to show that they do not shut each other out. Alt and
    // Tab take away the direction, but attack, pause, help and menu still come through beside
    // iconify.
    kb.hold(SDLK_SPACE).hold(SDLK_p).hold(SDLK_F1).hold(SDLK_ESCAPE).hold(SDLK_TAB);
    FrameRequests all = frame_requests(kb.sample(KMOD_LALT));
    EXPECT_EQ(all.phase, 1);
    EXPECT_TRUE(all.toggle_pause);
    EXPECT_TRUE(all.help);
    EXPECT_TRUE(all.menu);
    EXPECT_TRUE(all.iconify);
}

// Builds a key press as SDL would queue it. The event is zeroed first, so its modifier field reads
// KMOD_NONE until key_with_mod fills it in.
SDL_Event key_press(SDLKey sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    return e;
}

TEST(PageKeys, KeyPressesAreRecognisedByTheirNames) {
    struct Case {
        SDLKey sym;
        PageKey key;
    };
    // The Enter key of the number pad is not PAGE_RETURN: pressed alone it is dropped like any
    // letter. With Alt it does count, as the display switch tested further down.
    const std::vector<Case> cases = {
        {SDLK_SPACE, PAGE_SPACE}, {SDLK_RETURN, PAGE_RETURN}, {SDLK_UP, PAGE_UP},
        {SDLK_DOWN, PAGE_DOWN},   {SDLK_ESCAPE, PAGE_ESCAPE}, {SDLK_KP_ENTER, PAGE_OTHER},
        {SDLK_a, PAGE_OTHER},     {SDLK_LEFT, PAGE_LEFT},     {SDLK_RIGHT, PAGE_RIGHT},
        {SDLK_F1, PAGE_OTHER},
    };
    for (const auto& c : cases) EXPECT_EQ(page_key(key_press(c.sym)), c.key) << c.sym;
}

TEST(PageKeys, ReleasesAndOtherEventsAreDroppedAndQuitIsSeen) {
    SDL_Event up = key_press(SDLK_SPACE);
    // Only the type is changed and the key's state still says pressed, so page_key has to tell a
    // release by the event type.
    up.type = SDL_KEYUP;
    EXPECT_EQ(page_key(up), PAGE_OTHER);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    EXPECT_EQ(page_key(motion), PAGE_OTHER);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(page_key(quit), PAGE_QUIT);
    // A missing name is accepted and gives PAGE_OTHER, so a caller need not test for null first.
    EXPECT_EQ(page_key_name(nullptr), PAGE_OTHER);
    EXPECT_EQ(page_key_name("Space"), PAGE_OTHER);  // names compare exactly
}

// The modifiers travel inside the event, so the result depends on what was down when the key was
// pressed and not on the keyboard at the time of the check.
SDL_Event key_with_mod(SDLKey sym, int mod) {
    SDL_Event e = key_press(sym);
    e.key.keysym.mod = static_cast<SDLMod>(mod);
    return e;
}

// Unlike Alt and Tab, this rule looks for an Alt bit and lets other modifiers through, so Right
// Alt with Num Lock on still switches. F11 needs no modifier and is not hindered by one.
TEST(PageKeys, F11AndAltEnterSwitchTheDisplayAndAreNoReturn) {
    struct Case {
        SDL_Event event;
        bool toggle;
    };
    SDL_Event released = key_press(SDLK_F11);
    released.type = SDL_KEYUP;
    const std::vector<Case> cases = {
        {key_press(SDLK_F11), true},
        {key_with_mod(SDLK_F11, KMOD_LSHIFT | KMOD_NUM), true},
        {key_with_mod(SDLK_RETURN, KMOD_LALT), true},
        {key_with_mod(SDLK_RETURN, KMOD_RALT | KMOD_NUM), true},
        {key_with_mod(SDLK_KP_ENTER, KMOD_LALT), true},
        {key_press(SDLK_RETURN), false},
        {key_with_mod(SDLK_RETURN, KMOD_LCTRL), false},
        {key_with_mod(SDLK_TAB, KMOD_LALT), false},
        {key_press(SDLK_F10), false},
        {released, false},
    };
    // Both functions must agree on every case. Were page_key to miss Alt and Enter, the same press
    // could reach a page as PAGE_RETURN and confirm something there. For the other cases this only
    // says that the key is not PAGE_DISPLAY.
    for (const Case& c : cases) {
        const int sym = c.event.key.keysym.sym, mod = c.event.key.keysym.mod;
        EXPECT_EQ(is_display_toggle(c.event), c.toggle) << sym << " mod " << mod;
        EXPECT_EQ(page_key(c.event) == PAGE_DISPLAY, c.toggle) << sym << " mod " << mod;
    }
    // Alt and Enter held in play are no Alt and Tab.
    FrameKeys k;
    k.mod = KMOD_LALT;
    EXPECT_FALSE(is_alt_tab(k));
}

TEST(FocusEvents, LosingTheFocusOrBeingMinimisedCounts) {
    struct Case {
        Uint8 gain, state;
        bool lost;
    };
    // The state is a set of bits naming what changed, and gain says which way. A loss counts if
    // the input focus or the active bit is among them, even with the mouse bit set too, but the
    // mouse bit alone does not count.
    const std::vector<Case> cases = {
        {0, SDL_APPINPUTFOCUS, true},
        {0, SDL_APPACTIVE, true},
        {0, SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS, true},
        {0, SDL_APPMOUSEFOCUS, false},  // the pointer left the window
        {1, SDL_APPINPUTFOCUS, false},
        {1, SDL_APPACTIVE, false},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_ACTIVEEVENT;
        e.active.gain = c.gain;
        e.active.state = c.state;
        // The casts print the two bytes as numbers, since a stream would write a Uint8 as a
        // character.
        EXPECT_EQ(is_focus_loss(e), c.lost) << int(c.gain) << " " << int(c.state);
    }
    EXPECT_FALSE(is_focus_loss(key_press(SDLK_p)));
}

// One frame's worth of KeyTaps: the presses taken from the queue since the
// last sample, then the keys held at this one.
struct TapFrame {
    std::vector<int> presses;
    std::vector<int> held;
    std::vector<int> seen;  // held in the sample the frame loop gets
};

// Lists the held keys in a fixed order: up, down, left, right, then the others. The expected lists
// are compared element by element, so they must follow it: down with left is {D, L}, never {L, D}.
// The modifiers are not listed.
std::vector<int> frame_keys_of(const FrameKeys& k) {
    std::vector<int> out;
    if (k.up) out.push_back(SDLK_UP);
    if (k.down) out.push_back(SDLK_DOWN);
    if (k.left) out.push_back(SDLK_LEFT);
    if (k.right) out.push_back(SDLK_RIGHT);
    if (k.space) out.push_back(SDLK_SPACE);
    if (k.p) out.push_back(SDLK_p);
    if (k.tab) out.push_back(SDLK_TAB);
    if (k.f1) out.push_back(SDLK_F1);
    if (k.escape) out.push_back(SDLK_ESCAPE);
    return out;
}

// A press counts as a tap unless the key was already held at the previous sample, when it is key
// repeat. In the key repeat case the third frame has a press of Right but no hold, and gives
// nothing because frame two held it. With a tap in each of two frames, frame one saw Right but did
// not hold it, so the second press counts again.
TEST(KeyTaps, ATapBetweenTwoFramesCountsOnceAndAHeldKeyAsHeld) {
    struct Case {
        const char* name;
        std::vector<TapFrame> frames;
    };
    const int R = SDLK_RIGHT, S = SDLK_SPACE, P = SDLK_p;
    const std::vector<Case> cases = {
        {"a tap between two frames", {{{R}, {}, {R}}, {{}, {}, {}}}},
        {"two taps of one key between two frames: once", {{{R, R}, {}, {R}}, {{}, {}, {}}}},
        {"a press still held at the sample: once", {{{R}, {R}, {R}}, {{}, {}, {}}}},
        {"a held key with key repeat acts as held, no more",
         {{{R}, {R}, {R}}, {{R, R}, {R}, {R}}, {{R}, {}, {}}, {{}, {}, {}}}},
        {"taps of several keys", {{{R, S}, {}, {R, S}}, {{P}, {}, {P}}}},
        {"a tap in each of two frames", {{{R}, {}, {R}}, {{R}, {}, {R}}}},
        {"keys the frame loop ignores", {{{SDLK_a, SDLK_F11, SDLK_RETURN}, {}, {}}}},
        {"held without a press (pressed before the game saw it)", {{{}, {R}, {R}}, {{}, {}, {}}}},
    };
    for (const Case& c : cases) {
        // One KeyTaps lives through all frames of a case, because the result depends on the frame
        // before, and a new one for each case keeps leftovers out of the next.
        KeyTaps taps;
        int n = 0;
        for (const TapFrame& f : c.frames) {
            // The presses must go in before the sample, which merges them with the held keys and
            // uses them up: the empty frame after a tap sees nothing.
            for (int sym : f.presses) taps.press(sym);
            std::vector<Uint8> state(SDLK_LAST, 0);
            for (int sym : f.held) state[sym] = 1;
            FrameKeys k = taps.sample(sample_frame_keys(state.data(), SDLK_LAST, KMOD_NONE));
            EXPECT_EQ(frame_keys_of(k), f.seen) << c.name << ", frame " << n;
            ++n;
        }
    }
}

// Two arrows of one tap, a frame falling between their presses or their
// releases: one diagonal, once. Keys held without presses, and single
// arrows, keep the rules above.
TEST(KeyTaps, TwoArrowsSplitByAFrameMakeOneDiagonal) {
    // As TapFrame, with the answer expected from completed_chord() after the sample. It is true
    // just in the frame where the second arrow joins one already reported alone.
    struct ChordFrame {
        std::vector<int> presses, held, seen;
        bool completed;  // the chord's first arrow came alone a frame early
    };
    struct Case {
        const char* name;
        std::vector<ChordFrame> frames;
    };
    const int U = SDLK_UP, D = SDLK_DOWN, R = SDLK_RIGHT, L = SDLK_LEFT;
    // Traced for the first split case: Up is pressed and reported alone, then Right is pressed
    // with both keys already up, and the second frame still gives Up and Right so that the
    // diagonal is not lost. When the releases are split, the arrow left over is held back for one
    // frame: Right is held in frames two and three but seen only in frame three. This applies to a
    // pair whose presses were just seen, so a pair held for longer turns into a single arrow at
    // once.
    const std::vector<Case> cases = {
        {"both pressed and let go between frames",
         {{{U, R}, {}, {U, R}, false}, {{}, {}, {}, false}}},
        {"both held at the sample", {{{U, R}, {U, R}, {U, R}, false}, {{}, {}, {}, false}}},
        {"the sample between the presses, the first let go before the next",
         {{{U}, {U}, {U}, false}, {{R}, {}, {U, R}, true}, {{}, {}, {}, false}}},
        {"the sample between the presses, both held at the next",
         {{{U}, {U}, {U}, false}, {{R}, {U, R}, {U, R}, true}, {{}, {}, {}, false}}},
        {"the sample between the releases: the last arrow gives nothing",
         {{{U, R}, {U, R}, {U, R}, false}, {{}, {R}, {}, false}, {{}, {}, {}, false}}},
        {"split at both ends",
         {{{D}, {D}, {D}, false}, {{L}, {D, L}, {D, L}, true}, {{}, {L}, {}, false}}},
        {"a last arrow still held after that is held",
         {{{U, R}, {U, R}, {U, R}, false}, {{}, {R}, {}, false}, {{}, {R}, {R}, false}}},
        // Single arrows keep their rules.
        {"one arrow, then the opposite one", {{{U}, {U}, {U}, false}, {{D}, {}, {D}, false}}},
        {"one arrow held, then another pressed: no chord",
         {{{}, {U}, {U}, false}, {{R}, {U, R}, {U, R}, false}}},
        {"an arrow held two frames before the other",
         {{{U}, {U}, {U}, false}, {{}, {U}, {U}, false}, {{R}, {U, R}, {U, R}, false}}},
        {"a pair held, then one let go: the other goes on",
         {{{}, {U, R}, {U, R}, false}, {{}, {U}, {U}, false}}},
        {"a chord held for two frames, then one let go",
         {{{U, R}, {U, R}, {U, R}, false}, {{}, {U, R}, {U, R}, false}, {{}, {U}, {U}, false}}},
    };
    // The same with WASD bound: W, S, A, D stand for Up, Down, Left, Right
    // (the frame's keys are named by the arrows they stand for).
    for (const bool wasd : {false, true}) {
        const Bindings bindings = wasd ? Bindings::wasd() : Bindings::classic();
        auto bound = [&](int sym) {
            if (!wasd) return sym;
            // The int{} conversions keep each branch an int, so that this return has the same type
            // as the one above. A lambda without a stated return type does not compile if they
            // differ.
            return sym == U   ? int{SDLK_w}
                   : sym == D ? int{SDLK_s}
                   : sym == L ? int{SDLK_a}
                              : int{SDLK_d};
        };
        for (const Case& c : cases) {
            KeyTaps taps;
            // The bindings are needed in two places: here, so that presses are understood, and in
            // sample_frame_keys below, so that held keys are. With different bindings a tap and a
            // hold of one key would count as different arrows.
            taps.set_bindings(bindings);
            int n = 0;
            for (const ChordFrame& f : c.frames) {
                for (int sym : f.presses) taps.press(bound(sym));
                std::vector<Uint8> state(SDLK_LAST, 0);
                for (int sym : f.held) state[bound(sym)] = 1;
                FrameKeys k =
                    taps.sample(sample_frame_keys(state.data(), SDLK_LAST, KMOD_NONE, bindings));
                const std::string where =
                    std::string(c.name) + (wasd ? " (WASD)" : "") + ", frame " + std::to_string(n);
                EXPECT_EQ(frame_keys_of(k), f.seen) << where;
                // Asked after sample(), since the answer belongs to the frame just sampled.
                EXPECT_EQ(taps.completed_chord(), f.completed) << where;
                ++n;
            }
        }
    }
}

// A scripted clock and keyboard in place of SDL.
class FakeInput : public Input {
  public:
    Uint32 now = 0;
    std::vector<Uint32> sleeps;
    std::time_t calendar = 0;
    // Moves the clock on instead of sleeping, so code that waits and then reads get_ticks() finds
    // the time passed while the test itself takes none. The list keeps the lengths asked for, in
    // order.
    void delay(Uint32 ms) override {
        sleeps.push_back(ms);
        now += ms;
    }
    Uint32 get_ticks() override { return now; }
    std::time_t get_time() override { return calendar; }
};

TEST(InputLayer, FramePacingAndTheClockGoThroughTheInputInUse) {
    FakeInput fake;
    set_input(&fake);
    set_frame_pacing(FramePacing::classic);
    EXPECT_EQ(&input(), &fake);
    // The gap is counted from one entry to the next, not from the end of the sleep. The entry at
    // 110 comes 100 after the one at 10 and needs no sleep, while the one at 120 comes only 10
    // later and sleeps the other 90.
    wait_frame();  // the first call never sleeps
    fake.now += 10;
    wait_frame();
    fake.now += 10;
    wait_frame();
    fake.now += 10;
    wait_frame();
    // Entered at 0, 10, 110, 120: the calls at 10 and 120 sleep to 100 and 210.
    EXPECT_EQ(fake.sleeps, (std::vector<Uint32>{90, 90}));
    set_frame_pacing(FramePacing::even);
    // The input in use is shared by the whole program and was set by address. It must be given up
    // before the fake goes out of scope, or later tests would call a destroyed object.
    set_input(nullptr);
    EXPECT_NE(&input(), &fake);
}

TEST(InputLayer, RandomSeedComesFromTheInputsCalendar) {
    FakeInput fake;
    set_input(&fake);
    fake.calendar = 12345;
    seed_random();
    int a = std::rand();
    fake.calendar = 12345;
    // The first std::rand() moved the generator on, so the same number comes again only if this
    // call really seeds it anew.
    seed_random();
    int b = std::rand();
    EXPECT_EQ(a, b);
    // Shows that the calendar time itself is the seed, with nothing mixed in: seeding by hand with
    // the same number gives the same first result.
    srand(12345);
    EXPECT_EQ(std::rand(), a);
    set_input(nullptr);
}

}  // namespace
