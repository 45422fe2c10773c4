// The one loop of every page: one event a pass and 40 ms after it, F11 and
// Alt+Enter, Escape and a closed window, and a key held as the page opens
// doing nothing until it is pressed again. Then the pages on it: the scroll
// reader opened with an arrow held, the death page with Space held, the menu
// with Escape held, and F11 on the options page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_fixture.h"
#include "help.h"
#include "keys.h"
#include "menu.h"
#include "options_page.h"
#include "page_loop.h"
#include "palette.h"
#include "scroll.h"
#include "tiles.h"

namespace {

SDL_Event press(SDLKey sym, int mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = static_cast<SDLMod>(mod);
    return e;
}

SDL_Event release(SDLKey sym) {
    SDL_Event e = press(sym);
    e.type = SDL_KEYUP;
    e.key.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    return e;
}

SDL_Event quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// What the frame loop saw held at its last sample.
HeldKeys held_in_play(const std::vector<SDLKey>& keys) {
    std::vector<Uint8> state(SDLK_LAST, 0);
    for (SDLKey k : keys) state[k] = 1;
    HeldKeys h;
    h.sample(state.data(), static_cast<int>(state.size()));
    return h;
}

TEST(HeldKeys, ASampleSaysItWholeAndEventsKeepItCurrent) {
    std::vector<Uint8> state(SDLK_LAST, 0);
    state[SDLK_UP] = 1;
    state[SDLK_SPACE] = 2;  // only an entry of exactly 1 is held
    HeldKeys h;
    h.take(press(SDLK_a));
    h.sample(state.data(), static_cast<int>(state.size()));
    EXPECT_TRUE(h.held(SDLK_UP));
    EXPECT_FALSE(h.held(SDLK_SPACE));
    EXPECT_FALSE(h.held(SDLK_a)) << "the sample replaces what the events said";

    h.take(press(SDLK_RETURN));
    h.take(release(SDLK_UP));
    h.take(quit());
    EXPECT_TRUE(h.held(SDLK_RETURN));
    EXPECT_FALSE(h.held(SDLK_UP));

    // A short array holds nothing beyond its end; symbols out of range are
    // never held.
    h.sample(state.data(), SDLK_UP);
    EXPECT_FALSE(h.held(SDLK_UP));
    EXPECT_FALSE(h.held(-1));
    EXPECT_FALSE(h.held(SDLK_LAST));
    h.sample(nullptr, 0);
    EXPECT_FALSE(h.held(SDLK_RETURN));
}

TEST(PageKeysFromTheKeyboard, AKeyHeldAsThePageOpensCountsOnlyWhenPressedAgain) {
    PageKeys keys(PadState(), held_in_play({SDLK_DOWN, SDLK_SPACE}));
    EXPECT_EQ(keys.read(press(SDLK_DOWN)), PAGE_OTHER);  // its key repeat
    EXPECT_EQ(keys.read(press(SDLK_SPACE)), PAGE_OTHER);
    EXPECT_EQ(keys.read(press(SDLK_UP)), PAGE_UP);  // another key counts at once
    EXPECT_EQ(keys.read(release(SDLK_DOWN)), PAGE_OTHER);
    EXPECT_EQ(keys.read(press(SDLK_DOWN)), PAGE_DOWN);
    EXPECT_EQ(keys.read(press(SDLK_DOWN)), PAGE_DOWN);  // held on the page: it repeats
    EXPECT_EQ(keys.read(press(SDLK_SPACE)), PAGE_OTHER) << "Space was not let go";
    EXPECT_EQ(keys.read(quit()), PAGE_QUIT);
}

struct LoopCase {
    const char* what;
    std::vector<SDLKey> held;  // at the last frame before the page
    std::vector<SDL_Event> events;
    PageLoop::Escape escape;
    std::vector<PageKey> seen;  // the keys the page's handler got, PAGE_OTHER left out
    PageEnd end;
    int waits;
};

TEST(PageLoop, OneEventAPassTheLoopsOwnKeysAndKeysHeldAtTheStart) {
    const PageLoop::Escape leaves = PageLoop::Escape::leaves;
    const std::vector<LoopCase> cases = {
        {"Return closes the page after its pass's wait",
         {},
         {press(SDLK_a), release(SDLK_a), press(SDLK_RETURN)},
         leaves,
         {PAGE_RETURN},
         PageEnd::go_on,
         3},
        {"an arrow held walking onto a scroll: its repeat does nothing until let go",
         {SDLK_DOWN, SDLK_RIGHT},
         {press(SDLK_DOWN), press(SDLK_DOWN), release(SDLK_DOWN), press(SDLK_DOWN),
          press(SDLK_RETURN)},
         leaves,
         {PAGE_DOWN, PAGE_RETURN},
         PageEnd::go_on,
         5},
        {"Space held at the death",
         {SDLK_SPACE},
         {press(SDLK_SPACE), press(SDLK_SPACE), release(SDLK_SPACE), press(SDLK_SPACE)},
         leaves,
         {PAGE_SPACE},
         PageEnd::go_on,
         4},
        {"Escape leaves the game at once, without a wait",
         {},
         {press(SDLK_DOWN), press(SDLK_ESCAPE)},
         leaves,
         {PAGE_DOWN},
         PageEnd::leave,
         1},
        {"Escape held as the menu opens from play does not leave",
         {SDLK_ESCAPE},
         {press(SDLK_ESCAPE), release(SDLK_ESCAPE), press(SDLK_RETURN)},
         leaves,
         {PAGE_RETURN},
         PageEnd::go_on,
         3},
        {"on a page whose Escape goes back, the page gets it",
         {},
         {press(SDLK_ESCAPE), press(SDLK_RETURN)},
         PageLoop::Escape::goes_back,
         {PAGE_ESCAPE, PAGE_RETURN},
         PageEnd::go_on,
         2},
        {"a closed window leaves at once, whatever Escape does there",
         {SDLK_RETURN},
         {quit()},
         PageLoop::Escape::goes_back,
         {},
         PageEnd::leave,
         0},
        {"F11 and Alt+Enter switch the display, and the page hears of it",
         {},
         {press(SDLK_F11), press(SDLK_RETURN, KMOD_LALT), press(SDLK_SPACE)},
         leaves,
         {PAGE_DISPLAY, PAGE_DISPLAY, PAGE_SPACE},
         PageEnd::go_on,
         3},
    };
    for (const LoopCase& c : cases) {
        TestDisplay d;
        for (const SDL_Event& e : c.events) d.in.events.push_back(e);
        HeldKeys held = held_in_play(c.held);
        std::vector<PageKey> seen;
        const PageEnd end = PageLoop(d.screen(), &held)
                                .run(
                                    [&](PageKey k, const SDL_Event&) {
                                        if (k != PAGE_OTHER) seen.push_back(k);
                                        return k == PAGE_RETURN || k == PAGE_SPACE ? PageStep::close
                                                                                   : PageStep::stay;
                                    },
                                    c.escape);
        EXPECT_EQ(seen, c.seen) << c.what;
        EXPECT_EQ(end, c.end) << c.what;
        EXPECT_EQ(d.in.delays, c.waits) << c.what;
        EXPECT_EQ(d.in.now, static_cast<Uint32>(40 * c.waits)) << c.what;
        EXPECT_TRUE(d.in.events.empty()) << c.what;
    }
}

TEST(PageLoop, F11SwitchesTheWindowAndAHeldF11DoesNot) {
    TestDisplay d;
    HeldKeys held = held_in_play({SDLK_F11});
    auto close_on_space = [](PageKey k, const SDL_Event&) {
        return k == PAGE_SPACE ? PageStep::close : PageStep::stay;
    };
    d.in.events.push_back(press(SDLK_F11));
    d.in.events.push_back(press(SDLK_SPACE));
    PageLoop(d.screen(), &held).run(close_on_space);
    EXPECT_FALSE(d.screen().get_display_choice().fullscreen) << "F11 was held as the page opened";

    d.in.events.push_back(release(SDLK_F11));
    d.in.events.push_back(press(SDLK_F11));
    d.in.events.push_back(press(SDLK_SPACE));
    PageLoop(d.screen(), &held).run(close_on_space);
    EXPECT_TRUE(d.screen().get_display_choice().fullscreen);
}

TEST(PageLoop, ReleasesAreKeptForTheNextPageAndPressesAreThePagesOwn) {
    TestDisplay d;
    HeldKeys held = held_in_play({SDLK_DOWN, SDLK_SPACE});
    for (const SDL_Event& e : {release(SDLK_DOWN), press(SDLK_a), press(SDLK_SPACE),
                               release(SDLK_SPACE), press(SDLK_SPACE)})
        d.in.events.push_back(e);
    PageLoop(d.screen(), &held).run([](PageKey k, const SDL_Event&) {
        return k == PAGE_SPACE ? PageStep::close : PageStep::stay;
    });
    EXPECT_FALSE(held.held(SDLK_DOWN));
    EXPECT_FALSE(held.held(SDLK_SPACE));
    // The story closes on Space and the help page opens at once: its Space
    // counts without a release between them.
    EXPECT_FALSE(held.held(SDLK_a));

    // Without anyone keeping the keys, nothing is held.
    d.in.events.push_back(press(SDLK_SPACE));
    int passes = 0;
    PageLoop(d.screen(), nullptr).run([&](PageKey k, const SDL_Event&) {
        ++passes;
        return k == PAGE_SPACE ? PageStep::close : PageStep::stay;
    });
    EXPECT_EQ(passes, 1);
}

// Line n of the scroll reader (1 to 12) in blocks of 10 lit pixels.
int blocks_on_line(TestDisplay& d, int n) {
    return count_color(d.surface(), 0, 30 * n + 1, 640, 1, palette::yellow) / 10;
}

TEST(PagesOnTheLoop, TheScrollReaderOpenedWithDownHeldStartsAtItsFirstLine) {
    TestDisplay d;
    std::string saying;
    for (int i = 0; i < 13; ++i) saying += std::string(i + 1, 'x') + std::string(59 - i, ' ');
    write_file("data/druxism.txt", "header\n" + saying + "\n#####\n");
    HeldKeys held = held_in_play({SDLK_DOWN});
    Scroll walked_onto(d.screen(), nullptr, &held);
    walked_onto.load_data();
    std::vector<int> first_line;
    d.in.on_poll = [&](int) { first_line.push_back(blocks_on_line(d, 1)); };
    d.in.key(SDLK_DOWN).key(SDLK_DOWN).release(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_RETURN);
    EXPECT_EQ(walked_onto.display(), PageEnd::go_on);
    EXPECT_EQ(first_line, (std::vector<int>{1, 1, 1, 1, 2}));
}

TEST(PagesOnTheLoop, TheDeathPageWithSpaceHeldWaitsForANewPress) {
    TestDisplay d;
    Tiles tiles;
    HeldKeys held = held_in_play({SDLK_SPACE, SDLK_LEFT});
    Help help(d.screen(), nullptr, tiles, &held);
    d.in.key(SDLK_SPACE).key(SDLK_SPACE).release(SDLK_SPACE).key(SDLK_SPACE);
    EXPECT_EQ(help.dead(), PageEnd::go_on);
    EXPECT_EQ(d.in.polls, 4);
}

TEST(PagesOnTheLoop, TheMenuFromPlayWithEscapeHeldDoesNotLeave) {
    TestDisplay d;
    HeldKeys held = held_in_play({SDLK_ESCAPE});
    Menu menu(d.screen(), nullptr, &held);
    d.in.key(SDLK_ESCAPE).key(SDLK_ESCAPE).key(SDLK_RETURN);
    EXPECT_EQ(menu.run(Menu::RESUME), Menu::RESUME);
    // Let go and pressed again, on the next menu.
    d.in.release(SDLK_ESCAPE).key(SDLK_ESCAPE);
    EXPECT_EQ(menu.run(Menu::RESUME), Menu::LEAVE);
}

TEST(PagesOnTheLoop, F11OnTheOptionsPageSwitchesTheWindowShowsItAndKeepsNothing) {
    TestDisplay d;
    OptionsPage page(d.screen(), nullptr);
    Settings live;
    int applied = 0;
    d.in.key(SDLK_F11).key(SDLK_ESCAPE);
    EXPECT_EQ(page.run(&live, [&](const Settings&, SettingKey) { ++applied; }), PageEnd::go_on);
    EXPECT_TRUE(d.screen().get_display_choice().fullscreen);
    EXPECT_TRUE(live.fullscreen) << "the page's fullscreen row follows the window";
    EXPECT_EQ(applied, 0) << "like F11 in play, it is not kept in the settings file";

    // The row switches from what the window is now: Enter on it goes back
    // to a window, and that change is kept.
    d.in.key(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_DOWN);
    d.in.events.push_back(press(SDLK_RETURN, KMOD_RALT));
    d.in.key(SDLK_RETURN).key(SDLK_ESCAPE);
    std::vector<Settings> kept;
    page.run(&live, [&](const Settings& s, SettingKey k) {
        EXPECT_EQ(k, SettingKey::fullscreen);
        kept.push_back(s);
        DisplayChoice c = d.screen().get_display_choice();  // as the game does
        c.fullscreen = s.fullscreen;
        d.screen().set_display_choice(c);
    });
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].fullscreen) << "Alt+Enter went to a window, Enter back to fullscreen";
    EXPECT_TRUE(d.screen().get_display_choice().fullscreen);
}

}  // namespace
