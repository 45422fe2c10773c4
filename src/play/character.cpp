/*
 * Moves one monster by a proposal and its outcome. find_dir reads the hero's position from the
 * shared drux_info record and proposes a step and a facing, and update applies the step it is
 * handed. What update sees, a step or a standstill, feeds the counters that make a later find_dir
 * leave the chase for a random detour. Both read through pinfo, so set_drux_info must come first.
 */
#include "character.h"

#include <cstdlib>
#include <ctime>

#include "directions.h"
#include "frame.h"
#include "geometry.h"
#include "input.h"
#include "tile_kinds.h"

namespace {
// The % operator keeps the sign of its left side, hence the added count: with 8 directions, -1
// becomes 7 and 9 becomes 1.
int wrap8(int d) { return ((d % direction_count) + direction_count) % direction_count; }
}  // namespace

Character::Character() {
    onscreen = 0;
    animate = 0;
    walkable = 0;
    // Makes map_square read box as map pixels instead of cells, matching set_location below.
    character = 1;
    rate_div = 2;
    num_frames_action = 3;
    direction = DIR_N;
}

Character::~Character() = default;

void Character::set_drux_info(drux_info* p) { pinfo = p; }

void Character::set_tileinfo(int first_prop, int second_prop, int third_prop) {
    ranged = first_prop;
    hitpoints = second_prop;
    damage = third_prop;
    stationary = 0;
    // Three speed classes repeat along the monster kinds.
    switch (((index - tile_kind::monster_first) % 3 + 3) % 3) {
        case 0:
            // Intelligence also fixes the step and the strike interval in find_dir: 50 gives 5
            // pixels and 25 turns, 40 gives 4 and 30, 30 gives 3 and 35.
            intelligence = 50;
            rate_div = 2;
            break;
        case 1:
            intelligence = 40;
            rate_div = 3;
            break;
        default:
            intelligence = 30;
            rate_div = 4;
            break;
    }
}

void Character::set_location(int x, int y) {
    int w = tile_size, h = tile_size;
    if (SDL_Surface* s = image(0)) {
        w = s->w;
        h = s->h;
    }
    box = makerect(tile_size * x, tile_size * y, w, h);
    // Holds map pixels only until update first clips it, which turns it into window pixels.
    current_box = box;
}

// Off screen it returns -1 and leaves move_x and move_y as the caller set them.
int Character::find_dir(int& move_x, int& move_y) {
    const int step = intelligence / 10;
    const int attack_frames = (100 - intelligence) / 2;
    const int dx = std::abs(box.x - pinfo->drux_ax);
    const int dy = std::abs(box.y - pinfo->drux_ay);
    int dir = direction;

    // Off screen the monster is frozen.
    if (!onscreen) return -1;

    attack_flag = 0;
    // The count starts far above the limit, so the first strike needs no wait; after a strike it
    // climbs again from 0.
    if (attack_count < attack_frames) attack_count += 1;

    int chase = 1;
    // A detour begins after 100 still turns and lasts while random_count climbs from 0 back to
    // 100.
    if (stuck_count == 100 || random_count < 100) {
        chase = 0;
        if ((stuck_x > dx || stuck_y > dy) && random_count > 10) {
            // The detour has brought it closer on some axis: chase again.
            chase = 1;
            // A distance is never below 0, so -1 keeps the test above false until the next detour
            // records real distances.
            stuck_x = stuck_y = -1.0f;
            random_count = 100;
            stuck_count = 0;
        } else if (dx > 64 || dy > 64) {
            if (stuck_count == 100) {
                random_count = 0;
                stuck_x = static_cast<float>(dx);
                stuck_y = static_cast<float>(dy);
            } else {
                random_count += 1;
            }
            // update runs dir_count from 0 to 10 during a detour, so a heading is kept for 11
            // turns before a new one is drawn.
            if (dir_count == 0 || stuck_count == 100) {
                seed_random();  // the calendar second, through the input layer
                if (stuck_count == 100) {
                    // Turn to a random side: 45 degrees off a diagonal, 90 off
                    // a straight direction; remember the other side.
                    const int turn = is_diagonal(direction) ? 1 : 2;
                    const int side = rand() % 2;
                    dir = wrap8(side == 1 ? direction - turn : direction + turn);
                    stuck_dir = wrap8(side == 1 ? direction + turn : direction - turn);
                } else if (random_count == 1 && still_stuck == 1) {
                    dir = stuck_dir;  // the first side did not move: try the other
                } else {
                    // 0 keeps the heading, 1 turns it by 45 degrees and 2 by 90 degrees the other
                    // way.
                    const int r = rand() % 3;
                    if (r == 1) dir = wrap8(direction + 1);
                    if (r == 2) dir = wrap8(direction - 2);
                }
            }
            if (dir != DIR_NONE) {
                move_x = direction_step(dir).dx * step;
                move_y = direction_step(dir).dy * step;
            }
            stuck_count = 0;
        } else {
            // Standing beside the hero counts as still too, so near him the count is cleared and
            // no detour starts.
            stuck_count = 0;
            chase = 1;
        }
    }

    if (chase) {
        int hx = 0, hy = 0;
        // An axis on which the two are at most a tile apart keeps 0 and gets no step. With step 5
        // and 32-pixel tiles, a distance of 40 moves 5, 35 moves 3 and 20 moves nothing.
        if (box.x > pinfo->drux_ax + tile_size) hx = -1;
        if (box.x + tile_size < pinfo->drux_ax) hx = 1;
        if (box.y > pinfo->drux_ay + tile_size) hy = -1;
        if (box.y + tile_size < pinfo->drux_ay) hy = 1;
        // Full steps while far; the last step ends one tile from the hero.
        move_x = (dx < step + tile_size) ? (dx - tile_size) * hx : hx * step;
        move_y = (dy < step + tile_size) ? (dy - tile_size) * hy : hy * step;
        if (hx == 0 && hy == 0) {
            if (attack_count >= attack_frames) {
                attack_flag = 1;
                attack_count = 0;
            }
            // Face the hero by centres.
            const int half = tile_size / 2;
            const int cx = box.x + half - pinfo->drux_center_ax;
            const int cy = box.y + half - pinfo->drux_center_ay;
            // This changes only the facing, as the step is already computed. A centre 20 pixels
            // right of the hero's gives -1, one 10 pixels off gives 0.
            hx = (cx > half) ? -1 : (cx < -half ? 1 : 0);
            hy = (cy > half) ? -1 : (cy < -half ? 1 : 0);
        }
        static const int kDir[3][3] = {
            // hy = -1, 0, +1 for hx = -1
            {DIR_NW, DIR_W, DIR_SW},
            // hx = 0
            {DIR_N, DIR_NONE, DIR_S},
            // hx = +1
            {DIR_NE, DIR_E, DIR_SE},
        };
        dir = kDir[hx + 1][hy + 1];
    }

    if (dir != direction) current_frame = 0;
    // DIR_NONE is returned but not stored, so the monster keeps its last facing.
    if (dir != DIR_NONE) direction = dir;
    return dir;
}

int Character::attack_status() { return attack_flag; }

void Character::update(int move_x, int move_y) {
    // Tested at the position before the move, so a step out of the window is still carried out and
    // clipped.
    if (!square_visible(pinfo, box.x, box.y)) {
        onscreen = 0;
        return;
    }
    box.x = static_cast<Sint16>(box.x + move_x);
    box.y = static_cast<Sint16>(box.y + move_y);
    onscreen = 1;

    const int still = (move_x == 0 && move_y == 0);
    stuck_count = still ? stuck_count + 1 : 0;
    // random_count is 0 on a detour's first turn, so this notes whether the side tried first was
    // blocked.
    still_stuck = (still && random_count == 0) ? 1 : 0;
    if (random_count < 100) dir_count = (dir_count == 10) ? 0 : dir_count + 1;

    clip_to_window(pinfo, box.x, box.y, current_box, portion_box);

    // Three frames play as 0, 1, 2, 1, 0. update_frame adds frame_dir without a range check, so
    // the turn at either end must be made here first.
    if (current_frame == num_frames_action - 1) frame_dir = -1;
    if (current_frame == 0) frame_dir = 1;
}

void Character::update_frame() {
    // The count passes through 0 to rate_div, so a rate_div of 2 changes the frame on every third
    // call.
    if (rate_count == rate_div) {
        current_frame += frame_dir;
        rate_count = 0;
    } else {
        rate_count += 1;
    }
}

int Character::get_intelligence() { return intelligence; }

void Character::update_hitpoints(int force) { take_blow(hitpoints, dead, force); }

int Character::check_status() { return dead ? 1 : 0; }
