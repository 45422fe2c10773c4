/*
 * Holds the hero's starting values, the rectangle and level name helpers, and the pacing of
 * frames. Pacing works through three file-level variables: two function pointers for the clock and
 * the sleep, and the deadline wait_frame keeps between calls. Replacing the clock also clears that
 * deadline.
 */
#include "misc.h"

#include <cstdio>

// The map, window and position fields are not touched, so they keep what they held before.
void set_start_values(drux_info* p) {
    p->hitpoints = 200;
    p->base_health = 200;
    p->damage = 5;
    p->ranged = 1;
    p->dead = 0;
    p->keys = 0;
    p->level = 1;
    p->score = 0;
    p->direction = DIR_S;
    p->read_scroll = 0;
    p->level_done = 0;
    p->next_level = -1;
}

// Values outside 16 bits wrap rather than clamp: a width of 70000 becomes 4464, and -1 becomes
// 65535.
SDL_Rect makerect(int x, int y, int w, int h) {
    SDL_Rect r;
    r.x = static_cast<Sint16>(x);
    r.y = static_cast<Sint16>(y);
    r.w = static_cast<Uint16>(w);
    r.h = static_cast<Uint16>(h);
    return r;
}

namespace {

Uint32 sdl_clock() { return SDL_GetTicks(); }
void sdl_sleep(Uint32 ms) { SDL_Delay(ms); }

frame_clock_fn frame_now = sdl_clock;
frame_sleep_fn frame_sleep = sdl_sleep;
Uint32 next_tick = 0;

}  // namespace

void set_frame_clock(frame_clock_fn now, frame_sleep_fn sleep) {
    frame_now = now;
    frame_sleep = sleep;
    // A deadline taken from the old clock means nothing on the new one and could cause a long
    // sleep.
    next_tick = 0;
}

void reset_frame_clock() { set_frame_clock(sdl_clock, sdl_sleep); }

void wait_frame() {
    Uint32 this_tick = frame_now();
    // The deadline is compared by signed difference, so the cadence holds
    // when the 32-bit millisecond counter wraps after 49 days.
    Sint32 ahead = static_cast<Sint32>(next_tick - this_tick);
    if (ahead > 0) frame_sleep(static_cast<Uint32>(ahead));
    // Counted from the entry, not from the end of the sleep. A call entered at 1000 sets 1100; the
    // next, entered at 1040, sleeps 60 and sets 1140.
    next_tick = this_tick + 100;
}

std::string get_level_filename(int level_number) {
    return "maps/level" + std::to_string(level_number) + ".ppm";
}

// Prints part of the record: dead, direction, read_scroll, level_done, next_level and the tile
// range fields are left out.
void print_drux_info(const drux_info* p) {
    printf("hitpoints: %d\n", p->hitpoints);
    printf("base_health: %d\n", p->base_health);
    printf("damage: %d\n", p->damage);
    printf("ranged: %d\n", p->ranged);
    printf("keys: %d\n", p->keys);
    printf("level: %d\n", p->level);
    printf("score: %d\n", p->score);
    printf("map_width: %d\n", p->map_width);
    printf("map_height: %d\n", p->map_height);
    printf("map_width_in_tiles: %d\n", p->map_width_in_tiles);
    printf("map_height_in_tiles: %d\n", p->map_height_in_tiles);
    printf("win_width: %d\n", p->win_width);
    printf("win_height: %d\n", p->win_height);
    printf("tilesize: %d\n", p->tilesize);
    printf("drux_x: %d\n", p->drux_x);
    printf("drux_y: %d\n", p->drux_y);
    printf("drux_ax: %d\n", p->drux_ax);
    printf("drux_ay: %d\n", p->drux_ay);
    printf("center_x: %d\n", p->center_x);
    printf("center_y: %d\n", p->center_y);
    printf("drux_center_ax: %d\n", p->drux_center_ax);
    printf("drux_center_ay: %d\n", p->drux_center_ay);
    printf("win_ax: %d\n", p->win_ax);
    printf("win_ay: %d\n", p->win_ay);
}
