// Mends found by the bad-input runs of the whole game: data the readers took
// without a word although the game could not go on.
#include <gtest/gtest.h>

#include "fgentitylist.h"
#include "level.h"
#include "misc.h"
#include "player.h"
#include "screen.h"
#include "testutil.h"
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
        {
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
            level.load(1, &record, tiles, list, player, display);
        },
        ::testing::ExitedWithCode(1),
        "maps/level1.ppm:2: the hero \\(tile kind 255\\) has no image: the tilefile gives him none");
}

}  // namespace
