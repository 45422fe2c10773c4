// Spawning: generators whose countdown ran out place a monster in a free
// cell around them.
#include <algorithm>
#include <cstdlib>

#include "character.h"
#include "fgentitylist.h"
#include "geometry.h"
#include "tile_kinds.h"
#include "tiledata.h"
#include "tiles.h"

void FGEntityList::spawn() {
    // The candidates are checked against the entities near them through the
    // index of the chain by cell (as the monsters' steps are), not against
    // the whole chain: the same cells refused, at a cost that grows with the
    // generators rather than with generators times entities.
    const int ts = tile_size;
    const bool indexed = use_square_index && pinfo->tilesize == ts;
    bool index_ready = false;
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
        if (indexed && !index_ready) {
            // Built once a turn, at the first generator that is due: the
            // chain as it stands, and every monster spawned after joins it.
            square_index.build(first, pinfo);
            index_ready = true;
        }
        for (int k = 0; k < 9; ++k) {
            if (!flag[k]) continue;
            const int grx = ts * (gx - 1 + k % 3), gry = ts * (gy - 1 + k / 3);
            auto refuses = [&](FGEntity* e) {
                if (e->walkable != 0 || e->spacesaver != 0 || e->get_index() == gen_index)
                    return false;
                const SDL_Rect sq = e->map_square();
                return std::abs(sq.x - grx) <= ts && std::abs(sq.y - gry) <= ts;
            };
            if (indexed) {
                // Within a cell of the candidate means a corner in one of the
                // nine cells around it.
                const SquareIndex& ix = square_index;
                const int cc = gx - 1 + k % 3, cr = gy - 1 + k / 3;
                const int c0 = std::max(cc - 1, 0), c1 = std::min(cc + 1, ix.cols - 1);
                const int r0 = std::max(cr - 1, 0), r1 = std::min(cr + 1, ix.rows - 1);
                for (int r = r0; r <= r1 && flag[k]; ++r)
                    for (int c = c0; c <= c1 && flag[k]; ++c)
                        for (int j = ix.head[r * ix.cols + c]; j >= 0 && flag[k]; j = ix.next[j])
                            if (refuses(ix.entity[j])) flag[k] = 0;
            } else {
                for (node* m = first; m && flag[k]; m = m->next)
                    if (refuses(m->fgentity)) flag[k] = 0;
            }
            if (std::abs(pinfo->drux_ax - grx) <= ts && std::abs(pinfo->drux_ay - gry) <= ts)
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
        if (index_ready) square_index.add(monster);
    }
}
