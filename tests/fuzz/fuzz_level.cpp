// Level files: arbitrary bytes as "maps/level<n>.ppm", read by the level
// loader into a grid, the hero sprite and the entity list, then torn down.
#include <cstdio>
#include <memory>

#include "fgentitylist.h"
#include "fuzz_common.h"
#include "level.h"
#include "misc.h"
#include "player.h"
#include "screen.h"
#include "tiles.h"

namespace fuzz {

namespace {

struct LevelWorld {
    drux_info record{};
    Tiles tiles;
    FGEntityList list;
    Player player;
    std::unique_ptr<Screen> display;
};

// Built once and kept for the run, as the game keeps its own.
LevelWorld* world = nullptr;

}  // namespace

// Every tile index names the one-image placeholder kind, so every cell and
// entity a level may name has a kind with an image.
void level_setup() {
    make_dirs("data");
    make_dirs("maps");
    put_small_image("data/TEMP.gif");
    FILE* f = std::fopen("tilefile", "w");
    if (!f) std::abort();
    for (int i = 0; i < 256; ++i) std::fprintf(f, "%d data/TEMP 0 0 0\n", i);
    std::fclose(f);
    world = new LevelWorld;
    set_start_values(&world->record);
    world->tiles.load_tileimages("tilefile");
    world->display = std::make_unique<Screen>();
}

Outcome level_one(const uint8_t* data, size_t size) {
    put_bytes("maps/level1.ppm", data, size);
    Outcome out;
    Level level;
    try {
        level.load(1, &world->record, world->tiles, world->list, world->player, *world->display);
    } catch (const FatalExit& e) {
        out.fatal_status = e.status;
    }
    level.teardown();
    return out;
}

}  // namespace fuzz

QUENDRIK_FUZZ_TARGET(level)
