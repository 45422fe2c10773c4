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

// One shipped level played as the game plays it: the hero record, the level,
// the entity list, the hero and the renderer of the shipped world.
struct ShippedPlay {
    drux_info rec{};
    Level level;
    FGEntityList list;
    Player player;
    BGDraw bgdraw;
    ShippedPlay() {
        set_start_values(&rec);
        list.set_tiles(shipped().tiles);
        bgdraw.set_display(shipped().screen);
    }
    void load(int n) {
        level.load(n, &rec, shipped().tiles, list, player);
        show_level(bgdraw, level, rec);
    }
};

TEST(ShippedLevelsPlay, TenThousandTurnsStandingStill) {
    if (!shipped_data_present()) GTEST_SKIP() << "no built game data in " << GAME_DIR;
    ShippedPlay p;
    drux_info& rec = p.rec;
    FGEntityList& list = p.list;
    int played = 0;
    for (int n = 1; std::ifstream(get_level_filename(n)).good(); ++n) {
        SCOPED_TRACE(get_level_filename(n));
        p.load(n);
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
        p.level.teardown();
        EXPECT_EQ(list.node_count, 0);
        ++played;
    }
    EXPECT_GE(played, 7);
}

// Places of the campaign where a player snags without corner assist: the
// hero a few pixels off the way, pushing along it. With the assist he gets
// through; without it every push is stopped.
TEST(ShippedLevelsPlay, CornerAssistGetsTheHeroThroughWhereHeSnagged) {
    if (!shipped_data_present()) GTEST_SKIP() << "no built game data in " << GAME_DIR;
    struct Place {
        const char* what;
        int level, x, y, dir;
        bool (*through)(int x, int y);
    };
    const Place places[] = {
        // Level 1: 2 pixels below the iron door's row (column 15, row 1),
        // flush west of its wall; the door opens with the key he carries.
        {"level 1, the iron door", 1, 14 * 32, 34, DIR_E, [](int x, int) { return x > 14 * 32; }},
        // Level 2: under the tombstone at column 19 of row 11, his square 6
        // pixels into its column, pushing north past its east side.
        {"level 2, a tombstone", 2, 20 * 32 - 6, 12 * 32, DIR_N,
         [](int, int y) { return y < 12 * 32; }},
        // Level 3: under the rock at column 10 of row 13, 5 pixels into it.
        {"level 3, a rock corner", 3, 11 * 32 - 5, 14 * 32, DIR_N,
         [](int, int y) { return y < 14 * 32; }},
    };
    for (const Place& c : places) {
        for (bool assist : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (assist ? ", assist" : ", classic"));
            ShippedPlay p;
            drux_info& rec = p.rec;
            p.load(c.level);
            p.list.set_corner_assist(assist);
            rec.keys = 1;
            rec.drux_ax = c.x;
            rec.drux_ay = c.y;
            rec.direction = c.dir;
            bool through = false;
            // 40 turns: the slide, and a door's 32 turns of opening.
            for (int t = 0; t < 40 && !through; ++t) {
                rec.hitpoints = 200;
                p.list.test(c.dir, 0);
                through = c.through(rec.drux_ax, rec.drux_ay);
            }
            EXPECT_EQ(through, assist);
            p.level.teardown();
        }
    }
}

}  // namespace
