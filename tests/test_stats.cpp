// The status line: its text, and how it is drawn over the frame.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "misc.h"
#include "palette.h"
#include "stats.h"

namespace {

drux_info start_record() {
    drux_info info{};
    set_start_values(&info);
    return info;
}

TEST(StatsLine, StartValuesGiveTheSixtySixCharacterLine) {
    drux_info info = start_record();
    std::string line = Stats::format_line(info);
    EXPECT_EQ(line, "Health: 200/200   Damage: 5    Keys: 0   Score: 0        Level: 1 ");
    EXPECT_EQ(line.size(), 66u);
}

TEST(StatsLine, FieldsPadAndWiden) {
    struct Case {
        int hitpoints, damage, keys, score, level;
        const char* text;
    };
    const std::vector<Case> cases = {
        {-7, 12, 3, 123456, 10,
         "Health: -7/200   Damage: 12   Keys: 3   Score: 123456   Level: 10"},
        // A seven-digit score widens its field and pushes the level right.
        {0, 5, 0, 1234567, 2, "Health: 0/200   Damage: 5    Keys: 0   Score: 1234567   Level: 2 "},
        {19, 100, 11, 5, 123,
         "Health: 19/200   Damage: 100   Keys: 11   Score: 5        Level: 123"},
    };
    for (const auto& c : cases) {
        drux_info info = start_record();
        info.hitpoints = c.hitpoints;
        info.damage = c.damage;
        info.keys = c.keys;
        info.score = c.score;
        info.level = c.level;
        EXPECT_EQ(Stats::format_line(info), c.text);
    }
}

TEST(StatsLine, HugeValuesMakeALongerLineInsteadOfOverrunning) {
    drux_info info{};
    info.hitpoints = INT_MIN;
    info.base_health = INT_MIN;
    info.damage = INT_MIN;
    info.keys = INT_MIN;
    info.score = INT_MIN;
    info.level = INT_MIN;
    std::string line = Stats::format_line(info);
    EXPECT_EQ(line,
              "Health: -2147483648/-2147483648   Damage: -2147483648   Keys: -2147483648   "
              "Score: -2147483648   Level: -2147483648");
    EXPECT_GT(line.size(), 79u);
}

struct ColorCase {
    int hitpoints;
    Uint16 color;
};

TEST(StatsDraw, ShadowThenTextColouredByHealth) {
    TestDisplay d;
    const Uint16 grey = 0x8410;
    const std::vector<ColorCase> cases = {
        {200, palette::yellow}, {20, palette::yellow}, {19, palette::red},
        {0, palette::red},      {-40, palette::red},
    };
    for (const auto& c : cases) {
        drux_info info = start_record();
        info.hitpoints = c.hitpoints;
        Stats stats;
        stats.set_drux_info(&info);
        stats.set_stats_display(d.screen());
        d.fill(grey);
        stats.update();
        SDL_Surface* s = d.surface();
        // Nothing is cleared first: the frame shows around the text.
        EXPECT_EQ(pixel(s, 5, 5), grey);
        EXPECT_EQ(pixel(s, 9, 10), grey);
        // The shadow's top-left corner, then the text 2 pixels right and down.
        EXPECT_EQ(pixel(s, 10, 10), 0) << c.hitpoints;
        EXPECT_EQ(pixel(s, 11, 11), 0) << c.hitpoints;
        EXPECT_EQ(pixel(s, 12, 12), c.color) << c.hitpoints;
        // The first glyph is 10 pixels wide at scale 2 and 22 high: its text
        // covers 12..21 by 12..33 and the shadow shows below its bottom edge.
        EXPECT_EQ(pixel(s, 21, 33), c.color);
        EXPECT_EQ(pixel(s, 19, 31), c.color);
        // The next glyph's shadow starts 12 pixels on and its text 2 further.
        EXPECT_EQ(pixel(s, 22, 12), 0);
        EXPECT_EQ(pixel(s, 24, 12), c.color);
        EXPECT_EQ(pixel(s, 12, 34), grey);
        EXPECT_EQ(pixel(s, 10, 31), 0);
        EXPECT_EQ(count_color(s, 0, 0, 640, 60, 0xF81F), 0);  // no stray colour
    }
}

// With the band on, the frame under the line is darkened to a quarter of its
// brightness, 4 pixels around the shadow and the text, and the text drawn
// on it as before; outside the band the frame is untouched.
TEST(StatsDraw, TheBandDarkensTheFrameBehindTheLineOnly) {
    TestDisplay d;
    const Uint16 grey = 0x8410;  // red 16, green 32, blue 16
    const Uint16 dark = 0x2104;  // red 4, green 8, blue 4
    drux_info info = start_record();
    Stats stats;
    stats.set_drux_info(&info);
    stats.set_stats_display(d.screen());
    const std::string line = Stats::format_line(info);
    const int width = d.screen().textwidth(line.c_str(), 2);
    const SDL_Rect band = stats.band_rect(width);
    EXPECT_EQ(band.x, 6);
    EXPECT_EQ(band.y, 6);
    EXPECT_EQ(band.h, 32);
    EXPECT_EQ(band.w, width + 10);
    for (bool on : {true, false}) {
        d.fill(grey);
        stats.update(on);
        SDL_Surface* s = d.surface();
        const Uint16 under = on ? dark : grey;
        // Inside the band's corners and edges, and between the glyphs (the
        // test font's line is wider than the window: the band is cut there).
        EXPECT_EQ(pixel(s, 6, 6), under) << on;
        EXPECT_EQ(pixel(s, 6, 6 + band.h - 1), under) << on;
        EXPECT_EQ(pixel(s, 639, 6 + band.h - 1), under) << on;
        EXPECT_EQ(pixel(s, 12, 34), under) << on;
        // Just outside it.
        EXPECT_EQ(pixel(s, 5, 6), grey) << on;
        EXPECT_EQ(pixel(s, 6, 5), grey) << on;
        EXPECT_EQ(pixel(s, 6, 6 + band.h), grey) << on;
        EXPECT_EQ(pixel(s, 639, 6 + band.h), grey) << on;
        // The text and its shadow as ever.
        EXPECT_EQ(pixel(s, 10, 10), 0) << on;
        EXPECT_EQ(pixel(s, 12, 12), palette::yellow) << on;
    }
}

}  // namespace
