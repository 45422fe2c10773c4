// Mends found by the bad-input runs of the whole game: data the readers took
// without a word although the game could not go on.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "character.h"
#include "failure_of.h"
#include "fgentitylist.h"
#include "fgitem.h"
#include "geometry.h"
#include "level.h"
#include "misc.h"
#include "player.h"
#include "screen.h"
#include "testutil.h"
#include "tile_kinds.h"
#include "tiles.h"

namespace {

const char* const small_level =
    "2 1\n"
    "0 0\n"
    "data/sounds/crypt.mod\n"
    "0 0 0 1 0 0\n"
    "1 0 0 1 0 0\n";

// A missing or empty "tilefile" leaves every kind without images; the first
// level then stops the game at its hero start line, naming the catalogue.
TEST(BadData, ALevelWithoutTheHerosImagesStopsNamingTheTilefile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        end_as_the_game([&] {
            ScratchDir dir;
            write_file("maps/level1.ppm", small_level);
            drux_info record{};
            set_start_values(&record);
            Tiles tiles;
            tiles.load_tileimages("tilefile");  // there is none
            FGEntityList list;
            Player player;
            Screen display;
            Level level;
            level.load(1, &record, tiles, list, player);
        }),
        ::testing::ExitedWithCode(1),
        "maps/level1.ppm:2: the hero \\(tile kind 255\\) has no image: the tilefile gives him "
        "none");
}

// Hit points and score move by numbers from level files; at the ends of an
// int they stay there instead of wrapping round.
TEST(BadData, AddClampedHoldsTheSumWithinAnInt) {
    struct Case {
        int a;
        long long delta;
        int sum;
    } cases[] = {
        {200, -7, 193},          {200, 2147483647LL, INT_MAX}, {200, -(-2147483647LL), INT_MAX},
        {INT_MIN, -10, INT_MIN}, {-5, -4294967296LL, INT_MIN}, {INT_MAX, -1, INT_MAX - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(add_clamped(c.a, c.delta), c.sum) << c.a << " + " << c.delta;
}

// A struck monster or generator dies when its hit points reach 0; the test
// for that must not wrap round at the ends of an int (found by fuzz_level).
TEST(BadData, StrikesAtTheEndsOfAnIntStillKillOrSpare) {
    struct Case {
        int hitpoints;
        int force;
        int dead;
    } cases[] = {
        {INT_MIN, 5, 1},   // wrapped to a huge positive number before
        {INT_MAX, -5, 0},  // a healing blow stays at the top
        {6, 5, 0},
        {5, 5, 1},
    };
    for (const Case& c : cases) {
        Character monster;
        monster.set_index(tile_kind::monster_first + 3);
        monster.set_tileinfo(0, c.hitpoints, 1);
        monster.update_hitpoints(c.force);
        EXPECT_EQ(monster.check_status(), c.dead) << "monster " << c.hitpoints << " - " << c.force;
        FGItem generator;
        generator.set_generatorinfo(tile_kind::monster_first + 4, c.hitpoints);
        generator.update_hitpoints(c.force);
        EXPECT_EQ(generator.check_status(), c.dead)
            << "generator " << c.hitpoints << " - " << c.force;
    }
}

// A number an int cannot hold was read as garbage (99999999999999999999 as -1,
// 7333333332 as -1256601260); the loader now names it.
TEST(BadData, ALevelNumberBeyondAnIntStopsNamingItsLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"99999999999999999999 3\n",
         "maps/level1.ppm:1: the number 99999999999999999999 is out of range"},
        {"2 1\n-2147483649 0\n", "maps/level1.ppm:2: the number -2147483649 is out of range"},
        {"2 1\n0 0\nm.mod\n0 0 0 1 0 0\n1 0 0 1 0 2147483648\n",
         "maps/level1.ppm:5: the number 2147483648 is out of range"},
        {"2 1\n0 0\nm.mod\n0 0 0 1 0 0\n1 0 0 1 0 0\nL1\n1 0 180 1 40 7333333332\n",
         "maps/level1.ppm:7: the number 7333333332 is out of range"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(end_as_the_game([&] {
                        ScratchDir dir;
                        write_file("maps/level1.ppm", c.text);
                        drux_info record{};
                        set_start_values(&record);
                        // The hero's one image, as the placeholder kind.
                        write_file("data/.keep", "");
                        SDL_Surface* img =
                            SDL_CreateRGBSurface(0, tile_size, tile_size, 16, 0, 0, 0, 0);
                        SDL_SaveBMP(img, "data/TEMP.gif");
                        SDL_FreeSurface(img);
                        write_file("tilefile", std::to_string(tile_kind::hero) + " data/TEMP\n");
                        Tiles tiles;
                        tiles.load_tileimages("tilefile");
                        FGEntityList list;
                        Player player;
                        Screen display;
                        Level level;
                        level.load(1, &record, tiles, list, player);
                    }),
                    ::testing::ExitedWithCode(1), c.message)
            << c.text;
    }
}

}  // namespace
