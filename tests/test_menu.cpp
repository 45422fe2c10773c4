// The menu page: pictures, buttons, the highlight pulse, keys and sound.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_fixture.h"
#include "menu.h"
#include "palette.h"
#include "sound.h"

namespace {

// The pictures are each one flat colour, and the four differ, so a single pixel read from the
// screen tells which picture was drawn there.
const SDL_Color normal_color = {0, 0, 255, 0};
const SDL_Color lit_color = {255, 0, 0, 0};
const SDL_Color title_color = {0, 255, 0, 0};
const SDL_Color hero_color = {255, 255, 255, 0};

// The order is that of the buttons from the top and of the numbers run() takes and returns: 0 new,
// 1 options, 2 quit, 3 resume.
const char* const names[4] = {"new", "options", "quit", "resume"};

// Normal button pictures are 100 by 40, highlighted ones 120 by 50, so the
// button rectangles show which of them they were measured on.
void write_menu_pictures() {
    for (int i = 0; i < 4; ++i) {
        std::string base = std::string("data/menu/menu_") + names[i];
        write_picture(base + "_1.gif", 100, 40, normal_color);
        write_picture(base + "_2.gif", 120, 50, lit_color);
    }
    write_picture("data/menu/title.gif", 200, 100, title_color);
    write_picture("data/menu/drux.gif", 64, 64, hero_color);
    write_wav("data/sounds/abibeat.mod");
}

// One sound manager per test program (only the first opens the device),
// with the click sample in its one slot.
Sound& test_sound() {
    // Built on the first call and never deleted, so the tests share one object and whatever music
    // state the test before left in it. The sample has to be written before load_sfx() reads it.
    static Sound* sound = [] {
        write_wav("data/sounds/samples/shot.wav");
        Sound* s = new Sound(1);
        s->load_sfx("data/sounds/samples/shot.wav");
        return s;
    }();
    return *sound;
}

// SetUp() writes the pictures again before each test, so a test may delete one without harm to
// those after it. map() gives a colour in the screen's own pixel format, the form in which pixel()
// results are compared.
class MenuTest : public ::testing::Test {
  protected:
    TestDisplay d;
    Uint16 map(SDL_Color c) { return SDL_MapRGB(d.surface()->format, c.r, c.g, c.b); }
    void SetUp() override { write_menu_pictures(); }
};

TEST(MenuPulse, AlphaRunsBetween155And245HoldingEachEnd) {
    // Direction 0 is falling. Ten steps of 10 lead from 255 to 155; the next step turns round
    // without moving, which is why 155 and later 245 appear twice in a row.
    int alpha = 255, dir = 0;
    std::vector<int> seen;
    for (int i = 0; i < 24; ++i) {
        Menu::next_alpha(&alpha, &dir);
        seen.push_back(alpha);
    }
    const std::vector<int> expected = {245, 235, 225, 215, 205, 195, 185, 175, 165, 155, 155, 165,
                                       175, 185, 195, 205, 215, 225, 235, 245, 245, 235, 225, 215};
    EXPECT_EQ(seen, expected);
}

TEST_F(MenuTest, DownDownEnterQuitsAndStopsTheSound) {
    Menu menu(d.screen(), &test_sound());
    // The keys are queued before run() is called, which then works through them: from button 0 two
    // Downs reach 2, Quit.
    d.in.key(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_RETURN);
    bool playing_on_page = false;
    // Each poll overwrites the flag, so it ends with the state at the last poll, while the page
    // was still up.
    d.in.on_poll = [&](int) { playing_on_page = Mix_PlayingMusic() != 0; };
    EXPECT_EQ(menu.run(0), Menu::QUIT);
    EXPECT_TRUE(playing_on_page);  // the menu music played on the page
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(test_sound().get_play_flag(), 0);
    EXPECT_EQ(test_sound().get_bgm_name(), "data/sounds/abibeat.mod");
}

TEST_F(MenuTest, SelectionStopsAtBothEnds) {
    // Without Resume the lowest button is 2, so four Downs from 0 end there. From 3 the Ups go 2,
    // 1, 0, stay at 0, and the Down then gives 1.
    struct Case {
        int start;
        std::vector<SDLKey> keys;
        int result;
    };
    const std::vector<Case> cases = {
        {0, {SDLK_UP, SDLK_UP}, 0},
        {0, {SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN}, 2},
        {1, {}, 1},
        {1, {SDLK_UP}, 0},
        {3, {SDLK_DOWN}, 3},
        {3, {SDLK_UP, SDLK_UP, SDLK_UP, SDLK_UP, SDLK_DOWN}, 1},
        // Other keys and key releases do nothing.
        {0, {SDLK_a, SDLK_SPACE, SDLK_LEFT}, 0},
    };
    // One menu serves all the cases, so the start button has to come from the argument of run()
    // and not from where the last run ended.
    Menu menu(d.screen(), &test_sound());
    for (const auto& c : cases) {
        for (SDLKey k : c.keys) d.in.key(k);
        d.in.release(SDLK_DOWN).key(SDLK_RETURN);
        EXPECT_EQ(menu.run(c.start), c.result) << "start " << c.start;
    }
}

TEST_F(MenuTest, EveryUpOrDownClicksEvenAtTheEnds) {
    Menu menu(d.screen(), &test_sound());
    std::vector<int> clicked;
    // Poll n comes before event n is handled, so it hears the click of event n - 1; poll 0 has
    // none to hear. Halting the channel keeps one click from being counted again at the next poll.
    d.in.on_poll = [&](int n) {
        if (n > 0) clicked.push_back(Mix_Playing(0));
        Mix_HaltChannel(0);
    };
    d.in.key(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_UP).key(SDLK_UP).key(SDLK_UP);
    d.in.key(SDLK_a).release(SDLK_DOWN).key(SDLK_RETURN);
    EXPECT_EQ(menu.run(0), Menu::NEW);
    // Nine events give eight entries, as no poll follows Return. The third Down and the third Up
    // move nothing but still click; the letter key and the release give the two zeros.
    EXPECT_EQ(clicked, (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 0}));
}

TEST_F(MenuTest, ThreeButtonsOrFourWithResumeHighlighted) {
    Menu menu(d.screen(), &test_sound());
    SDL_Surface* s = d.surface();
    for (int start : {0, 1, 3}) {
        bool checked = false;
        // The poll count runs on over the three runs, so the poll to check at is taken relative to
        // its value here.
        const int first_poll = d.in.polls;
        d.in.on_poll = [&](int n) {
            if (n != first_poll + 1) return;  // after the first pulse step
            checked = true;
            for (int i = 0; i < 4; ++i) {
                SDL_Rect r = menu.get_choice_rect(i);
                EXPECT_EQ(r.x, 300);
                EXPECT_EQ(r.y, 50 + 100 * i);
                // The rectangle has the size of the highlighted picture, 120 by 50, for each
                // button, even for Resume when it is not drawn.
                EXPECT_EQ(r.w, 120);
                EXPECT_EQ(r.h, 50);
                Uint16 inside = pixel(s, 310, r.y + 10);
                if (i == start) {
                    // The highlight is blended with the pulse's alpha, so its exact colour is not
                    // fixed; it is enough that it is neither the normal colour nor black.
                    EXPECT_NE(inside, map(normal_color)) << "start " << start;
                    EXPECT_NE(inside, 0) << "start " << start;
                } else if (i < 3 || start == 3) {
                    EXPECT_EQ(inside, map(normal_color)) << "button " << i;
                } else {
                    EXPECT_EQ(inside, 0) << "no Resume for start " << start;
                }
            }
            // The normal picture is smaller than its rectangle: black beside it.
            if (start != 0) {
                // x = 410 lies inside the rectangle (300 to 419) but right of the 100 pixel wide
                // normal picture, which ends at 399.
                EXPECT_EQ(pixel(s, 410, 60), 0);
            }
            EXPECT_EQ(pixel(s, 30, 60), map(title_color));
            EXPECT_EQ(count_color(s, 0, 0, 640, 40, palette::yellow) > 0, true);  // the credit line
        };
        d.in.idle(2).key(SDLK_RETURN);
        EXPECT_EQ(menu.run(start), start);
        // Without this the test would pass even if the checks inside the poll function had never
        // run. The two idle polls queued above make sure the awaited one comes.
        EXPECT_TRUE(checked);
    }
}

TEST_F(MenuTest, ResumeVariantPausesThenResumesTheSound) {
    Sound& sound = test_sound();
    // The music has to be playing before the menu opens, or there would be nothing to pause and
    // resume.
    sound.load_bgm("data/sounds/abibeat.mod");
    sound.play_bgm();
    Menu menu(d.screen(), &sound);
    bool paused_on_page = false;
    d.in.on_poll = [&](int) { paused_on_page = Mix_PausedMusic() != 0; };
    d.in.key(SDLK_RETURN);
    EXPECT_EQ(menu.run(3), Menu::RESUME);
    EXPECT_TRUE(paused_on_page);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(sound.get_play_flag(), 1);
}

TEST_F(MenuTest, NewGameAndOptionsLeaveTheMusicPlaying) {
    // The menu's tune goes on behind the story page, or the options page.
    Menu menu(d.screen(), &test_sound());
    d.in.key(SDLK_RETURN);
    EXPECT_EQ(menu.run(0), Menu::NEW);
    EXPECT_NE(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    d.in.key(SDLK_DOWN).key(SDLK_RETURN);
    EXPECT_EQ(menu.run(0), Menu::OPTIONS);
    EXPECT_NE(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Mix_PausedMusic(), 0);
}

TEST_F(MenuTest, PulseGoesOnFromOneRunToTheNext) {
    Menu menu(d.screen(), &test_sound());
    d.in.idle(2).key(SDLK_RETURN);  // three passes: 255, 245, 235 drawn
    menu.run(0);
    // Each pass draws and then steps, so after drawing 235 the value stands at 225. The next run
    // draws that one and leaves 215: neither a new run nor another start button resets the pulse.
    EXPECT_EQ(menu.get_current_alpha(), 225);
    d.in.key(SDLK_RETURN);
    menu.run(1);
    EXPECT_EQ(menu.get_current_alpha(), 215);
    EXPECT_EQ(menu.get_alpha_direction(), 0);
}

TEST_F(MenuTest, HeroPictureIsKeyedOnItsFirstPixel) {
    Menu menu(d.screen(), &test_sound());
    menu.load_menu_data();
    // If loading had failed, the hero's place would be black for that reason alone, and the checks
    // below would prove nothing.
    ASSERT_EQ(menu.get_menu_loaded(), 1);
    d.in.key(SDLK_RETURN);
    menu.run(0);
    // The hero picture is all palette index 1, its key: nothing of it shows.
    EXPECT_EQ(pixel(d.surface(), 25 + 10, 175 + 10), 0);
    EXPECT_EQ(count_color(d.surface(), 25, 175, 64, 64, map(hero_color)), 0);
}

TEST_F(MenuTest, AMissingPictureIsReportedSkippedAndTriedAgain) {
    std::remove("data/menu/menu_quit_2.gif");
    Menu menu(d.screen(), &test_sound());
    // The capture has to begin before run(), since the pictures are loaded, and the missing one
    // reported, in there.
    testing::internal::CaptureStderr();
    d.in.key(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_RETURN);
    EXPECT_EQ(menu.run(0), Menu::QUIT);  // the highlight of Quit has no picture
    std::string err = testing::internal::GetCapturedStderr();
    // Just the start of the message is compared; the text after the colon is the reason and may
    // differ between systems.
    EXPECT_EQ(err.rfind("Couldn't load tile data/menu/menu_quit_2.gif: ", 0), 0u) << err;
    EXPECT_EQ(err.find("resume"), std::string::npos);  // no later picture was tried
    EXPECT_EQ(menu.get_menu_loaded(), 0);
    // The pictures loaded before the missing one are drawn, the rest are
    // left out: Quit keeps its normal picture though it is highlighted.
    EXPECT_EQ(pixel(d.surface(), 310, 60), map(normal_color));
    EXPECT_EQ(pixel(d.surface(), 310, 260), map(normal_color));
    EXPECT_EQ(pixel(d.surface(), 30, 60), 0);
    EXPECT_EQ(pixel(d.surface(), 30, 180), 0);

    // With the file back, the same menu object loads its pictures on the next run, because the
    // failed attempt left the loaded flag at 0.
    write_picture("data/menu/menu_quit_2.gif", 120, 50, lit_color);
    d.in.key(SDLK_RETURN);
    EXPECT_EQ(menu.run(0), Menu::NEW);
    EXPECT_EQ(menu.get_menu_loaded(), 1);
    EXPECT_EQ(pixel(d.surface(), 30, 60), map(title_color));
}

TEST_F(MenuTest, EscapeOrClosingTheWindowLeavesTheGame) {
    // Both forms of the page are tried, with and without Resume. The Down first moves the
    // highlight, so the result is seen to be LEAVE and not the number of the highlighted button.
    for (int start : {0, 3}) {
        Menu menu(d.screen(), &test_sound());
        d.in.key(SDLK_DOWN).key(SDLK_ESCAPE);
        EXPECT_EQ(menu.run(start), Menu::LEAVE) << start;
        d.in.quit();
        EXPECT_EQ(menu.run(start), Menu::LEAVE) << start;
    }
}

}  // namespace
