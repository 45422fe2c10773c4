// Level files: arbitrary bytes as "maps/level1.ppm", read by the level loader
// into a grid, the hero sprite and the entity list. A level the loader takes
// is then started as the game starts it (renderer size, map image, view) and
// played for a few dozen frames, the hero walking every way and striking,
// before it is torn down.
#include <cstdio>
#include <memory>

#include "bgdraw.h"
#include "fgentitylist.h"
#include "fuzz_common.h"
#include "geometry.h"
#include "level.h"
#include "misc.h"
#include "painter.h"
#include "player.h"
#include "screen.h"
#include "stats.h"
#include "tile_kinds.h"
#include "tiles.h"
#include "view.h"

namespace fuzz {

namespace {

struct LevelWorld {
    drux_info record{};
    Tiles tiles;
    FGEntityList list;
    Player player;
    BGDraw bgdraw;
    Stats stats;
    std::unique_ptr<Screen> display;
    std::unique_ptr<Painter> painter;
};

// Built once and kept for the run, as the game keeps its own.
LevelWorld* world = nullptr;

const int frames_played = 40;

}  // namespace

// Every tile index names the one-image placeholder kind (32 by 32, as the
// game's tiles), so every cell and entity a level may name has a kind with an
// image; monsters then have fewer images than their animations ask for.
void level_setup() {
    make_dirs("data");
    make_dirs("maps");
    put_small_image("data/TEMP.gif", tile_size);
    FILE* f = std::fopen("tilefile", "w");
    if (!f) std::abort();
    for (int i = tile_kind::first; i <= tile_kind::last; ++i)
        std::fprintf(f, "%d data/TEMP 0 0 0\n", i);
    std::fclose(f);
    world = new LevelWorld;
    world->tiles.load_tileimages("tilefile");
    world->list.set_tiles(world->tiles);
    world->display = std::make_unique<Screen>();
    if (!world->display->configure(640, 480, 16)) std::abort();
    world->bgdraw.set_display(*world->display);
    world->painter =
        std::make_unique<Painter>(*world->display, world->bgdraw, world->tiles, world->stats);
}

Outcome level_one(const uint8_t* data, size_t size) {
    put_bytes("maps/level1.ppm", data, size);
    Outcome out;
    LevelWorld& w = *world;
    set_start_values(&w.record);
    Level level;
    try {
        level.load(1, &w.record, w.tiles, w.list, w.player);
    } catch (const FatalExit& e) {
        out.fatal_status = e.status;
        out.fatal_message = e.message;
    }
    if (out.fatal_status < 0) {
        set_play_area(&w.record, 640, 480, level.map_width, level.map_height, tile_size,
                      level.char_x, level.char_y);
        w.bgdraw.set_tilesize(tile_size);
        w.bgdraw.set_background(level.bge.get(), level.map_width, level.map_height, 16);
        update_view(&w.record);
        w.bgdraw.draw_view(w.record.win_ax, w.record.win_ay);
        for (int f = 0; f < frames_played; ++f) {
            const int dir = (f / 3) % 9 - 1;  // none, then north clockwise to north-west
            const int phase = (f % 4 == 0) ? 1 : -1;
            w.list.test(dir, phase);
            w.list.spawn();
            w.painter->paint(w.list.draw_list());
        }
    }
    level.teardown();
    return out;
}

}  // namespace fuzz

QUENDRIK_FUZZ_TARGET(level)
