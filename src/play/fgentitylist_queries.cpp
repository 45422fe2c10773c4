// The collision and walkability queries: steps cut at walls and blocking
// entities, doors knocked on, teleporters and exits flagged, the hero's strike.
#include <cstdlib>

#include "bgentity.h"
#include "fgentitylist.h"
#include "fgentitylist_rules.h"
#include "tile_kinds.h"

bool FGEntityList::cell_blocks(int c, int r) {
    // Outside the grid counts as wall: no cell is read beyond the map.
    if (!bgentity || c < 0 || r < 0 || c >= pinfo->map_width_in_tiles ||
        r >= pinfo->map_height_in_tiles)
        return true;
    return bgentity[r * pinfo->map_width_in_tiles + c].is_walkable() == 0;
}

int FGEntityList::check_fg_bg_collisions(int dir, SDL_Rect fge_box, int move_amt, int& move_x,
                                         int& move_y, int player_flag) {
    const int ts = pinfo->tilesize;
    int move_xt = move_x, move_yt = move_y;
    if (player_flag) {
        // The hero's step is a length per axis; an axis his direction does not
        // use has none, so walking straight into a wall leaves no step at all.
        move_x = goes_east(dir) || goes_west(dir) ? move_amt : 0;
        move_y = goes_north(dir) || goes_south(dir) ? move_amt : 0;
        if (dir == DIR_NONE) {
            move_x = move_y = 0;
            return 0;
        }
    }
    if (dir >= DIR_N && dir <= DIR_NW) {
        const int bx = fge_box.x, by = fge_box.y;
        int x = bx, y = by;
        if (goes_east(dir)) x = bx + move_amt + ts;
        if (goes_west(dir)) x = bx - move_amt;
        if (goes_north(dir)) y = by - move_amt;
        if (goes_south(dir)) y = by + move_amt + ts;
        const int c = play_rules::floor_div(x, ts), r = play_rules::floor_div(y, ts);
        const int xm = play_rules::floor_mod(x, ts), ym = play_rules::floor_mod(y, ts);
        move_xt = move_yt = move_amt;

        // Vertical part: the probe row, and the next column when the square
        // straddles two (to the left for east-going, else to the right).
        if (goes_north(dir) || goes_south(dir)) {
            const int other_c = goes_east(dir) ? c - 1 : c + 1;
            bool blocked = cell_blocks(c, r) || (xm > 0 && cell_blocks(other_c, r));
            if (blocked) {
                if (goes_south(dir) && ym <= move_amt) move_yt = move_amt - ym;
                if (goes_north(dir) && ts - ym <= move_amt)
                    move_yt = play_rules::floor_mod(y + move_amt, ts);
            }
        }
        // Horizontal part: the probe column, and the next row when the square
        // straddles two (above for south-going, else below).
        if (goes_east(dir) || goes_west(dir)) {
            const int other_r = goes_south(dir) ? r - 1 : r + 1;
            bool blocked = cell_blocks(c, r) || (ym > 0 && cell_blocks(c, other_r));
            if (blocked) {
                if (goes_east(dir) && xm <= move_amt) move_xt = move_amt - xm;
                if (goes_west(dir) && ts - xm <= move_amt)
                    move_xt = play_rules::floor_mod(x + move_amt, ts);
            }
        }
    }
    if (player_flag) {
        if (move_x > move_xt) move_x = move_xt;
        if (move_y > move_yt) move_y = move_yt;
    } else {
        if (std::abs(move_x) > move_xt) {
            if (goes_west(dir)) move_x = -move_xt;
            if (goes_east(dir)) move_x = move_xt;
        }
        if (std::abs(move_y) > move_yt) {
            if (goes_north(dir)) move_y = -move_yt;
            if (goes_south(dir)) move_y = move_yt;
        }
    }
    return (move_x != 0 || move_y != 0) ? 1 : 0;
}

int FGEntityList::check_door_space(int chk_x, int chk_y) {
    const int ts = pinfo->tilesize;
    for (node* n = first; n; n = n->next) {
        SDL_Rect sq = n->fgentity->map_square();
        if (std::abs(sq.x - chk_x) < ts && std::abs(sq.y - chk_y) < ts) return 0;
    }
    return 1;
}

bool FGEntityList::hero_square_free(int x, int y, bool doors_pass) {
    const int ts = pinfo->tilesize;
    if (x <= 0 || y <= 0 || x + ts >= pinfo->map_width || y + ts >= pinfo->map_height) return false;
    const int c0 = play_rules::floor_div(x, ts), c1 = play_rules::floor_div(x + ts - 1, ts);
    const int r0 = play_rules::floor_div(y, ts), r1 = play_rules::floor_div(y + ts - 1, ts);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (cell_blocks(c, r)) return false;
    for (node* n = first; n; n = n->next) {
        FGEntity* e = n->fgentity;
        if (e->walkable != 0 || e->spacesaver != 0) continue;
        if (doors_pass && tile_kind::is_door(e->get_index())) continue;
        const SDL_Rect sq = e->map_square();
        if (std::abs(sq.x - x) < ts && std::abs(sq.y - y) < ts) return false;
    }
    return true;
}

void FGEntityList::corner_slide(int dir, int x, int y, int& slide_x, int& slide_y) {
    slide_x = slide_y = 0;
    const DirectionStep push = direction_step(dir);
    if ((push.dx == 0) == (push.dy == 0)) return;  // straight pushes only
    // One pixel ahead of the square at (sx, sy): a clear way?
    auto way_ahead = [&](int sx, int sy) {
        return hero_square_free(sx + push.dx, sy + push.dy, true);
    };
    if (way_ahead(x, y)) return;  // stopped by nothing a slide would pass
    // The sideways axis: x for a push north or south, y for east or west.
    const int side_x = push.dx == 0 ? 1 : 0, side_y = push.dy == 0 ? 1 : 0;
    // Each side is open up to where its squares stop being free. Walls and
    // things are whole tiles and the reach is under half a tile, so the two
    // sides never clear at the same distance.
    bool open[2] = {true, true};
    for (int d = 1; d <= corner_reach; ++d) {
        for (int s = 0; s < 2; ++s) {
            const int sign = s == 0 ? -1 : 1;
            const int sx = x + sign * d * side_x, sy = y + sign * d * side_y;
            if (open[s] && !hero_square_free(sx, sy, false)) open[s] = false;
            if (open[s] && way_ahead(sx, sy)) {
                slide_x = sign * d * side_x;
                slide_y = sign * d * side_y;
                return;
            }
        }
        if (!open[0] && !open[1]) return;
    }
}

int FGEntityList::check_fg_walkable(int dir, SDL_Rect char_box, int& move_x, int& move_y,
                                    int move_amt, int list_count) {
    const int ts = pinfo->tilesize;
    const bool check_player = (list_count == play_rules::hero_list_position);
    int prx = char_box.x, pry = char_box.y;
    play_rules::step_point(dir, move_amt, prx, pry);

    int k = 0;
    for (node* n = first; n; n = n->next, ++k) {
        if (!check_player && k == list_count) continue;  // the hero skips no node
        FGEntity* e = n->fgentity;
        const SDL_Rect fgr = e->map_square();
        int i = e->get_index();
        if (!(std::abs(fgr.x - prx) < ts && std::abs(fgr.y - pry) < ts)) continue;
        if (check_player) {
            if (tile_kind::is_door(i)) {
                // A closed, idle door is knocked; it stays in the way this step.
                if (e->animate == 0 && e->current_frame == 0) activate_and_sound(e);
            } else if (i == tile_kind::teleporter) {
                e->set_teleport();
                move_x = move_y = 0;
                break;
            } else if (i == tile_kind::exit) {
                e->set_exit();
                break;
            }
        }
        if (e->walkable == 0 && e->spacesaver == 0) move_x = move_y = 0;
    }
    return (move_x != 0 || move_y != 0) ? 1 : 0;
}

void FGEntityList::check_fg_hit(int dir, SDL_Rect char_box) {
    const int ts = pinfo->tilesize;
    int prx = char_box.x, pry = char_box.y;
    play_rules::step_point(dir, play_rules::hero_step, prx, pry);
    for (node* n = first; n; n = n->next) {
        FGEntity* e = n->fgentity;
        const SDL_Rect fgr = e->map_square();
        if (!(std::abs(fgr.x - prx) < ts && std::abs(fgr.y - pry) < ts)) continue;
        if (!e->character && !e->generator_flag) continue;
        if (e->character) play(play_rules::ugh);
        e->update_hitpoints(pinfo->damage);
        e->flash_turns = play_rules::flash_turns;
    }
}
