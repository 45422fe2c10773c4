// Level checks: structure, entity values and the winnability searches.
#include "level_check.h"

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace levelc {

namespace {

// Decides whether a level is well formed and can be won. check_level goes through the cells, then
// the entities, and throws Error at the first broken rule; once these pass it runs find_route, a
// breadth-first search whose state is a cell plus the keys picked and doors opened so far.
// find_route throws no Error of its own: it reports failure as a Route with won still false, which
// check_level turns into a message. check_campaign looks across levels instead, at their numbering
// and the targets of their exits.
std::string cell_name(int x, int y) {
    return "column " + std::to_string(x) + ", row " + std::to_string(y);
}

// v1 of a door is its need-key flag. A door with 0 gets no bit in the search and is plain floor to
// it.
bool is_locked_door(const Entity& e) { return is_door(e.index) && e.v1 != 0; }

}  // namespace

// A step and any teleport after it count as one, so the first exit met lies on a route with the
// fewest steps. A cell can be visited again with other keys or doors, because those change what
// can be passed.
Route find_route(const Level& lv) {
    Route route;
    const int w = lv.width, h = lv.height;
    const int ncells = w * h;
    // Per cell: keys lying there, the locked door there, teleporter target, exit.
    std::vector<std::vector<int>> keys_at(ncells);
    std::vector<int> door_at(ncells, -1), tele_to(ncells, -1);
    std::vector<char> exit_at(ncells, 0);
    int nkeys = 0, ndoors = 0;
    std::vector<int> door_order;  // door ids in entity order, for knocking
    std::vector<int> door_cell;
    for (const Entity& e : lv.entities) {
        // The search can be called without check_level, and an outside position would index past
        // the per-cell tables.
        if (!lv.inside(e.x, e.y)) continue;
        int c = e.y * w + e.x;
        if (e.index == kKey) {
            // Key and door ids count up from 0 in entity order and become bit numbers in State:
            // the third key is bit 2, value 4.
            keys_at[c].push_back(nkeys++);
        } else if (is_locked_door(e)) {
            door_at[c] = ndoors;
            door_cell.push_back(c);
            ++ndoors;
        } else if (e.index == kTeleporter) {
            // The first teleporter whose target is inside the map wins for its cell.
            if (tele_to[c] < 0 && lv.inside(e.v1, e.v2)) tele_to[c] = e.v2 * w + e.v1;
        } else if (e.index == kExit) {
            exit_at[c] = 1;
        }
    }
    // With more than 21 ids a mask would outgrow its 21-bit slot in pack, and different states
    // could look the same in seen.
    if (nkeys > 21 || ndoors > 21) return route;  // check_level reports this
    auto walkable = [&](int c) { return lv.cells[c].walk != 0; };

    struct State {
        int cell;
        uint32_t picked, opened;
    };
    // Bits 0..20 hold the cell, 21..41 the picked keys, 42..62 the opened doors. Cell 5 with key 0
    // picked and door 1 opened packs as 5 + 2^21 + 2^43. The slots stay apart only while cell
    // numbers are below 2^21 = 2097152.
    auto pack = [](const State& s) {
        return static_cast<uint64_t>(s.cell) | (static_cast<uint64_t>(s.picked) << 21) |
               (static_cast<uint64_t>(s.opened) << 42);
    };
    auto popcount = [](uint32_t v) { return __builtin_popcount(v); };
    // Standing in s.cell: touch the 3x3 around it.
    auto touch = [&](State& s) {
        int cx = s.cell % w, cy = s.cell / w;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int x = cx + dx, y = cy + dy;
                if (!lv.inside(x, y)) continue;
                // Setting a bit twice changes nothing, so a key counts once however often he
                // passes it. Walls are not looked at, so a key is also taken past a corner.
                for (int k : keys_at[y * w + x]) s.picked |= 1u << k;
            }
        // Doors come after keys, so a key picked up in this very cell can already open a door
        // beside it.
        for (int d = 0; d < ndoors; ++d) {
            int dc = door_cell[d];
            int dx = dc % w - cx, dy = dc / w - cy;
            if (dx < -1 || dx > 1 || dy < -1 || dy > 1) continue;
            if (s.opened & (1u << d)) continue;
            // Keys in hand are picked minus opened, since each opened door spent one. With 2
            // picked and 1 opened, one key is left: the first closed door in entity order takes
            // it, and a second one in reach stays shut.
            if (popcount(s.picked) > popcount(s.opened)) s.opened |= 1u << d;
        }
    };

    std::unordered_set<uint64_t> seen;
    std::deque<State> queue;
    if (!lv.inside(lv.start_x, lv.start_y)) return route;
    State s0{lv.start_y * w + lv.start_x, 0, 0};
    touch(s0);
    seen.insert(pack(s0));
    queue.push_back(s0);
    const int dxs[4] = {0, 1, 0, -1}, dys[4] = {-1, 0, 1, 0};
    while (!queue.empty()) {
        State s = queue.front();
        queue.pop_front();
        ++route.states;
        int cx = s.cell % w, cy = s.cell / w;
        for (int k = 0; k < 4; ++k) {
            int x = cx + dxs[k], y = cy + dys[k];
            if (!lv.inside(x, y)) continue;
            int c = y * w + x;
            if (!walkable(c)) continue;
            // touch has already knocked on this door from the cell he stands in, so a bit still
            // unset means there was no key left for it.
            if (door_at[c] >= 0 && !(s.opened & (1u << door_at[c]))) continue;
            State n{c, s.picked, s.opened};
            // Tested before touch, so the counts are what he held on stepping here; keys that only
            // the exit cell reaches are not included.
            if (exit_at[c]) {
                route.won = true;
                route.exit_x = x;
                route.exit_y = y;
                route.keys_collected = popcount(n.picked);
                route.doors_unlocked = popcount(n.opened);
                return route;
            }
            // A teleporter takes him on at once; a chain of them is followed.
            for (int hops = 0; tele_to[n.cell] >= 0 && hops < 64; ++hops) {
                // The cap of 64 hops ends a ring of teleporters aimed at each other, which would
                // otherwise loop forever.
                n.cell = tele_to[n.cell];
            }
            touch(n);
            // insert reports false for a state seen before, so each state is queued once and the
            // search must end.
            if (seen.insert(pack(n)).second) queue.push_back(n);
        }
    }
    return route;
}

void check_level(const Level& lv) {
    const std::string& f = lv.file;
    if (lv.width <= 0 || lv.height <= 0) throw Error(f + ": the map is empty");
    for (int y = 0; y < lv.height; ++y)
        for (int x = 0; x < lv.width; ++x) {
            const Cell& c = lv.at(x, y);
            // Cell starts with index -1, so a cell that no line gave is caught here; the message
            // names its position instead of a line.
            if (c.index < 0) throw Error(f + ": " + cell_name(x, y) + " has no kind");
            if (c.index > 176)
                throw Error(where(f, c.line) + "cell kind " + std::to_string(c.index) +
                            " is not a background kind");
            // This also keeps doors and exits off the edge, since entities must stand on walkable
            // cells.
            bool edge = x == 0 || y == 0 || x == lv.width - 1 || y == lv.height - 1;
            if (edge && c.walk)
                throw Error(where(f, c.line) + "the level is not enclosed: " + cell_name(x, y) +
                            " on the edge is walkable");
        }
    if (!lv.inside(lv.start_x, lv.start_y))
        throw Error(where(f, lv.start_line) + "the hero starts outside the map");
    if (!lv.at(lv.start_x, lv.start_y).walk)
        throw Error(where(f, lv.start_line) + "the hero starts on a cell he cannot walk");
    int exits = 0, keys = 0, locked = 0;
    // Gathered before the main loop, so a teleporter listed ahead of a door still finds it.
    std::unordered_map<int, const Entity*> blocker_at;  // doors and generators
    for (const Entity& e : lv.entities)
        if (is_door(e.index) || e.index == kGenerator) blocker_at[e.y * lv.width + e.x] = &e;
    for (const Entity& e : lv.entities) {
        std::string at = where(f, e.line);
        if (!lv.inside(e.x, e.y))
            throw Error(at + "entity at " + cell_name(e.x, e.y) + " is outside the map");
        if (!lv.at(e.x, e.y).walk)
            throw Error(at + "entity at " + cell_name(e.x, e.y) + " stands on a blocked cell");
        int i = e.index;
        if (is_monster(i)) {
            int ranged = i <= kLastRangedMonster ? 1 : 0;
            if (e.v1 != ranged)
                throw Error(at + "monster " + std::to_string(i) + " must have ranged flag " +
                            std::to_string(ranged));
            if (e.v2 < 1 || e.v2 > 1000) throw Error(at + "monster hit points out of 1..1000");
            if (e.v3 < 0 || e.v3 > 100) throw Error(at + "monster damage out of 0..100");
        } else if (i == kKey) {
            ++keys;
        } else if (i == kTeleporter) {
            if (!lv.inside(e.v1, e.v2))
                throw Error(at + "teleporter target " + cell_name(e.v1, e.v2) +
                            " is outside the map");
            if (!lv.at(e.v1, e.v2).walk)
                throw Error(at + "teleporter target " + cell_name(e.v1, e.v2) + " is blocked");
            // Refuses chains, and also a teleporter aimed at its own cell, which finds itself in
            // this loop.
            for (const Entity& o : lv.entities)
                if (o.x == e.v1 && o.y == e.v2 && o.index == kTeleporter)
                    throw Error(at + "teleporter target " + cell_name(e.v1, e.v2) +
                                " is itself a teleporter");
            if (blocker_at.count(e.v2 * lv.width + e.v1))
                throw Error(at + "teleporter target " + cell_name(e.v1, e.v2) +
                            " holds a door or generator");
        } else if (i == kExit) {
            ++exits;
            if (e.v1 < 0 || e.v1 > 20) throw Error(at + "exit's next level out of 0..20");
        } else if (i == kScroll) {
        } else if (is_door(i)) {
            if (e.v1 != 0 && e.v1 != 1) throw Error(at + "door need-key flag must be 0 or 1");
            if (e.v1) ++locked;
        } else if (i >= kFirstPowerUp && i <= kLastPowerUp) {
            // A change may be negative, so -20 passes, while 0 is refused.
            if (e.v1 == 0 || e.v1 < -255 || e.v1 > 255)
                throw Error(at + "power-up change out of -255..255 or 0");
        } else if (i >= kFirstTreasure && i <= kLastTreasure) {
            if (e.v1 < 5 || e.v1 > 500) throw Error(at + "treasure value out of 5..500");
        } else if (i == kGenerator) {
            if (!is_monster(e.v1))
                throw Error(at + "generator must make a monster, " + std::to_string(kFirstMonster) +
                            ".." + std::to_string(kLastMonster));
            if (e.v2 < 1 || e.v2 > 500) throw Error(at + "generator hit points out of 1..500");
        } else if (i >= kFirstTrap && i <= kLastTrap) {
            if (e.v1 < 1 || e.v1 > 100) throw Error(at + "trap damage out of 1..100");
        } else if (i == kRune) {
            if (e.v1 < 1 || e.v1 > 20) throw Error(at + "rune's strike damage out of 1..20");
        } else {
            throw Error(at + "tile index " + std::to_string(i) + " is not an entity kind");
        }
    }
    if (exits == 0) throw Error(f + ": the level has no exit");
    // Must come before the search: find_route gives up on such counts with won false, and the
    // message would then blame walls and keys.
    if (keys > 21 || locked > 21)
        throw Error(f + ": more than 21 keys or locked doors; the key search cannot follow them");
    Route r = find_route(lv);
    if (!r.won)
        throw Error(where(f, lv.start_line) +
                    "no exit can be reached from the start (walls, and locked doors with the "
                    "keys found on the way)");
}

void check_campaign(const std::vector<Level>& levels) {
    for (size_t k = 0; k < levels.size(); ++k) {
        const Level& lv = levels[k];
        // The number is compared with the place in the vector, so the levels must be passed in
        // order, level 1 first.
        if (lv.number != static_cast<int>(k) + 1)
            throw Error(lv.file + ": levels must be numbered 1, 2, ... without gaps; expected " +
                        std::to_string(k + 1));
        // With three levels the exits must hold 2, 3 and 0.
        int want = k + 1 == levels.size() ? 0 : lv.number + 1;
        for (const Entity& e : lv.entities)
            if (e.index == kExit && e.v1 != want)
                throw Error(where(lv.file, e.line) + "the exit leads to level " +
                            std::to_string(e.v1) + "; it must lead to " + std::to_string(want) +
                            (want == 0 ? " (the last level ends the game)" : ""));
    }
}

}  // namespace levelc
