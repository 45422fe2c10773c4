// Generators: the 200th poll places a monster in the free cell nearest the
// bottom-right of the generator; refused cells, map edges and the retry four
// polls later.
#include <gtest/gtest.h>

#include "directions.h"
#include "engine_fixture.h"
#include "geometry.h"
#include "tile_kinds.h"

using namespace fixture;

namespace {

std::vector<std::string> open_map(int w, int h) {
    return std::vector<std::string>(h, std::string(w, '.'));
}

// Polls the spawner n times without playing turns, so nothing else moves.
void polls(Play& p, int n) {
    for (int i = 0; i < n; ++i) p.list.spawn();
}

// The cell of the last monster in the chain, or (-1, -1).
std::pair<int, int> last_monster_cell(Play& p) {
    std::pair<int, int> cell{-1, -1};
    for (FGEntityList::node* n = p.list.get_first(); n; n = n->next)
        if (n->fgentity->character)
            cell = {n->fgentity->box.x / tile_size, n->fgentity->box.y / tile_size};
    return cell;
}

int monsters(Play& p) {
    int n = 0;
    for (FGEntityList::node* q = p.list.get_first(); q; q = q->next) n += q->fgentity->character;
    return n;
}

void make_walkable(Play& p, int x, int y, int walkable) {
    p.level.bge[y * p.level.map_width + x].set_tile_props(walkable, 0);
}

TEST(Spawner, TheTwoHundredthPollFillsTheBottomRightCell) {
    Play p(
        level_text(open_map(12, 10), 10, 8,
                   {entity(5, 5, tile_kind::generator, kFast, 10), entity(1, 1, tile_kind::key)}));
    polls(p, 199);
    EXPECT_EQ(monsters(p), 0);
    polls(p, 1);
    ASSERT_EQ(monsters(p), 1);
    Character* m = dynamic_cast<Character*>(p.at(2));  // appended at the tail
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->get_index(), kFast);
    EXPECT_EQ(m->box.x, 6 * tile_size);
    EXPECT_EQ(m->box.y, 6 * tile_size);
    // The kind's descriptor: ranged as the catalogue flag, 1 hit point, damage 1.
    EXPECT_EQ(m->ranged, 1);
    EXPECT_EQ(m->hitpoints, 1);
    EXPECT_EQ(m->damage, 1);
    EXPECT_EQ(m->walkable, 0);
    EXPECT_EQ(m->get_intelligence(), 50);
    EXPECT_EQ(m->fge_list, &p.list);
    EXPECT_EQ(p.list.get_index(), 3);
    // The next one comes 201 polls later, in the next free cell.
    polls(p, 200);
    EXPECT_EQ(monsters(p), 1);
    polls(p, 1);
    EXPECT_EQ(monsters(p), 2);
    EXPECT_EQ(last_monster_cell(p), std::make_pair(4, 6));  // bottom-left: two cells away
}

TEST(Spawner, CandidateOrderAroundWalls) {
    // Each row walls off more of the block; the winner is the highest free k.
    struct Case {
        std::vector<std::pair<int, int>> walls;
        std::pair<int, int> want;
    } cases[] = {
        {{}, {6, 6}},
        {{{6, 6}}, {5, 6}},
        {{{6, 6}, {5, 6}}, {4, 6}},
        {{{6, 6}, {5, 6}, {4, 6}}, {6, 5}},
        {{{6, 6}, {5, 6}, {4, 6}, {6, 5}}, {4, 5}},
        {{{6, 6}, {5, 6}, {4, 6}, {6, 5}, {4, 5}}, {6, 4}},
        {{{6, 6}, {5, 6}, {4, 6}, {6, 5}, {4, 5}, {6, 4}}, {5, 4}},
        {{{6, 6}, {5, 6}, {4, 6}, {6, 5}, {4, 5}, {6, 4}, {5, 4}}, {4, 4}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows = open_map(12, 10);
        for (auto [x, y] : c.walls) rows[y][x] = '#';
        Play p(level_text(rows, 10, 8, {entity(5, 5, tile_kind::generator, kMiddle, 10)}));
        polls(p, 200);
        EXPECT_EQ(last_monster_cell(p), c.want) << c.walls.size() << " walls";
    }
}

TEST(Spawner, MapEdgesLimitTheCandidates) {
    // A generator in column 0 with its right, bottom and bottom-right cells
    // walled: the top-right is next, then the top; the left column never is.
    struct Case {
        std::vector<std::pair<int, int>> walls;
        std::pair<int, int> want;
    } cases[] = {
        {{{1, 3}, {0, 3}, {1, 2}}, {1, 1}},
        {{{1, 3}, {0, 3}, {1, 2}, {1, 1}}, {0, 1}},
        {{{1, 3}, {0, 3}, {1, 2}, {1, 1}, {0, 1}}, {-1, -1}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows = open_map(8, 6);
        for (auto [x, y] : c.walls) rows[y][x] = '#';
        Play p(level_text(rows, 6, 5, {entity(0, 2, tile_kind::generator, kMiddle, 10)}));
        polls(p, 200);
        EXPECT_EQ(last_monster_cell(p), c.want) << c.walls.size() << " walls";
    }
    // In the bottom-right corner of the map only the top-left three remain.
    Play p(level_text(open_map(8, 6), 0, 0, {entity(7, 5, tile_kind::generator, kMiddle, 10)}));
    polls(p, 200);
    EXPECT_EQ(last_monster_cell(p), std::make_pair(6, 5));
}

TEST(Spawner, BlockingEntitiesNearACandidateRefuseIt) {
    struct Case {
        std::string other;
        std::pair<int, int> want;
    } cases[] = {
        {entity(7, 7, kMiddle, 0, 10), {5, 6}},         // a monster diagonally next to (6, 6)
        {entity(6, 6, tile_kind::door_first), {4, 6}},  // a door on it; (5, 6) is its neighbour too
        {entity(7, 7, tile_kind::key), {6, 6}},         // a key does not occupy
        {entity(7, 7, tile_kind::generator, kMiddle, 10), {6, 6}},  // nor does another generator
        {entity(7, 8, kMiddle, 0, 10), {6, 6}},                     // two rows below: free
    };
    for (const Case& c : cases) {
        Play p(level_text(open_map(12, 10), 11, 0,
                          {entity(5, 5, tile_kind::generator, kMiddle, 10), c.other}));
        p.list.spawn();  // then only the first generator is due
        FGItem* first = p.item(0);
        first->spawn_count = 200;
        p.list.spawn();
        EXPECT_EQ(first->spawn_count, 0);
        std::pair<int, int> got{-1, -1};
        for (FGEntityList::node* n = p.list.get_first(); n; n = n->next)
            if (n->fgentity->character && n->next == nullptr)
                got = {n->fgentity->box.x / tile_size, n->fgentity->box.y / tile_size};
        EXPECT_EQ(got, c.want) << c.other;
    }
}

TEST(Spawner, TheHeroNearACandidateRefusesIt) {
    // Candidate (6, 6) has its corner at (192, 192).
    struct Case {
        int hx, hy;
        std::pair<int, int> want;
    } cases[] = {
        {160, 160, {-1, -1}},  // 32 left and 32 above (6, 6): every candidate refused
        {159, 159, {6, 6}},    // 33 away: free
        {160, 159, {6, 6}},    // 33 in one axis is enough
        {224, 224, {5, 6}},    // 32 right and below refuses (6, 6) only
    };
    for (const Case& c : cases) {
        Play p(
            level_text(open_map(12, 10), 11, 0, {entity(5, 5, tile_kind::generator, kMiddle, 10)}));
        p.rec.drux_ax = c.hx;
        p.rec.drux_ay = c.hy;
        polls(p, 200);
        EXPECT_EQ(last_monster_cell(p), c.want) << c.hx << "," << c.hy;
    }
}

TEST(Spawner, NoRoomRetriesOnTheFourthPoll) {
    std::vector<std::string> rows = open_map(12, 10);
    for (int y = 4; y <= 6; ++y)
        for (int x = 4; x <= 6; ++x)
            if (x != 5 || y != 5) rows[y][x] = '#';
    // A second generator in the open fires in the same poll.
    Play p(level_text(rows, 11, 0,
                      {entity(5, 5, tile_kind::generator, kMiddle, 10),
                       entity(9, 2, tile_kind::generator, kSlow, 10)}));
    polls(p, 200);
    EXPECT_EQ(monsters(p), 1);
    EXPECT_EQ(last_monster_cell(p), std::make_pair(10, 3));
    EXPECT_EQ(p.item(0)->spawn_count, 197);
    EXPECT_EQ(p.item(1)->spawn_count, 0);
    make_walkable(p, 5, 6, 1);
    polls(p, 3);
    EXPECT_EQ(monsters(p), 1);
    polls(p, 1);
    EXPECT_EQ(monsters(p), 2);
    EXPECT_EQ(last_monster_cell(p), std::make_pair(5, 6));
    EXPECT_EQ(p.at(p.list.node_count - 1)->get_index(), kMiddle);
    EXPECT_EQ(p.item(1)->spawn_count, 4);  // the other's countdown went on alone
}

TEST(Spawner, KindWithoutImagesSpawnsAndDrawsNothing) {
    // This monster kind is not in the catalogue: the monster exists but has
    // no image to draw, and playing on with it is safe.
    const int missing = tile_kind::monster_first + 9;
    Play p(
        level_text(walled_room(12, 10), 2, 2, {entity(5, 5, tile_kind::generator, missing, 10)}));
    p.turns(260, DIR_NONE);
    ASSERT_EQ(monsters(p), 1);
    FGEntity* m = p.at(1);
    EXPECT_EQ(m->get_index(), missing);
    EXPECT_EQ(m->image(0), nullptr);
}

}  // namespace
