// The options page on a real (dummy) display: the keys reach the settings
// and each change is handed on at once, the effects volume is heard, Escape
// goes back to the menu instead of leaving the game, and the lit row shows.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "display_fixture.h"
#include "options_page.h"
#include "palette.h"
#include "pointer.h"
#include "sound.h"

namespace {

// Where the page writes its rows (scale 2 text, 26 pixels apart from y 58).
int row_y(int row) { return 58 + 26 * row; }

class OptionsPageTest : public ::testing::Test {
  protected:
    TestDisplay d;
    std::vector<std::pair<SettingKey, Settings>> applied;
    OptionsPage::Apply record() {
        return [this](const Settings& live, SettingKey key) { applied.push_back({key, live}); };
    }
};

TEST_F(OptionsPageTest, EachChangeIsHandedOnAtOnceAndEscapeGoesBack) {
    OptionsPage page(d.screen(), nullptr);
    Settings live;
    // Music down two, effects down one, to the scale row and up twice, then
    // fullscreen on with Enter, and Escape. The scale goes no higher than the
    // largest whose window fits the desktop.
    const int fits = d.screen().largest_window_scale(640, 480);
    d.in.key(SDLK_LEFT).key(SDLK_LEFT).key(SDLK_DOWN).key(SDLK_LEFT);
    d.in.key(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_RIGHT).key(SDLK_RIGHT);
    d.in.key(SDLK_DOWN).key(SDLK_RETURN).key(SDLK_a).key(SDLK_ESCAPE);
    EXPECT_EQ(page.run(&live, record()), PageEnd::go_on);

    std::vector<SettingKey> keys = {SettingKey::music_volume, SettingKey::music_volume,
                                    SettingKey::effects_volume, SettingKey::scale};
    if (fits >= 2) keys.push_back(SettingKey::scale);
    keys.push_back(SettingKey::fullscreen);
    ASSERT_EQ(applied.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(applied[i].first, keys[i]) << i;
    EXPECT_EQ(applied[0].second.music_volume, 9);  // handed on with the new value
    EXPECT_EQ(applied[3].second.scale, 1);
    Settings want;
    want.music_volume = 8;
    want.effects_volume = 9;
    want.scale = fits >= 2 ? 2 : 1;
    want.fullscreen = true;
    EXPECT_EQ(live, want);
    EXPECT_EQ(applied.back().second, want);
}

TEST_F(OptionsPageTest, BackWithEnterGoesOnAndAClosedWindowLeaves) {
    OptionsPage page(d.screen(), nullptr);
    Settings live;
    for (int i = 0; i < OptionsMenu::back_row; ++i) d.in.key(SDLK_DOWN);
    d.in.key(SDLK_RETURN);
    EXPECT_EQ(page.run(&live, record()), PageEnd::go_on);
    d.in.key(SDLK_RIGHT).quit();  // music is already full: nothing changes
    EXPECT_EQ(page.run(&live, record()), PageEnd::leave);
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(live, Settings());
}

TEST_F(OptionsPageTest, ChangingTheEffectsVolumePlaysTheClick) {
    write_wav("data/sounds/samples/shot.wav");
    write_wav("data/sounds/samples/chop.wav");
    Sound sound(2);
    sound.load_sfx("data/sounds/samples/chop.wav");
    sound.load_sfx("data/sounds/samples/shot.wav");
    OptionsPage page(d.screen(), &sound);
    Settings live;
    std::vector<int> playing;  // the click's channel, polled before each key
    d.in.on_poll = [&](int) { playing.push_back(Mix_Playing(1)); };
    d.in.key(SDLK_LEFT).key(SDLK_DOWN).key(SDLK_LEFT).key(SDLK_ESCAPE);
    page.run(&live, record());
    // Music changed on the first key: no click; effects on the third: click.
    ASSERT_EQ(playing.size(), 4u);
    EXPECT_EQ(playing[1], 0);
    EXPECT_EQ(playing[2], 0);
    EXPECT_EQ(playing[3], 1);
    EXPECT_EQ(Mix_Playing(0), 0);
}

TEST_F(OptionsPageTest, TheLitRowIsYellowTheOthersGreen) {
    OptionsPage page(d.screen(), nullptr);
    Settings live;
    d.in.key(SDLK_DOWN).key(SDLK_DOWN);
    int checked = 0;
    d.in.on_poll = [&](int poll) {
        if (poll != 2) return;
        ++checked;
        SDL_Surface* s = d.surface();
        for (int row = 0; row < OptionsMenu::row_count; ++row) {
            const bool lit = row == 2;
            EXPECT_GT(
                count_color(s, 70, row_y(row), 200, 22, lit ? palette::yellow : palette::green), 50)
                << "row " << row;
            EXPECT_EQ(
                count_color(s, 70, row_y(row), 200, 22, lit ? palette::green : palette::yellow), 0)
                << "row " << row;
        }
        // Under the last row, the page's own keys in green and nothing lit;
        // the bindings of play are on the Controls page.
        const int below = row_y(OptionsMenu::row_count - 1) + 22;
        EXPECT_LT(below, 480 - 12) << "the rows run into the foot of the page";
        EXPECT_GT(count_color(s, 40, below, 560, 480 - below, palette::green), 100);
        EXPECT_EQ(count_color(s, 0, below, 640, 480 - below, palette::yellow), 0);
    };
    d.in.key(SDLK_ESCAPE);
    page.run(&live, record());
    EXPECT_EQ(checked, 1);
}

TEST_F(OptionsPageTest, ClicksChooseRowsAndStepTheirArrows) {
    OptionsPage page(d.screen(), nullptr);
    Settings live;
    int opened = 0;
    page.set_controls([&] {
        ++opened;
        return PageEnd::go_on;
    });
    int row = -1, arrow = 9;
    // The left arrow of the music volume, its right arrow, the sound row's
    // label (Enter: sound off), the Controls row, and Back.
    ASSERT_TRUE(OptionsPage::row_at(445, row_y(0) + 5, &row, &arrow));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(arrow, -1);
    d.in.click(445, row_y(0) + 5).click(445, row_y(0) + 5).click(595, row_y(0) + 5);
    d.in.click(100, row_y(2) + 5);
    d.in.click(100, row_y(OptionsMenu::controls_row) + 5);
    d.in.click(100, 20);  // the title: nothing
    d.in.click(100, row_y(OptionsMenu::back_row) + 5);
    EXPECT_EQ(page.run(&live, record()), PageEnd::go_on);
    EXPECT_EQ(live.music_volume, 9);
    EXPECT_FALSE(live.sound);
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(applied.size(), 4u);
    EXPECT_FALSE(OptionsPage::row_at(100, 20, &row, &arrow));
    EXPECT_FALSE(OptionsPage::row_at(639, row_y(1), &row, &arrow));
}

// Where a click stops being on a row: 30 pixels left of the labels, the end
// of the right arrow, above the first row and below the last; and where the
// arrows begin and end on a setting's row.
TEST(OptionsPageClicks, TheEdgesOfTheRowsAndTheirArrows) {
    const int last = OptionsMenu::row_count - 1;
    struct Case {
        int x, y;
        bool on;
        int row, arrow;
    } cases[] = {
        {40, row_y(1), true, 1, 0},
        {39, row_y(1), false, 0, 0},
        {621, row_y(1), true, 1, 1},
        {622, row_y(1), false, 0, 0},
        {100, row_y(0), true, 0, 0},
        {100, row_y(0) - 1, false, 0, 0},
        {100, row_y(last + 1) - 1, true, last, 0},
        {100, row_y(last + 1), false, 0, 0},
        {431, row_y(1), true, 1, 0},
        {432, row_y(1), true, 1, -1},
        {463, row_y(1), true, 1, -1},
        {464, row_y(1), true, 1, 0},
        {581, row_y(1), true, 1, 0},
        {582, row_y(1), true, 1, 1},
    };
    for (const Case& c : cases) {
        int row = -1, arrow = 9;
        EXPECT_EQ(OptionsPage::row_at(c.x, c.y, &row, &arrow), c.on) << c.x << ", " << c.y;
        if (!c.on) continue;
        EXPECT_EQ(row, c.row) << c.x << ", " << c.y;
        EXPECT_EQ(arrow, c.arrow) << c.x << ", " << c.y;
    }
}

}  // namespace
