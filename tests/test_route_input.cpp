// The scripted player that records the golden sessions: keys held for whole
// frames, key presses only for the pages, its own clock, and an end instead
// of a hang when the game and the route part ways.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "failure_of.h"
#include "pad.h"
#include "route_input.h"

namespace {

bool load(RouteInput& r, const std::string& text, std::string* error) {
    std::istringstream in(text);
    return r.parse(in, "r.route", error);
}

// One frame of the frame loop as the game asks it: pump, keys, modifiers,
// the queue emptied, the pacing clock read. Returns the held keys.
std::vector<int> frame(RouteInput& r, SDLMod* mod = nullptr) {
    r.pump_events();
    int n = 0;
    const Uint8* keys = r.get_key_state(&n);
    SDLMod m = r.get_mod_state();
    if (mod) *mod = m;
    SDL_Event e;
    EXPECT_EQ(r.poll_event(&e), 0) << "the frame loop's queue stays empty";
    r.get_ticks();
    std::vector<int> held;
    for (int i = 0; i < n; ++i)
        if (keys[i]) held.push_back(i);
    return held;
}

// One pass of a page's loop: a poll, then 40 ms. Returns the key or -1.
int page_pass(RouteInput& r) {
    SDL_Event e{};
    int got = r.poll_event(&e);
    r.delay(40);
    return got ? static_cast<int>(e.key.keysym.sym) : -1;
}

TEST(RouteInput, HoldsKeysForFramesAndPressesForPages) {
    RouteInput r;
    std::string error;
    ASSERT_TRUE(load(r,
                     "# a remark\npress return   # the menu\nhold up right 2\nhold alt tab 1\n"
                     "wait 1\npress space\n",
                     &error))
        << error;
    EXPECT_EQ(page_pass(r), SDLK_RETURN);
    EXPECT_EQ(frame(r), (std::vector<int>{SDLK_UP, SDLK_RIGHT}));
    EXPECT_EQ(frame(r), (std::vector<int>{SDLK_UP, SDLK_RIGHT}));
    SDLMod mod = KMOD_NONE;
    EXPECT_EQ(frame(r, &mod), (std::vector<int>{SDLK_TAB, SDLK_LALT}));
    EXPECT_EQ(mod, KMOD_LALT);
    EXPECT_EQ(frame(r, &mod), std::vector<int>{});
    EXPECT_EQ(mod, KMOD_NONE);
    // The press waits through frames for the next page.
    EXPECT_EQ(frame(r), std::vector<int>{});
    EXPECT_EQ(page_pass(r), SDLK_SPACE);
}

TEST(RouteInput, ARouteThatNamesThePadHoldsAndPressesItsControls) {
    RouteInput r;
    std::string error;
    ASSERT_TRUE(load(r,
                     "press pad-a\nhold stick-up stick-right pad-a 1\nhold pad-left right 1\n"
                     "wait 1\npress pad-down\npress stick-up\npress return\n",
                     &error))
        << error;
    r.open_pad();  // the route is the pad: nothing to open
    SDL_Event e{};
    ASSERT_EQ(r.poll_event(&e), 1);
    EXPECT_EQ(e.type, SDL_JOYBUTTONDOWN);
    EXPECT_EQ(e.jbutton.button, PAD_A);

    EXPECT_EQ(frame(r), std::vector<int>{});
    PadState p = r.get_pad_state();
    EXPECT_TRUE(p.present);
    EXPECT_EQ(pad_direction(p), 1);
    EXPECT_TRUE(pad_button_held(p, PAD_A));

    EXPECT_EQ(frame(r), std::vector<int>{SDLK_RIGHT});  // keys and pad together
    p = r.get_pad_state();
    EXPECT_EQ(pad_direction(p), 6);
    EXPECT_FALSE(pad_button_held(p, PAD_A));

    EXPECT_EQ(frame(r), std::vector<int>{});
    p = r.get_pad_state();
    EXPECT_TRUE(p.present);  // a route with a pad has it all along
    EXPECT_EQ(pad_direction(p), -1);

    // A press of the D-pad or the stick pushes and springs back, so that a
    // page sees two pushes as two.
    ASSERT_EQ(r.poll_event(&e), 1);
    EXPECT_EQ(e.type, SDL_JOYHATMOTION);
    EXPECT_EQ(e.jhat.value, SDL_HAT_DOWN);
    ASSERT_EQ(r.poll_event(&e), 1);
    EXPECT_EQ(e.type, SDL_JOYHATMOTION);
    EXPECT_EQ(e.jhat.value, SDL_HAT_CENTERED);
    ASSERT_EQ(r.poll_event(&e), 1);
    EXPECT_EQ(e.type, SDL_JOYAXISMOTION);
    EXPECT_EQ(e.jaxis.axis, 1);
    EXPECT_EQ(e.jaxis.value, -32768);
    ASSERT_EQ(r.poll_event(&e), 1);
    EXPECT_EQ(e.type, SDL_JOYAXISMOTION) << "the stick springs back, not the D-pad";
    EXPECT_EQ(e.jaxis.axis, 1);
    EXPECT_EQ(e.jaxis.value, 0);
    EXPECT_EQ(page_pass(r), SDLK_RETURN);

    // A route that only holds the pad has it too.
    RouteInput held_only;
    ASSERT_TRUE(load(held_only, "hold pad-left 1\n", &error)) << error;
    frame(held_only);
    EXPECT_TRUE(held_only.get_pad_state().present);
    EXPECT_EQ(pad_direction(held_only.get_pad_state()), 6);

    // Without the pad in the route there is none.
    RouteInput keys_only;
    ASSERT_TRUE(load(keys_only, "hold up 1\n", &error)) << error;
    frame(keys_only);
    EXPECT_FALSE(keys_only.get_pad_state().present);
}

TEST(RouteInput, APageCutsAHoldOrAWaitShortAndAWaitOnAPageCountsItsPasses) {
    RouteInput r;
    std::string error;
    ASSERT_TRUE(load(r, "hold right 50\npress space\nwait 50\npress return\nwait 2\npress escape\n",
                     &error))
        << error;
    frame(r);
    frame(r);
    // An exit's page came up: the hold ends, and the page hears Right let go.
    SDL_Event e{};
    ASSERT_EQ(r.poll_event(&e), 1);
    EXPECT_EQ(e.type, SDL_KEYUP);
    EXPECT_EQ(e.key.keysym.sym, SDLK_RIGHT);
    r.delay(40);
    EXPECT_EQ(page_pass(r), -1);
    EXPECT_EQ(page_pass(r), SDLK_SPACE);
    frame(r);
    EXPECT_EQ(page_pass(r), -1);  // the wait ends with the page
    EXPECT_EQ(page_pass(r), SDLK_RETURN);
    EXPECT_EQ(page_pass(r), -1);  // wait 2 on a page: two passes
    EXPECT_EQ(page_pass(r), -1);
    EXPECT_EQ(page_pass(r), SDLK_ESCAPE);
}

TEST(RouteInput, ARouteReadAgainReplacesTheOneBefore) {
    RouteInput r;
    std::string error;
    ASSERT_TRUE(load(r, "press space\npress space\nhold pad-a 1\n", &error)) << error;
    ASSERT_TRUE(load(r, "press return\n", &error)) << error;
    EXPECT_EQ(page_pass(r), SDLK_RETURN);
    EXPECT_FALSE(r.get_pad_state().present) << "no pad in the new route";
}

TEST(RouteInput, TheClockRunsOnTheDelaysAlone) {
    RouteInput r;
    std::string error;
    ASSERT_TRUE(load(r, "wait 1\n", &error)) << error;
    EXPECT_EQ(r.get_ticks(), 0u);
    EXPECT_EQ(r.get_time(), RouteInput::start_time);
    r.delay(999);
    EXPECT_EQ(r.get_ticks(), 999u);
    EXPECT_EQ(r.get_time(), RouteInput::start_time);
    r.delay(1);
    EXPECT_EQ(r.get_time(), RouteInput::start_time + 1);
}

TEST(RouteInput, RuleLinesBeforeTheStepsNameTheSettingsPlayed) {
    RouteInput r;
    std::string error;
    ASSERT_TRUE(load(r,
                     "# a remark\nrule corner_assist off\nrule continue_after_death on\n"
                     "press return\n",
                     &error))
        << error;
    using Rules = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(r.rules(), (Rules{{"corner_assist", false}, {"continue_after_death", true}}));
    RouteInput plain;
    ASSERT_TRUE(load(plain, "press return\n", &error)) << error;
    EXPECT_TRUE(plain.rules().empty());
}

TEST(RouteInput, BadRoutesAreRefusedWithTheirLine) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"", "r.route:0: the route has no steps"},
        {"# only a remark\n", "r.route:1: the route has no steps"},
        {"jump 3\n", "r.route:1: unknown step \"jump\""},
        {"wait\n", "r.route:1: \"wait\" takes a number of frames"},
        {"wait 0\n", "r.route:1: \"wait\" takes a number of frames"},
        {"press\n", "r.route:1: \"press\" takes one key"},
        {"press up down\n", "r.route:1: \"press\" takes one key"},
        {"\npress home\n", "r.route:2: unknown key \"home\""},
        {"hold up\n", "r.route:1: \"hold\" takes keys and a number of frames"},
        {"hold up 3x\n", "r.route:1: \"hold\" takes keys and a number of frames"},
        {"hold jump 3\n", "r.route:1: unknown key \"jump\""},
        {"hold pad-z 3\n", "r.route:1: unknown key \"pad-z\""},
        {"rule corner_assist\nwait 1\n",
         "r.route:1: \"rule\" takes corner_assist or continue_after_death, and on or off"},
        {"rule lives 3\nwait 1\n",
         "r.route:1: \"rule\" takes corner_assist or continue_after_death, and on or off"},
        {"wait 1\nrule corner_assist off\n", "r.route:2: \"rule\" comes before the first step"},
    };
    for (const auto& c : cases) {
        RouteInput r;
        std::string error;
        EXPECT_FALSE(load(r, c.first, &error)) << c.first;
        EXPECT_EQ(error, c.second);
    }
    RouteInput r;
    std::string error;
    EXPECT_FALSE(r.load("absent.route", &error));
    EXPECT_EQ(error.rfind("absent.route: cannot read the route:", 0), 0u) << error;
}

TEST(RouteInput, AGameThatPartsWaysWithItsRouteEndsTheRun) {
    struct Case {
        const char* route;
        void (*game)(RouteInput&);
        const char* line;
    } cases[] = {
        {"hold up 1\n",
         [](RouteInput& r) {
             frame(r);
             frame(r);
         },
         "r.route:1: the route has ended, but the game goes on"},
        {"wait 1\npress space\n",
         [](RouteInput& r) {
             for (;;) frame(r);
         },
         "r.route:2: no page came to take the key press"},
        {"hold up 5\n",
         [](RouteInput& r) {
             for (;;) page_pass(r);
         },
         "r.route:1: a page waits for a key press, but the route holds keys"},
    };
    for (const Case& c : cases) {
        RouteInput r;
        std::string error;
        ASSERT_TRUE(load(r, c.route, &error)) << error;
        const FatalExit f = failure_of([&] { c.game(r); });
        EXPECT_EQ(f.message, c.line);
        EXPECT_EQ(f.status, route_status) << c.line;
    }
}

}  // namespace
