// The hero state record, direction codes and the small helpers every part of
// the game shares.
#ifndef QUENDRIK_MISC_H
#define QUENDRIK_MISC_H

#include <cstdint>
#include <memory>
#include <string>

#include "directions.h"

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

// "maps/level" + number + ".ppm".
std::string get_level_filename(int level_number);

// Debug dump of the record to standard output.
void print_drux_info(const drux_info* p);

// The traits of a tile kind's index range: its images with their file name
// suffixes and up to three numeric properties (value, bounds, label). An
// unused property slot holds 0, bounds 0 and 0 and the label " ". The
// labels and suffixes point at constant tables that live for the whole run.
struct tile_info {
    const char* name;  // set by the catalogue, null from process_tile
    int num_images;    // images of the kind and entries of suffix in use
    int first_prop;
    int second_prop;
    int third_prop;
    int first_min;
    int first_max;
    int second_min;
    int second_max;
    int third_min;
    int third_max;
    const char* first_string;
    const char* second_string;
    const char* third_string;
    const char* const* suffix;  // entry i names image i, e.g. "_n_1.gif"
};

// Builds the descriptor of the range index falls in. first_flag 1 gives
// monsters (177 to 192) and the hero (255) their three ranged-attack images,
// and monsters a first value of 1. The name "data/TEMP" stands for index 250.
// Indexes outside 0 to 255, negative ones too, get the plain one-image
// ".gif" descriptor.
std::unique_ptr<tile_info> process_tile(int index, int first_flag, const char* tilename);

// Debug dump of a descriptor (14 lines) to standard output.
void print_tile_info(const tile_info* t);

// a + delta, held within the range of an int: hit points and score grow and
// shrink by numbers that level files give, however large.
int add_clamped(int a, long long delta);

// A blow of `force` on a monster or generator: it dies when the blow takes
// its hit points to 0 or below (worked out in 64 bits, so no overflow),
// else it loses that many.
void take_blow(int& hitpoints, int& dead, int force);

#endif
