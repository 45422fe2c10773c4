// Spawning: generators whose countdown ran out place a monster in a free
// cell around them.
#include <cstdlib>

#include "character.h"
#include "fgentitylist.h"
#include "geometry.h"
#include "tile_kinds.h"
#include "tiledata.h"
#include "tiles.h"

void FGEntityList::spawn() {
    for (node* n = first; n; n = n->next) {
        FGEntity* gen = n->fgentity;
        if (!gen->spawn(0) || gen->generator_flag != 1) continue;

        const int gx = gen->box.x, gy = gen->box.y;
        const int mw = pinfo->map_width_in_tiles, mh = pinfo->map_height_in_tiles;
        int flag[9] = {0};
        for (int k = 0; k < 9; ++k) {
            const int i = k / 3, j = k % 3;
            const int c = gx - 1 + j, r = gy - 1 + i;
            if (k == 4) continue;
            if (gx == 0 && j == 0) continue;
            if (gx == mw - 1 && j == 2) continue;
            if (gy == 0 && i == 0) continue;
            if (gy == mh - 1 && i == 2) continue;
            flag[k] = cell_blocks(c, r) ? 0 : 1;
        }
        // A candidate next to (or under) a blocking entity or the hero is
        // refused; generators never occupy a candidate.
        const int gen_index = gen->get_index();
        for (int k = 0; k < 9; ++k) {
            if (!flag[k]) continue;
            const int grx = tile_size * (gx - 1 + k % 3), gry = tile_size * (gy - 1 + k / 3);
            for (node* m = first; m && flag[k]; m = m->next) {
                FGEntity* e = m->fgentity;
                if (e->walkable != 0 || e->spacesaver != 0 || e->get_index() == gen_index) continue;
                const SDL_Rect sq = e->map_square();
                if (std::abs(sq.x - grx) <= tile_size && std::abs(sq.y - gry) <= tile_size)
                    flag[k] = 0;
            }
            if (std::abs(pinfo->drux_ax - grx) <= tile_size &&
                std::abs(pinfo->drux_ay - gry) <= tile_size)
                flag[k] = 0;
        }
        int winner = -1;
        for (int k = 8; k >= 0; --k) {
            if (flag[k]) {
                winner = k;
                break;
            }
        }
        if (winner < 0) {
            gen->spawn(1);  // no room: try again four polls later
            continue;
        }
        int mindex = 0;
        gen->get_spawn_info(mindex);
        if (!tiles || !tile_kind::is_monster(mindex)) continue;
        Tiledata* kind = tiles->get_tiledata(mindex);
        tile_info* desc = kind ? kind->get_tile_info() : nullptr;
        if (!kind || !desc) continue;
        Character* monster = new Character;
        monster->set_index(mindex);
        monster->set_tileinfo(desc->first_prop, desc->second_prop, desc->third_prop);
        monster->set_walkable(0);
        monster->set_tiledata(*kind);
        monster->set_drux_info(pinfo);
        monster->set_location(gx - 1 + winner % 3, gy - 1 + winner / 3);
        add_fgentity(monster);
    }
}
