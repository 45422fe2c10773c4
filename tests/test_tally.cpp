// The tally after each exit and the victory page: what a tally counts and
// how it reads, and the two pages' text, picture, tune and keys.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "palette.h"
#include "sound.h"
#include "tally.h"

namespace {

TEST(Tally, HealthChangesAddUpApartAndRunsSumTheirLevels) {
    LevelTally t;
    t.health_change(200, 185);  // struck
    t.health_change(185, 185);
    t.health_change(185, 200);  // a potion, cut at the top
    t.health_change(200, -3);   // the blow that kills
    EXPECT_EQ(t.health_lost, 15 + 203);
    EXPECT_EQ(t.health_found, 15);

    LevelTally a, b;
    a.ms = 61000, a.monsters = 3, a.generators = 1, a.treasure = 40, a.treasure_total = 90;
    a.scrolls = 1, a.scrolls_total = 2, a.health_lost = 10, a.health_found = 5;
    b.ms = 500, b.monsters = 2, b.treasure_total = 10, b.health_lost = 1;
    LevelTally run;
    run += a;
    run += b;
    EXPECT_EQ(run.ms, 61500u);
    EXPECT_EQ(run.monsters, 5);
    EXPECT_EQ(run.generators, 1);
    EXPECT_EQ(run.treasure, 40);
    EXPECT_EQ(run.treasure_total, 100);
    EXPECT_EQ(run.scrolls, 1);
    EXPECT_EQ(run.scrolls_total, 2);
    EXPECT_EQ(run.health_lost, 11);
    EXPECT_EQ(run.health_found, 5);
}

TEST(Tally, TimeReadsInMinutesAndSeconds) {
    const struct {
        Uint32 ms;
        const char* want;
    } cases[] = {
        {0, "0:00"},       {999, "0:00"},      {59999, "0:59"},      {60000, "1:00"},
        {754000, "12:34"}, {3599999, "59:59"}, {3600000, "1:00:00"}, {4294967295u, "1193:02:47"},
    };
    for (const auto& c : cases) EXPECT_EQ(tally_time(c.ms), c.want) << c.ms;
}

TEST(Tally, ScoreRowsCountTheContinues) {
    EXPECT_EQ(score_row(0, {5230, 12, 0}), " 1.     5230  12 levels");
    EXPECT_EQ(score_row(9, {40, 1, 1}), "10.       40   1 level   1 continue");
    EXPECT_EQ(score_row(2, {900, 7, 3}), " 3.      900   7 levels  3 continues");
}

TEST(Tally, LinesNameEveryFigure) {
    LevelTally t;
    t.ms = 125000, t.monsters = 7, t.generators = 2, t.treasure = 450, t.treasure_total = 900;
    t.scrolls = 1, t.scrolls_total = 3, t.health_lost = 64, t.health_found = 35;
    const std::vector<TallyRow> want = {
        {"Time:", "2:05"},
        {"Monsters destroyed:", "7"},
        {"Generators destroyed:", "2"},
        {"Treasure taken:", "450 of 900"},
        {"Scrolls read:", "1 of 3"},
        {"Health lost:", "64"},
        {"Health found:", "35"},
    };
    EXPECT_EQ(tally_rows(t), want);
}

class TallyPageTest : public ::testing::Test {
  protected:
    TestDisplay d;
    const Uint16 blue = 0x001F;  // the heading font's colour
    void SetUp() override { write_wav("data/sounds/home.mod"); }
    // Pixels of colour c in the rectangle.
    int count(Uint16 c, int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += pixel(d.surface(), x, y) == c;
        return n;
    }
};

TEST_F(TallyPageTest, LevelDoneShowsTitleAndFiguresUntilSpace) {
    Sound sound(0);
    TallyPage page(d.screen(), &sound);
    LevelTally t;
    t.monsters = 3;
    d.in.key(SDLK_a).key(SDLK_RETURN).key(SDLK_SPACE);
    EXPECT_EQ(page.level_done(4, "Hall of the Drowned King", t), PageEnd::go_on);
    EXPECT_EQ(d.in.polls, 3);                    // only the space bar ended it
    EXPECT_GT(count(blue, 0, 60, 640, 12), 0);   // "Level 4 cleared"
    EXPECT_GT(count(blue, 0, 100, 640, 12), 0);  // the title
    // Seven figures, one every 24 rows from 180.
    for (int k = 0; k < 7; ++k) EXPECT_GT(count(palette::yellow, 200, 180 + 24 * k, 400, 11), 0);
    EXPECT_EQ(count(palette::yellow, 0, 180 + 24 * 7, 640, 11), 0);
    EXPECT_GT(count(blue, 0, 440, 640, 12), 0);

    // Without a title its line stays black.
    d.in.key(SDLK_SPACE);
    EXPECT_EQ(page.level_done(4, "", t), PageEnd::go_on);
    EXPECT_EQ(count(blue, 0, 100, 640, 12), 0);
}

TEST_F(TallyPageTest, EveryPageLeavesTheGameOnEscapeOrClose) {
    Sound sound(0);
    TallyPage page(d.screen(), &sound);
    const std::vector<std::function<PageEnd()>> pages = {
        [&] { return page.level_done(1, "t", LevelTally()); },
        [&] { return page.victory(10, 1, 0, LevelTally(), {}, -1); },
    };
    for (const auto& p : pages) {
        d.in.key(SDLK_ESCAPE);
        EXPECT_EQ(p(), PageEnd::leave);
        d.in.quit();
        EXPECT_EQ(p(), PageEnd::leave);
        d.in.key(SDLK_SPACE);
        EXPECT_EQ(p(), PageEnd::go_on);
    }
}

TEST_F(TallyPageTest, VictoryShowsHomeEpilogueTallyAndScoresWithItsTune) {
    // The hero home: a picture of one colour, found where the page puts it.
    write_picture(TallyPage::home_picture, 160, 150, SDL_Color{0, 255, 0, 0});
    Sound sound(0);
    TallyPage page(d.screen(), &sound);
    std::vector<ScoreEntry> best = {{900, 12}, {500, 7}, {20, 1}};
    d.in.key(SDLK_SPACE);
    EXPECT_EQ(page.victory(500, 7, 0, LevelTally(), best, 1), PageEnd::go_on);
    EXPECT_EQ(sound.get_bgm_name(), TallyPage::home_tune);
    const Uint16 green = static_cast<Uint16>(SDL_MapRGB(d.surface()->format, 0, 255, 0));
    EXPECT_EQ(count(green, 20, 48, 160, 150), 160 * 150);
    for (int k = 0; k < TallyPage::epilogue_lines; ++k)
        EXPECT_GT(count(palette::yellow, 200, 56 + 18 * k, 440, 11), 0) << k;
    // Every epilogue line fits beside the picture.
    for (const char* line : TallyPage::epilogue)
        EXPECT_LE(200 + d.screen().textwidth(line, 1), 636) << line;
    // The run's seven figures on the left; three scores on the right, the
    // game's own (the second) in green.
    for (int k = 1; k <= 7; ++k) EXPECT_GT(count(palette::yellow, 20, 216 + 18 * k, 300, 11), 0);
    EXPECT_GT(count(palette::yellow, 340, 216 + 18, 300, 11), 0);
    EXPECT_EQ(count(palette::yellow, 340, 216 + 36, 300, 11), 0);
    EXPECT_GT(count(palette::green, 340, 216 + 36, 300, 11), 0);
    EXPECT_GT(count(palette::yellow, 340, 216 + 54, 300, 11), 0);
    EXPECT_EQ(count(palette::yellow, 340, 216 + 72, 300, 11), 0);
}

TEST_F(TallyPageTest, VictoryWithoutItsPictureStillShowsTheRest) {
    std::remove(TallyPage::home_picture);
    Sound sound(0);
    TallyPage page(d.screen(), &sound);
    d.in.key(SDLK_SPACE);
    EXPECT_EQ(page.victory(0, 1, 2, LevelTally(), {}, -2), PageEnd::go_on);
    EXPECT_EQ(count(palette::black, 20, 48, 160, 150), 160 * 150);
    // An empty table says the scores could not be kept.
    EXPECT_GT(count(palette::yellow, 340, 216 + 18, 300, 11), 0);
}

}  // namespace
