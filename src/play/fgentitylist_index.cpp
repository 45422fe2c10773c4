// The cell index of the chain that the monsters' walkability queries and the
// spawner use.
#include <algorithm>
#include <cstdlib>

#include "fgentitylist.h"
#include "fgentitylist_rules.h"

// Both parts are clamped to the grid, so an entity whose corner is off the map is filed in the
// nearest border cell. With ts 32, an x of -5 floors to column -1 and is filed in column 0.
int FGEntityList::SquareIndex::cell_of(const FGEntity* e) const {
    const SDL_Rect sq = e->map_square();
    const int c = std::min(std::max(play_rules::floor_div(sq.x, ts), 0), cols - 1);
    const int r = std::min(std::max(play_rules::floor_div(sq.y, ts), 0), rows - 1);
    return r * cols + c;
}

void FGEntityList::SquareIndex::build(node* first, const drux_info* p) {
    ts = p->tilesize;
    // At least one column and row, or the clamp in cell_of would have an upper bound of -1.
    cols = std::max(p->map_width_in_tiles, 1);
    rows = std::max(p->map_height_in_tiles, 1);
    head.assign(static_cast<size_t>(cols) * rows, -1);
    next.clear();
    cell.clear();
    entity.clear();
    // Numbers follow chain order from 0 and match the k counted by the entity pass; once a node
    // leaves the chain they no longer do, and the index must be rebuilt.
    for (node* n = first; n; n = n->next) add(n->fgentity);
}

void FGEntityList::SquareIndex::add(FGEntity* e) {
    const int k = static_cast<int>(entity.size());
    const int c = cell_of(e);
    entity.push_back(e);
    cell.push_back(c);
    next.push_back(head[c]);
    head[c] = k;
}

void FGEntityList::SquareIndex::moved(int k) {
    const int to = cell_of(entity[k]);
    const int from = cell[k];
    if (to == from) return;
    // link is the slot that holds k, in head or in next, so one write unlinks it. k must be listed
    // under cell[k], or the walk runs past the closing -1.
    int* link = &head[from];
    while (*link != k) link = &next[*link];
    *link = next[k];
    next[k] = head[to];
    head[to] = k;
    cell[k] = to;
}

void FGEntityList::indexed_monster_walkable(int dir, SDL_Rect char_box, int& move_x, int& move_y,
                                            int move_amt, int k) {
    const SquareIndex& ix = square_index;
    const int ts = ix.ts;
    int prx = char_box.x, pry = char_box.y;
    play_rules::step_point(dir, move_amt, prx, pry);
    // An entity overlaps the stepped square only when the cell of its corner
    // is at most one away from the cell of the square's corner.
    const int pc = play_rules::floor_div(prx, ts), pr = play_rules::floor_div(pry, ts);
    // With ts 32, a stepped corner at 70 is in column 2; corners overlapping it run from 39 to
    // 101, columns 1 to 3.
    const int c0 = std::min(std::max(pc - 1, 0), ix.cols - 1);
    const int c1 = std::min(std::max(pc + 1, 0), ix.cols - 1);
    const int r0 = std::min(std::max(pr - 1, 0), ix.rows - 1);
    const int r1 = std::min(std::max(pr + 1, 0), ix.rows - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (int j = ix.head[r * ix.cols + c]; j >= 0; j = ix.next[j]) {
                if (j == k) continue;
                const FGEntity* e = ix.entity[j];
                const SDL_Rect fgr = e->map_square();
                if (std::abs(fgr.x - prx) < ts && std::abs(fgr.y - pry) < ts && e->walkable == 0 &&
                    e->spacesaver == 0) {
                    move_x = move_y = 0;
                    return;
                }
            }
}
