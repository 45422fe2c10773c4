// The hero state record, direction codes and the small helpers every part of
// the game shares.
#ifndef QUENDRIK_MISC_H
#define QUENDRIK_MISC_H

#include <SDL.h>

#include <cstdint>
#include <string>

// Direction codes: 0 north, then clockwise to 7 north-west; -1 for none.
enum Direction {
    DIR_NONE = -1,
    DIR_N = 0,
    DIR_NE = 1,
    DIR_E = 2,
    DIR_SE = 3,
    DIR_S = 4,
    DIR_SW = 5,
    DIR_W = 6,
    DIR_NW = 7,
};

// The one hero record of a run. Positions are pixels unless the name says
// tiles; "a" fields are map coordinates, the others window coordinates.
// Fields 13 to 37 are the play-area geometry the background renderer keeps.
struct drux_info {
    int32_t hitpoints;
    int32_t base_health;
    int32_t damage;
    int32_t ranged;
    int32_t dead;
    int32_t keys;
    int32_t level;
    int32_t score;
    int32_t direction;
    int32_t read_scroll;
    int32_t level_done;
    int32_t next_level;
    int32_t map_width;
    int32_t map_height;
    int32_t win_width;
    int32_t win_height;
    int32_t map_width_in_tiles;
    int32_t map_height_in_tiles;
    int32_t win_width_in_tiles;
    int32_t win_height_in_tiles;
    int32_t tilesize;
    int32_t drux_x;
    int32_t drux_y;
    int32_t drux_ax;
    int32_t drux_ay;
    int32_t center_x;
    int32_t center_y;
    int32_t drux_center_ax;
    int32_t drux_center_ay;
    int32_t win_ax;
    int32_t win_ay;
    int32_t tile_start_x;
    int32_t tile_stop_x;
    int32_t tile_start_y;
    int32_t tile_stop_y;
    int32_t tile_ax_in_win;
    int32_t tile_ay_in_win;
};

// Sets the twelve game-state fields to the values a new game starts with.
void set_start_values(drux_info* p);

// A rectangle with each value cut to the 16 bits SDL_Rect holds.
SDL_Rect makerect(int x, int y, int w, int h);

// Frame pacing: returns no earlier than 100 ms after the previous call was
// entered. The clock is SDL_GetTicks unless a test or a recorded session
// puts another in its place.
void wait_frame();
using frame_clock_fn = Uint32 (*)();
using frame_sleep_fn = void (*)(Uint32 ms);
void set_frame_clock(frame_clock_fn now, frame_sleep_fn sleep);
void reset_frame_clock();

// "maps/level" + number + ".ppm".
std::string get_level_filename(int level_number);

// Debug dump of the record to standard output.
void print_drux_info(const drux_info* p);

#endif
