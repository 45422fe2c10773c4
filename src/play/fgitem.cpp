/*
 * Holds the state of one item and acts on it by tile index. The setters load the values a kind
 * needs, and activate() then applies them to the shared play state in pinfo, returning 1 when the
 * touch pass should take the item off the chain. Animated items are also activated in each turn
 * they are on screen, which is how teleporters, exits and opening doors advance. Generators
 * instead count down in spawn() and lose hit points to the hero's strikes.
 */
#include "fgitem.h"

#include "geometry.h"

FGItem::FGItem() {
    stationary = 1;
    animate = 0;
    // Blocks steps by default, unless it is also a space saver; the hero takes such an item from
    // the next cell, through the touch pass.
    walkable = 0;
    num_frames_action = 0;
    generator_flag = 0;
}

FGItem::~FGItem() = default;

void FGItem::set_numframes(int first_prop) { num_frames = first_prop; }

void FGItem::set_teleporterinfo(int first_prop, int second_prop) {
    x = first_prop;
    y = second_prop;
    rate_div = 5;
    // Without this the entity pass would not call activate(), and a teleport flagged by the
    // walkability query would wait for a touch.
    animate = 1;
    anim_way = 1;
}

void FGItem::set_nextlevel(int first_prop) {
    next_level = first_prop;
    rate_div = 3;
    animate = 1;
    anim_way = 1;
}

void FGItem::set_needkey(int first_prop) {
    need_key = first_prop;
    rate_div = 15;
}

void FGItem::set_pointchange(int first_prop) { point_change = first_prop; }
void FGItem::set_scorechange(int first_prop) { score_change = first_prop; }
void FGItem::set_damage(int first_prop) { trap_damage = first_prop; }

void FGItem::set_generatorinfo(int first_prop, int second_prop) {
    monster_index = first_prop;
    hitpoints = second_prop;
    generator_flag = 1;
}

void FGItem::set_spacesaver() { spacesaver = 1; }

// Frames run up to the last and back again. The count goes from 0 to rate_div before a step, so a
// rate_div of 5 changes the frame on every sixth call.
void FGItem::animation_step() {
    if (current_frame == num_frames - 1) anim_way = -1;
    if (current_frame == 0) anim_way = 1;
    if (rate_count == rate_div) {
        current_frame += anim_way;
        rate_count = 0;
    } else {
        rate_count += 1;
    }
}

// Closed, opening, open for good. A knock with a key (or on a door that needs
// none) starts the opening; the key is spent at the knock. The door then steps
// on its own and is walkable 32 steps after the knock.
void FGItem::open_door() {
    if (current_frame == num_frames - 1) {
        walkable = 1;
        animate = 0;
    } else if (animate == 1) {
        // With three frames and rate_div 15, the knock leaves the count at 1: frame 1 comes on the
        // 15th step after it, frame 2 on the 31st, and the 32nd makes the door walkable.
        if (rate_count == rate_div) {
            current_frame += 1;
            rate_count = 0;
        } else {
            rate_count += 1;
        }
    } else if (pinfo->keys > 0 && (need_key & 1)) {
        animate = 1;
        rate_count += 1;
        pinfo->keys -= 1;
    } else if (need_key == 0) {
        animate = 1;
        rate_count += 1;
    }
}

int FGItem::activate() {
    if (index == tile_kind::key) {
        pinfo->keys += 1;
        return 1;
    }
    if (index == tile_kind::teleporter) {
        animation_step();
        if (teleport) {
            // Cleared at once, so one step onto the teleporter moves the hero once.
            teleport = 0;
            const int ts = pinfo->tilesize;
            pinfo->drux_ax = x * ts;
            pinfo->drux_ay = y * ts;
            // Re-centre the window on the hero, kept inside the map.
            pinfo->win_ax = ts / 2 + pinfo->drux_ax - pinfo->win_width / 2;
            if (pinfo->win_ax < 0) pinfo->win_ax = 0;
            if (pinfo->win_ax + pinfo->win_width > pinfo->map_width)
                pinfo->win_ax = pinfo->map_width - pinfo->win_width;
            pinfo->win_ay = ts / 2 + pinfo->drux_ay - pinfo->win_height / 2;
            if (pinfo->win_ay < 0) pinfo->win_ay = 0;
            if (pinfo->win_ay + pinfo->win_height > pinfo->map_height)
                pinfo->win_ay = pinfo->map_height - pinfo->win_height;
        }
        return 0;
    }
    if (index == tile_kind::exit) {
        animation_step();
        if (exit) {
            pinfo->level_done = 1;
            pinfo->next_level = next_level;
        }
        return 0;
    }
    if (index == tile_kind::scroll) {
        pinfo->read_scroll = 1;
        return 1;
    }
    if (tile_kind::is_door(index)) {
        open_door();
        return 0;
    }
    if (tile_kind::is_powerup(index)) {
        pinfo->hitpoints = add_clamped(pinfo->hitpoints, point_change);
        // Capped after the sum: 90 plus 25 with a base of 100 gives 100.
        if (pinfo->hitpoints > pinfo->base_health) pinfo->hitpoints = pinfo->base_health;
        return 1;
    }
    if (index == tile_kind::rune) {
        pinfo->damage = add_clamped(pinfo->damage, point_change);
        return 1;
    }
    if (tile_kind::is_treasure(index)) {
        pinfo->score = add_clamped(pinfo->score, score_change);
        return 1;
    }
    if (tile_kind::is_trap(index)) {
        // Widened before the sign change, since negating the lowest int would overflow.
        pinfo->hitpoints = add_clamped(pinfo->hitpoints, -static_cast<long long>(trap_damage));
        return 1;
    }
    return 0;  // generators, space savers and unknown kinds do nothing
}

void FGItem::update(int, int) {
    // The box holds a cell, so it is scaled to pixels here. Off screen, the clipped boxes keep
    // their old values and must not be drawn from.
    const int ax = tile_size * box.x, ay = tile_size * box.y;
    if (!square_visible(pinfo, ax, ay)) {
        onscreen = 0;
        return;
    }
    onscreen = 1;
    clip_to_window(pinfo, ax, ay, current_box, portion_box);
}

// Due on the call that wraps the count to 0. At rate 20 that is every 201st call; a respawn sets
// 197, so the fourth call after it is due.
int FGItem::spawn(int respawn) {
    if (spawn_count == 10 * spawn_rate) {
        spawn_count = 0;
    } else {
        spawn_count += 1;
    }
    if (respawn) spawn_count = 10 * spawn_rate - 3;
    return spawn_count == 0 ? 1 : 0;
}

void FGItem::get_spawn_info(int& mindex) { mindex = monster_index; }

void FGItem::update_hitpoints(int force) { take_blow(hitpoints, dead, force); }

int FGItem::check_status() { return dead ? 1 : 0; }
