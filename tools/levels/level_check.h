// The checks every level passes before it ships: it is well formed, enclosed,
// its entities make sense, and it can be won.
#ifndef QUENDRIK_LEVEL_CHECK_H
#define QUENDRIK_LEVEL_CHECK_H

#include <string>
#include <vector>

#include "level_model.h"

namespace levelc {

// What the key search found, for the checks and the tests.
struct Route {
    bool won = false;
    int exit_x = -1, exit_y = -1;  // the exit reached
    int keys_collected = 0;        // on the shortest winning route
    int doors_unlocked = 0;
    long states = 0;  // states visited by the search
};

// Cell-level search over (cell, keys picked, doors unlocked). The hero walks
// between side-by-side walkable cells; standing in a cell he touches the eight
// around it, which picks up keys and knocks on locked doors (a knock spends a
// key whenever he carries one, wanted or not). A locked door's cell is passable
// once it is unlocked, a free door always; monsters and generators can be
// fought through. Stepping on a teleporter puts him on its target cell;
// stepping on an exit wins.
Route find_route(const Level& level);

// Throws Error("file:line: message") on the first fault found.
void check_level(const Level& level);

// Level numbers run 1..N; every exit of level n leads to n+1, the last's to 0.
void check_campaign(const std::vector<Level>& levels);

}  // namespace levelc

#endif
