// What the parts of the play engine share: the hero's step, his place in
// the list's queries and the sample names the play logic plays. Private to
// the entity list's source files.
#ifndef QUENDRIK_FGENTITYLIST_RULES_H
#define QUENDRIK_FGENTITYLIST_RULES_H

#include "directions.h"

namespace play_rules {

constexpr int hero_step = 10;             // pixels a frame
constexpr int hero_list_position = 9999;  // the list_count that names the hero
// What a strike shows (no rule reads them): the struck one's light copy for
// the turn of the strike and the next, and a puff for three turns where one
// was destroyed.
constexpr int flash_turns = 2;
constexpr int puff_turns = 3;
constexpr const char* chop = "data/sounds/samples/chop.wav";
constexpr const char* splat = "data/sounds/samples/splat.wav";
constexpr const char* slice = "data/sounds/samples/slice.wav";
constexpr const char* ugh = "data/sounds/samples/ugh.wav";
// Our additions to the classic sounds: the events of play. A sample list
// without one of them leaves that event silent, as before.
constexpr const char* key_sample = "data/sounds/samples/key.wav";
constexpr const char* treasure_sample = "data/sounds/samples/treasure.wav";
constexpr const char* powerup_sample = "data/sounds/samples/powerup.wav";
constexpr const char* door_sample = "data/sounds/samples/door.wav";
constexpr const char* teleport_sample = "data/sounds/samples/teleport.wav";
constexpr const char* trap_sample = "data/sounds/samples/trap.wav";
constexpr const char* generator_sample = "data/sounds/samples/generator.wav";
// The guardian's blow lands with its roar as well as the classic slice.
constexpr const char* guardian_sample = "data/sounds/samples/guardian.wav";

// Division and remainder rounding towards minus infinity. For every probe
// inside the map they equal the machine's truncating rule; a probe left of or
// above the map then falls into column or row -1, outside the grid, and the
// step is still cut flush at the map's edge.
inline int floor_div(int a, int b) { return (a >= 0) ? a / b : -((-a + b - 1) / b); }
inline int floor_mod(int a, int b) { return a - floor_div(a, b) * b; }

// Moves (x, y) by amt in each axis the direction uses.
inline void step_point(int dir, int amt, int& x, int& y) {
    if (dir < DIR_N || dir >= direction_count) return;
    if (goes_north(dir)) y -= amt;
    if (goes_south(dir)) y += amt;
    if (goes_east(dir)) x += amt;
    if (goes_west(dir)) x -= amt;
}

}  // namespace play_rules

#endif
