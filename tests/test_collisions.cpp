// The collision and walkability queries: steps end flush against walls and
// map edges, are cut per axis, stop at blocking entities; the hero knocks on
// doors, flags teleporters and exits, and his strike reaches 31 pixels but
// not 32.
#include <gtest/gtest.h>

#include "directions.h"
#include "engine_fixture.h"
#include "frame.h"
#include "geometry.h"
#include "tile_kinds.h"

using namespace fixture;

namespace {

// A 12 by 10 room; walls where the rows say.
std::vector<std::string> room_with(const std::vector<std::pair<int, int>>& walls) {
    std::vector<std::string> rows(10, std::string(12, '.'));
    for (auto [x, y] : walls) rows[y][x] = '#';
    return rows;
}

struct Step {
    int move_x, move_y, result;
};

Step hero_bg(Play& p, int dir, int x, int y) {
    int mx = 0, my = 0;
    int r = p.list.check_fg_bg_collisions(dir, makerect(x, y, tile_size, tile_size), 10, mx, my, 1);
    return {mx, my, r};
}

Step monster_bg(Play& p, int dir, int x, int y, int amt, int mx, int my) {
    int r =
        p.list.check_fg_bg_collisions(dir, makerect(x, y, tile_size, tile_size), amt, mx, my, 0);
    return {mx, my, r};
}

TEST(WallCollisions, HeroEndsFlushAgainstAWall) {
    Play p(level_text(room_with({{4, 3}}), 1, 1));
    // East from (90, 96): the probe (132, 96) lies 4 pixels into column 4.
    Step s = hero_bg(p, DIR_E, 90, 96);
    EXPECT_EQ(s.move_x, 6);
    EXPECT_EQ(s.result, 1);
    // Flush from (96, 96): nothing is left, in either axis.
    s = hero_bg(p, DIR_E, 96, 96);
    EXPECT_EQ(s.move_x, 0);
    EXPECT_EQ(s.move_y, 0);
    EXPECT_EQ(s.result, 0);
    // Far enough away the full step remains.
    s = hero_bg(p, DIR_E, 80, 96);
    EXPECT_EQ(s.move_x, 10);
}

TEST(WallCollisions, StraddlingTwoRowsTestsBoth) {
    Play p(level_text(room_with({{4, 4}}), 1, 1));
    EXPECT_EQ(hero_bg(p, DIR_E, 90, 96).move_x, 10);  // y 96: only row 3 is tested
    EXPECT_EQ(hero_bg(p, DIR_E, 90, 100).move_x, 6);  // y 100 reaches into row 4
}

TEST(WallCollisions, EveryDirectionStopsFlush) {
    // A wall ring around a 12 by 10 map; the hero a few pixels from each side.
    Play p(level_text(walled_room(12, 10), 5, 5));
    struct Case {
        int dir, x, y, want_x, want_y;
    } cases[] = {
        {DIR_N, 64, 40, 0, 8},    // ends at y 32, flush under row 0
        {DIR_S, 64, 248, 0, 8},   // bottom wall at row 9 (y 288): ends at 256
        {DIR_W, 37, 100, 5, 0},   // left wall column 0: ends at x 32
        {DIR_E, 315, 100, 5, 0},  // right wall column 11 (x 352): ends at 320
        {DIR_NE, 315, 40, 5, 8}, {DIR_SW, 37, 248, 5, 8}, {DIR_N, 64, 32, 0, 0},  // already flush
    };
    for (const Case& c : cases) {
        Step s = hero_bg(p, c.dir, c.x, c.y);
        EXPECT_EQ(s.move_x, c.want_x) << "dir " << c.dir;
        EXPECT_EQ(s.move_y, c.want_y) << "dir " << c.dir;
        EXPECT_EQ(s.result, (c.want_x || c.want_y) ? 1 : 0);
    }
}

TEST(WallCollisions, DiagonalStepsAreCutPerAxis) {
    Play p(level_text(walled_room(12, 10), 5, 5));
    // North-east, flush under the top wall: the east part goes on.
    Step s = hero_bg(p, DIR_NE, 100, 32);
    EXPECT_EQ(s.move_x, 10);
    EXPECT_EQ(s.move_y, 0);
    EXPECT_EQ(s.result, 1);
    // Into the corner: nothing left.
    s = hero_bg(p, DIR_NE, 320, 32);
    EXPECT_EQ(s.move_x, 0);
    EXPECT_EQ(s.move_y, 0);
    EXPECT_EQ(s.result, 0);
}

TEST(WallCollisions, MonsterStepsKeepTheirSign) {
    Play p(level_text(room_with({{2, 2}, {2, 3}, {2, 4}}), 8, 8));
    // West at x 100 with step 5: the probe 95 is in column 2; 4 pixels remain.
    Step s = monster_bg(p, DIR_W, 100, 100, 5, -5, 0);
    EXPECT_EQ(s.move_x, -4);
    EXPECT_EQ(s.move_y, 0);
    // A wished step shorter than the allowance is kept.
    s = monster_bg(p, DIR_W, 100, 100, 5, -3, 0);
    EXPECT_EQ(s.move_x, -3);
    // South-west: the unused sign of each axis is respected.
    s = monster_bg(p, DIR_SW, 100, 100, 5, -5, 5);
    EXPECT_EQ(s.move_x, -4);
    EXPECT_EQ(s.move_y, 5);
    // An axis the direction does not use keeps its amount.
    s = monster_bg(p, DIR_N, 200, 200, 5, 3, -5);
    EXPECT_EQ(s.move_x, 3);
    EXPECT_EQ(s.move_y, -5);
}

TEST(WallCollisions, ProbesOutsideTheMapBlock) {
    // No wall ring: the map's own edge is the only limit.
    std::vector<std::string> open(6, std::string(8, '.'));
    Play p(level_text(open, 3, 3));
    struct Case {
        int dir, x, y, amt, mx, my, want_x, want_y;
    } cases[] = {
        {DIR_W, 2, 64, 5, -5, 0, -2, 0},    // left edge: ends at x 0
        {DIR_N, 64, 3, 5, 0, -5, 0, -3},    // top edge
        {DIR_E, 222, 64, 5, 5, 0, 2, 0},    // right edge (8 cells: 256 px)
        {DIR_S, 64, 158, 5, 0, 5, 0, 2},    // bottom edge (6 cells: 192 px)
        {DIR_W, 0, 64, 5, -5, 0, 0, 0},     // already at the edge
        {DIR_SE, 224, 160, 5, 5, 5, 0, 0},  // in the bottom-right corner
    };
    for (const Case& c : cases) {
        Step s = monster_bg(p, c.dir, c.x, c.y, c.amt, c.mx, c.my);
        EXPECT_EQ(s.move_x, c.want_x) << "dir " << c.dir << " at " << c.x << "," << c.y;
        EXPECT_EQ(s.move_y, c.want_y) << "dir " << c.dir << " at " << c.x << "," << c.y;
    }
    // The hero at the map's left edge walking west has no step: he is blocked.
    Step s = hero_bg(p, DIR_W, 0, 64);
    EXPECT_EQ(s.result, 0);
}

TEST(WallCollisions, NoDirectionNoStep) {
    Play p(level_text(walled_room(12, 10), 5, 5));
    Step s = hero_bg(p, -1, 100, 100);
    EXPECT_EQ(s.move_x, 0);
    EXPECT_EQ(s.move_y, 0);
    EXPECT_EQ(s.result, 0);
}

// ---------------------------------------------------------------- entities

TEST(EntityCollisions, MonstersStopShortOfEachOther) {
    Play p(level_text(walled_room(12, 10), 1, 8,
                      {entity(3, 3, kFast, 0, 10, 1), entity(4, 3, kFast, 0, 10, 1)}));
    Character* a = p.monster(0);
    Character* b = p.monster(1);
    a->box = makerect(100, 100, tile_size, tile_size);
    for (int bx : {135, 138}) {
        b->box = makerect(bx, 100, tile_size, tile_size);
        int mx = 5, my = 0;
        int r = p.list.check_fg_walkable(DIR_E, a->box, mx, my, 5, 0);
        EXPECT_EQ(mx, bx == 135 ? 0 : 5) << bx;  // 30 apart overlaps, 33 does not
        EXPECT_EQ(r, bx == 135 ? 0 : 1) << bx;
    }
    // The mover's own node is skipped.
    b->box = makerect(300, 300, tile_size, tile_size);
    int mx = 5, my = 0;
    EXPECT_EQ(p.list.check_fg_walkable(DIR_E, a->box, mx, my, 5, 0), 1);
    // ... but seen from another position in the chain it blocks.
    mx = 5;
    EXPECT_EQ(p.list.check_fg_walkable(DIR_E, a->box, mx, my, 5, 1), 0);
}

TEST(EntityCollisions, WalkableItemsAndSpaceSaversDoNotBlock) {
    Play p(level_text(walled_room(12, 10), 1, 1,
                      {entity(4, 3, tile_kind::key), entity(6, 3, tile_kind::teleporter, 2, 2),
                       entity(8, 3, tile_kind::generator, kFast, 10)}));
    ASSERT_EQ(p.list.node_count, 4);  // key, teleporter, its saver, generator
    // A monster walking onto the key's cell.
    int mx = 5, my = 0;
    EXPECT_EQ(
        p.list.check_fg_walkable(DIR_E, makerect(96, 96, tile_size, tile_size), mx, my, 5, 50), 1);
    // Onto the teleporter's cell: the saver under it does not block.
    mx = 5;
    EXPECT_EQ(
        p.list.check_fg_walkable(DIR_E, makerect(160, 96, tile_size, tile_size), mx, my, 5, 50), 1);
    // The generator does.
    mx = 5;
    EXPECT_EQ(
        p.list.check_fg_walkable(DIR_E, makerect(224, 96, tile_size, tile_size), mx, my, 5, 50), 0);
    EXPECT_EQ(p.item(1)->teleport, 0);  // only the hero flags a teleporter
}

TEST(EntityCollisions, HeroOnATeleporterStopsAndFlagsIt) {
    Play p(level_text(walled_room(12, 10), 1, 1, {entity(4, 3, tile_kind::teleporter, 8, 7)}));
    int mx = 10, my = 0;
    EXPECT_EQ(
        p.list.check_fg_walkable(DIR_E, makerect(100, 96, tile_size, tile_size), mx, my, 10, 9999),
        0);
    EXPECT_EQ(mx, 0);
    EXPECT_EQ(my, 0);
    EXPECT_EQ(p.item(0)->teleport, 1);
}

TEST(EntityCollisions, TheHerosScanSkipsNoNodeHoweverLongTheChain) {
    // 9999 is the hero's list position only as "no mover of the chain": with
    // 9999 keys in a corner before it, the monster at chain position 9999
    // still stops his step.
    Play p(level_text(walled_room(12, 10), 1, 1));
    for (int i = 0; i < 9999; ++i) {
        FGItem* key = new FGItem;
        key->set_index(tile_kind::key);
        key->set_walkable(1);
        key->set_drux_info(&p.rec);
        key->set_location(10, 8);
        p.list.add_fgentity(key);
    }
    Character* m = new Character;
    m->set_index(kFast);
    m->set_tileinfo(0, 10, 1);
    m->set_walkable(0);
    m->set_drux_info(&p.rec);
    m->set_location(4, 3);
    p.list.add_fgentity(m);
    ASSERT_EQ(p.list.get_entity(9999), m);
    int mx = 10, my = 0;
    EXPECT_EQ(
        p.list.check_fg_walkable(DIR_E, makerect(100, 96, tile_size, tile_size), mx, my, 10, 9999),
        0);
    EXPECT_EQ(mx, 0);
}

TEST(EntityCollisions, HeroOnAnExitFlagsItAndStopsTheScan) {
    // An exit, then a monster on the same square later in the chain: the scan
    // stops at the exit and the step stands.
    Play p(level_text(walled_room(12, 10), 1, 1,
                      {entity(4, 3, tile_kind::exit, 2), entity(4, 3, kFast, 0, 10, 1)}));
    int mx = 10, my = 0;
    EXPECT_EQ(
        p.list.check_fg_walkable(DIR_E, makerect(100, 96, tile_size, tile_size), mx, my, 10, 9999),
        1);
    EXPECT_EQ(mx, 10);
    EXPECT_EQ(p.item(0)->exit, 1);
}

TEST(EntityCollisions, HeroKnocksOnAClosedDoor) {
    Play p(
        level_text(walled_room(12, 10), 1, 1,
                   {entity(4, 3, tile_kind::door_first), entity(6, 3, tile_kind::door_first, 1)}));
    FGItem* free_door = p.item(0);
    FGItem* locked = p.item(1);
    int mx = 10, my = 0;
    EXPECT_EQ(
        p.list.check_fg_walkable(DIR_E, makerect(100, 96, tile_size, tile_size), mx, my, 10, 9999),
        0);
    EXPECT_EQ(free_door->animate, 1);  // opening, and still in the way
    EXPECT_EQ(free_door->rate_count, 1);
    // Knocking again while it opens does not knock twice.
    mx = 10;
    p.list.check_fg_walkable(DIR_E, makerect(100, 96, tile_size, tile_size), mx, my, 10, 9999);
    EXPECT_EQ(free_door->rate_count, 1);
    // The locked one without a key stays shut and blocks.
    mx = 10;
    EXPECT_EQ(
        p.list.check_fg_walkable(DIR_E, makerect(164, 96, tile_size, tile_size), mx, my, 10, 9999),
        0);
    EXPECT_EQ(locked->animate, 0);
    // A monster never knocks.
    Play q(level_text(walled_room(12, 10), 1, 1, {entity(4, 3, tile_kind::door_first)}));
    mx = 5;
    q.list.check_fg_walkable(DIR_E, makerect(100, 96, tile_size, tile_size), mx, my, 5, 50);
    EXPECT_EQ(q.item(0)->animate, 0);
}

TEST(EntityCollisions, DoorSpaceAlwaysFindsTheDoorItself) {
    Play p(level_text(walled_room(12, 10), 1, 1, {entity(4, 3, tile_kind::door_first)}));
    EXPECT_EQ(p.list.check_door_space(128, 96), 0);
    EXPECT_EQ(p.list.check_door_space(128 + 31, 96), 0);
    EXPECT_EQ(p.list.check_door_space(128 + tile_size, 96), 1);
    // A hero walking south into an opening door within 4 pixels of its column
    // is not aligned on it.
    FGItem* door = p.item(0);
    door->animate = 1;
    p.rec.drux_ax = 126;
    int mx = 0, my = 10;
    p.list.check_fg_walkable(DIR_S, makerect(126, 60, tile_size, tile_size), mx, my, 10, 9999);
    EXPECT_EQ(p.rec.drux_ax, 126);
    EXPECT_EQ(my, 0);
}

// ---------------------------------------------------------------- strikes

TEST(Strike, ReachesThirtyOnePixelsAhead) {
    Play p(level_text(walled_room(14, 10), 1, 1,
                      {entity(5, 3, kFast, 0, 10, 1), entity(5, 5, kFast, 0, 10, 1),
                       entity(2, 3, kFast, 0, 10, 1), entity(6, 6, tile_kind::key)}));
    p.monster(0)->box = makerect(141, 100, tile_size, tile_size);  // 31 past the reach point
    p.monster(1)->box = makerect(142, 100, tile_size, tile_size);  // 32
    p.monster(2)->box = makerect(70, 100, tile_size, tile_size);   // behind him
    p.list.check_fg_hit(DIR_E, makerect(100, 100, tile_size, tile_size));
    EXPECT_EQ(p.monster(0)->hitpoints, 5);
    EXPECT_EQ(p.monster(1)->hitpoints, 10);
    EXPECT_EQ(p.monster(2)->hitpoints, 10);
    EXPECT_EQ(p.count(kUgh), 1);
}

TEST(Strike, HitsEveryMonsterAndGeneratorInReach) {
    // Two monsters and a generator around the point 10 pixels south of the hero.
    Play p(
        level_text(walled_room(14, 10), 1, 1,
                   {entity(4, 4, kFast, 0, 5, 1), entity(4, 4, kMiddle, 0, 5, 1),
                    entity(4, 4, tile_kind::generator, kFast, 10), entity(4, 4, tile_kind::key)}));
    p.monster(0)->box = makerect(128, 140, tile_size, tile_size);
    p.monster(1)->box = makerect(140, 150, tile_size, tile_size);
    p.list.check_fg_hit(DIR_S, makerect(128, 118, tile_size, tile_size));
    EXPECT_EQ(p.monster(0)->check_status(), 1);  // 5 hit points, damage 5
    EXPECT_EQ(p.monster(1)->check_status(), 1);
    EXPECT_EQ(p.item(2)->hitpoints, 5);  // the generator lost 5, silently
    EXPECT_EQ(p.count(kUgh), 2);
    EXPECT_EQ(p.list.node_count, 4);  // the dead wait for the status pass
}

}  // namespace
