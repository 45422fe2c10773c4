// The monsters' walkability queries in the turn and the spawner's free cells
// go through an index of the chain by cell. These tests play the same level twice, turn by turn
// with the same keys, once with the index and once with the plain scan of the whole chain, and hold
// the two games to each other after every turn: every entity's position, facing, frame and state,
// the hero record, the sounds and the picture in the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "input.h"
#include "tile_kinds.h"

using namespace fixture;

namespace {

// The calendar stands still, so that both games draw the same random
// detours whenever they draw them.
class StillClock : public Input {
  public:
    std::time_t get_time() override { return 1234567; }
};

// Everything of one game that a turn can change, as text, so that a
// difference reads plainly.
std::string state_of(Play& p) {
    std::string s;
    auto add = [&s](const char* name, long v) {
        s += name;
        s += '=';
        s += std::to_string(v);
        s += ' ';
    };
    const drux_info& r = p.rec;
    add("hero_x", r.drux_ax);
    add("hero_y", r.drux_ay);
    add("hp", r.hitpoints);
    add("dead", r.dead);
    add("keys", r.keys);
    add("score", r.score);
    add("done", r.level_done);
    add("win_x", r.win_ax);
    add("win_y", r.win_ay);
    add("count", p.list.node_count);
    s += '\n';
    for (FGEntityList::node* n = p.list.get_first(); n; n = n->next) {
        FGEntity* e = n->fgentity;
        add("i", e->get_index());
        add("x", e->box.x);
        add("y", e->box.y);
        add("dir", e->direction);
        add("frame", e->current_frame);
        add("walk", e->walkable);
        add("anim", e->animate);
        add("on", e->onscreen);
        add("status", e->check_status());
        add("attack", e->attack_status());
        s += '\n';
    }
    for (const std::string& sample : p.samples) s += sample + ' ';
    return s;
}

// The hero's keys on turn t: a walk round the room with the staff swung now
// and then, and some turns standing.
void keys_for(int t, int& dir, int& phase) {
    static const int round[] = {2, 2, 3, 4, -1, 4, 6, 6, 5, 0, -1, 0, 7, 1};
    dir = round[(t / 6) % 14];
    phase = (t % 17) >= 14 ? 1 : 0;
}

// Plays `turns` turns of the level in both games and compares them after
// every turn.
void expect_same_games(const std::string& level, int turns, int hero_hp = 1000000000) {
    StillClock clock;
    set_input(&clock);
    Play indexed(level, "maps/indexed.ppm");
    Play plain(level, "maps/plain.ppm");
    plain.list.set_square_index(false);
    indexed.rec.hitpoints = plain.rec.hitpoints = hero_hp;
    ASSERT_EQ(state_of(indexed), state_of(plain));
    for (int t = 0; t < turns; ++t) {
        int dir, phase;
        keys_for(t, dir, phase);
        indexed.turn(dir, phase);
        const std::string indexed_picture = describe(indexed.drawn());
        plain.turn(dir, phase);
        const std::string plain_picture = describe(plain.drawn());
        ASSERT_EQ(state_of(indexed), state_of(plain)) << "after turn " << t;
        ASSERT_EQ(indexed_picture, plain_picture) << "picture after turn " << t;
    }
    set_input(nullptr);
}

// n monsters of the three speeds on distinct cells of a w by h room, placed
// by a fixed sequence, none on the hero's cell.
std::vector<std::string> crowd(int w, int h, int n, int hx, int hy, unsigned seed, int hp) {
    std::vector<char> used(static_cast<size_t>(w) * h, 0);
    used[static_cast<size_t>(hy) * w + hx] = 1;
    std::vector<std::string> out;
    const int kinds[] = {kFast, kMiddle, kSlow, kPlain};
    while (static_cast<int>(out.size()) < n) {
        seed = seed * 1103515245u + 12345u;
        const int x = 1 + static_cast<int>((seed >> 8) % (w - 2));
        seed = seed * 1103515245u + 12345u;
        const int y = 1 + static_cast<int>((seed >> 8) % (h - 2));
        if (used[static_cast<size_t>(y) * w + x]) continue;
        used[static_cast<size_t>(y) * w + x] = 1;
        const int kind = kinds[out.size() % 4];
        out.push_back(entity(x, y, kind, kind == kFast ? 1 : 0, hp, 1));
    }
    return out;
}

TEST(SquareIndex, ACrowdedRoomPlaysAsWithThePlainScan) {
    // Most of the crowd within sight of the hero, so that they move, jostle
    // and block one another; the weak ones fall to his staff.
    const int w = 30, h = 24;
    // Teleporters round the hero: their space savers never block a monster
    // that walks over them.
    std::vector<std::string> e = {
        entity(13, 12, tile_kind::teleporter, 3, 3), entity(17, 12, tile_kind::teleporter, 26, 20),
        entity(15, 9, tile_kind::teleporter, 3, 20), entity(15, 15, tile_kind::teleporter, 26, 3)};
    for (const std::string& m : crowd(w, h, 260, 15, 12, 777u, 12)) e.push_back(m);
    expect_same_games(level_text(walled_room(w, h), 15, 12, e), 400);
}

TEST(SquareIndex, DoorsGeneratorsTeleportersAndItemsPlayAsWithThePlainScan) {
    // Walls inside the room, doors opening in the middle of a turn, a
    // teleporter with its space saver, generators adding monsters, keys and
    // treasure picked up, and monsters in and around all of it.
    std::vector<std::string> rows = walled_room(26, 20);
    for (int y = 1; y < 19; ++y)
        if (y != 9 && y != 10) rows[y][13] = '#';
    std::vector<std::string> e = {
        entity(13, 9, tile_kind::door_first, 0),
        entity(13, 10, tile_kind::door_first, 1),
        entity(5, 5, tile_kind::key),
        entity(6, 5, tile_kind::key),
        entity(8, 14, tile_kind::treasure_first, 100),
        entity(20, 4, tile_kind::teleporter, 4, 15),
        entity(3, 16, tile_kind::generator, kFast, 40),
        entity(22, 16, tile_kind::generator, kSlow, 40),
        entity(11, 3, tile_kind::trap_first, 5),
        entity(9, 12, tile_kind::powerup_first, 3),
        entity(4, 9, tile_kind::scroll),
    };
    for (const std::string& m : crowd(26, 20, 60, 7, 9, 4242u, 20)) {
        // Keep the cells the fixed entities and the inner wall use.
        int x = 0, y = 0;
        std::sscanf(m.c_str(), "%d %d", &x, &y);
        if (x == 13 || (x == 5 && y == 5) || (x == 6 && y == 5) || (x == 20 && y == 4) ||
            (x == 3 && y == 16) || (x == 22 && y == 16) || (x == 11 && y == 3) ||
            (x == 9 && y == 12) || (x == 4 && y == 9) || (x == 8 && y == 14))
            continue;
        e.push_back(m);
    }
    expect_same_games(level_text(rows, 7, 9, e), 500);
}

TEST(SquareIndex, AHeroWhoFallsPlaysAsWithThePlainScan) {
    // The crowd strikes until the hero dies; play goes on after his death.
    std::vector<std::string> e = crowd(20, 16, 80, 10, 8, 99u, 1000);
    expect_same_games(level_text(walled_room(20, 16), 10, 8, e), 200, 300);
}

TEST(SquareIndex, AFieldOfGeneratorsSpawnsAsWithThePlainScan) {
    // Generators of three kinds: a solid block of one kind (they never
    // refuse each other's cells), rows of the others beside it, some against
    // the walls, a crowd among them and the hero walking by; their monsters
    // come at the 200th poll and then every fourth poll where there was no
    // room, each seeing the ones spawned before it in the same turn.
    const int w = 30, h = 24;
    std::vector<std::string> e;
    std::vector<char> used(static_cast<size_t>(w) * h, 0);
    auto put = [&](int x, int y, int kind, int hp) {
        used[static_cast<size_t>(y) * w + x] = 1;
        e.push_back(entity(x, y, tile_kind::generator, kind, hp));
    };
    for (int y = 3; y < 7; ++y)
        for (int x = 3; x < 8; ++x) put(x, y, kFast, 20);
    for (int x = 1; x < w - 1; x += 3) put(x, 1, kSlow, 30);
    for (int y = 2; y < h - 1; y += 2) put(w - 2, y, kMiddle, 25);
    for (int x = 10; x < 20; x += 2) put(x, 12, kPlain, 10);
    for (const std::string& m : crowd(w, h, 90, 15, 18, 31337u, 5)) {
        int x = 0, y = 0;
        std::sscanf(m.c_str(), "%d %d", &x, &y);
        if (!used[static_cast<size_t>(y) * w + x]) e.push_back(m);
    }
    expect_same_games(level_text(walled_room(w, h), 15, 18, e), 700);
}

}  // namespace
