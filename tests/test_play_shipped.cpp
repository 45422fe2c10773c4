// Every shipped level, with the shipped catalogue, plays 10 000 turns with
// the hero standing still: monsters chase and strike, generators spawn, and
// nothing crashes, leaves the map or breaks the chain.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "bgdraw.h"
#include "directions.h"
#include "fgentitylist.h"
#include "geometry.h"
#include "level.h"
#include "level_view.h"
#include "misc.h"
#include "player.h"
#include "screen.h"
#include "tiles.h"

namespace {

bool shipped_data_present() {
    return std::ifstream(std::string(GAME_DIR) + "/tilefile").good() &&
           std::ifstream(std::string(GAME_DIR) + "/maps/level1.ppm").good();
}

// The game's working directory holds the catalogue and the levels.
struct ShippedWorld {
    Tiles tiles;
    Screen screen;
    ShippedWorld() {
        if (chdir(GAME_DIR) != 0) return;
        tiles.load_tileimages("tilefile");
        screen.configure(640, 480, 16);
    }
};

ShippedWorld& shipped() {
    static ShippedWorld w;
    return w;
}

TEST(ShippedLevelsPlay, TenThousandTurnsStandingStill) {
    if (!shipped_data_present()) GTEST_SKIP() << "no built game data in " << GAME_DIR;
    ShippedWorld& w = shipped();
    drux_info rec{};
    set_start_values(&rec);
    Level level;
    FGEntityList list;
    Player player;
    BGDraw bgdraw;
    list.set_tiles(w.tiles);
    bgdraw.set_display(w.screen);
    int played = 0;
    for (int n = 1; std::ifstream(get_level_filename(n)).good(); ++n) {
        SCOPED_TRACE(get_level_filename(n));
        level.load(n, &rec, w.tiles, list, player);
        show_level(bgdraw, level, rec);
        rec.hitpoints = 200;
        rec.dead = 0;
        for (int t = 0; t < 10000; ++t) {
            list.test(DIR_NONE, 0);
            list.spawn();
        }
        int reachable = 0;
        for (FGEntityList::node* q = list.get_first(); q; q = q->next) {
            ++reachable;
            const FGEntity* e = q->fgentity;
            if (!e->character) continue;
            EXPECT_GE(e->box.x, 0);
            EXPECT_GE(e->box.y, 0);
            EXPECT_LE(e->box.x + tile_size, rec.map_width);
            EXPECT_LE(e->box.y + tile_size, rec.map_height);
        }
        EXPECT_EQ(reachable, list.node_count);
        level.teardown();
        EXPECT_EQ(list.node_count, 0);
        ++played;
    }
    EXPECT_GE(played, 7);
}

}  // namespace
