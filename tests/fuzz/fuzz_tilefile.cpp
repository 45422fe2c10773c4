// The catalogue file "tilefile": arbitrary bytes read by a fresh catalogue,
// which loads the images its records name.
#include <cstdio>
#include <memory>

#include "fuzz_common.h"
#include "misc.h"
#include "tile_kinds.h"
#include "tiles.h"

namespace fuzz {

// Image files for the kind names "k" (every suffix any index can ask for,
// ranged images included) and the placeholder "data/TEMP", so that records
// naming them load and the reader goes on to the next line.
void tilefile_setup() {
    make_dirs("data");
    put_small_image("data/TEMP.gif");
    const int kinds[] = {tile_kind::background_first,
                         tile_kind::monster_first,
                         tile_kind::key,
                         tile_kind::teleporter,
                         tile_kind::exit,
                         tile_kind::scroll,
                         tile_kind::door_first,
                         tile_kind::powerup_first,
                         tile_kind::treasure_first,
                         tile_kind::generator,
                         tile_kind::trap_first,
                         tile_kind::other_first,
                         tile_kind::hero};
    for (int index : kinds) {
        std::unique_ptr<tile_info> d = process_tile(index, 1, "k");
        for (int i = 0; i < d->num_images; ++i)
            put_small_image((std::string("k") + d->suffix[i]).c_str());
    }
}

Outcome tilefile_one(const uint8_t* data, size_t size) {
    put_bytes("tilefile", data, size);
    Outcome out;
    auto tiles = std::make_unique<Tiles>();
    try {
        tiles->load_tileimages("tilefile");
    } catch (const FatalExit& e) {
        out.fatal_status = e.status;
        out.fatal_message = e.message;
    }
    // Whatever was read, every slot answers for itself.
    for (int i = 0; i < Tiles::NUM_TILES; ++i) {
        Tiledata* kind = tiles->get_tiledata(i);
        if (!kind) std::abort();
        (void)kind->get_width();
        (void)tiles->get_frame(i, 0);
    }
    return out;
}

}  // namespace fuzz

QUENDRIK_FUZZ_TARGET(tilefile)
