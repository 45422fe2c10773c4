// Whole turns of play on small levels: the hero walks, picks things up,
// opens doors, teleports and leaves; monsters chase and strike; his staff
// kills; everything is drawn bottom to top.
#include <gtest/gtest.h>

#include "directions.h"
#include "engine_fixture.h"
#include "geometry.h"
#include "tile_kinds.h"

using namespace fixture;

namespace {

// ---------------------------------------------------------------- the hero

TEST(TurnHero, StandingStillTouchesNothing) {
    // A key right next to him is only picked up by a step.
    Play p(level_text(walled_room(10, 8), 3, 3, {entity(4, 3, tile_kind::key)}));
    p.turns(5, DIR_NONE);
    EXPECT_EQ(p.rec.keys, 0);
    EXPECT_EQ(p.list.node_count, 1);
    EXPECT_EQ(p.rec.drux_ax, 96);
    EXPECT_EQ(p.list.get_player().get_drawn_slot(0), DIR_S * 3);  // standing, frame 0
}

TEST(TurnHero, WalksFlushUpToAWallAndThenInPlace) {
    // Row 3 of a walled room with a wall at column 5: from x 32 the hero gets
    // to 128, his right edge on the wall's left edge.
    std::vector<std::string> rows = walled_room(10, 8);
    rows[3][5] = '#';
    Play p(level_text(rows, 1, 3));
    p.turn(DIR_E);  // turns east without stepping
    EXPECT_EQ(p.rec.direction, DIR_E);
    EXPECT_EQ(p.rec.drux_ax, 32);
    std::vector<int> xs;
    for (int t = 0; t < 12; ++t) {
        p.turn(DIR_E);
        xs.push_back(p.rec.drux_ax);
    }
    const std::vector<int> want = {42, 52, 62, 72, 82, 92, 102, 112, 122, 128, 128, 128};
    EXPECT_EQ(xs, want);
    // Walking in place still animates.
    const int f = p.list.get_player().get_current_frame();
    p.turn(DIR_E);
    EXPECT_NE(p.list.get_player().get_current_frame(), f);
    EXPECT_EQ(p.rec.drux_ax, 128);
}

TEST(TurnHero, DiagonalUnderAWallGoesOnAlongIt) {
    // North-east, flush under the top wall: the north part is cut to 0 and the
    // east part goes on until the probe corner meets the next column of the
    // wall row within one step.
    Play p(level_text(walled_room(10, 8), 3, 1));
    p.rec.direction = DIR_NE;
    p.rec.drux_ax = 100;
    std::vector<int> xs;
    for (int t = 0; t < 4; ++t) {
        p.turn(DIR_NE);
        xs.push_back(p.rec.drux_ax);
        EXPECT_EQ(p.rec.drux_ay, 32);
    }
    const std::vector<int> want = {110, 120, 128, 128};
    EXPECT_EQ(xs, want);
}

TEST(TurnHero, BlockedTurnTouchesNothingOneCellAway) {
    // Hero at (1, 1) against the left wall, a key diagonally one cell away.
    Play p(level_text(walled_room(10, 8), 1, 1, {entity(2, 2, tile_kind::key)}));
    p.rec.direction = DIR_W;
    p.turn(DIR_W);  // blocked: walks in place
    EXPECT_EQ(p.rec.drux_ax, 32);
    EXPECT_EQ(p.rec.keys, 0);
    // One free step east: the key at (64, 64) is within a cell on both axes.
    p.rec.direction = DIR_E;
    p.turn(DIR_E);
    EXPECT_EQ(p.rec.drux_ax, 42);
    EXPECT_EQ(p.rec.keys, 1);
    EXPECT_EQ(p.list.node_count, 0);
}

TEST(TurnHero, TouchReachesExactlyOneCell) {
    // The key at column 6 (x 192) of row 3; the hero's step ends 32 or 33
    // pixels left of it.
    for (int end : {160, 159}) {
        Play p(level_text(walled_room(10, 8), 2, 3, {entity(6, 3, tile_kind::key)}));
        p.rec.direction = DIR_E;
        p.rec.drux_ax = end - 10;
        p.turn(DIR_E);
        ASSERT_EQ(p.rec.drux_ax, end);
        EXPECT_EQ(p.rec.keys, end == 160 ? 1 : 0) << end;
    }
}

TEST(TurnHero, EveryKindOfPickUp) {
    Play p(level_text(
        walled_room(12, 6), 1, 2,
        {entity(3, 2, tile_kind::powerup_first, -30), entity(5, 2, tile_kind::treasure_first, 40),
         entity(7, 2, tile_kind::trap_first, 15), entity(9, 2, tile_kind::scroll)}));
    p.rec.direction = DIR_E;
    p.turns(30, DIR_E);
    EXPECT_EQ(p.rec.hitpoints, 200 - 30 - 15);
    EXPECT_EQ(p.rec.score, 40);
    EXPECT_EQ(p.rec.read_scroll, 1);
    EXPECT_EQ(p.rec.dead, 0);
    EXPECT_EQ(p.list.node_count, 0);
}

TEST(TurnHero, KeyIsSpentAtTheKnockAndTheDoorOpensThirtyTwoStepsLater) {
    // Row 3: hero at column 1, a key at 3, a locked door at 6, floor beyond.
    Play p(level_text(walled_room(12, 8), 1, 3,
                      {entity(3, 3, tile_kind::key), entity(6, 3, tile_kind::door_first, 1)}));
    p.rec.direction = DIR_E;
    FGItem* door = p.item(1);
    int knock = -1, open = -1, through = -1;
    for (int t = 0; t < 80 && through < 0; ++t) {
        const int keys_before = p.rec.keys;
        p.turn(DIR_E);
        if (keys_before == 1 && p.rec.keys == 0) knock = t;
        if (open < 0 && door->walkable) open = t;
        if (p.rec.drux_ax > 160) through = t;
        if (t == 8) {
            EXPECT_EQ(p.rec.keys, 1) << "the key is picked up on the way";
        }
    }
    ASSERT_GE(knock, 0);
    EXPECT_EQ(door->animate, 0);
    EXPECT_EQ(door->current_frame, 2);
    // One step in the knock's own turn, one per turn after: walkable at the
    // end of the 31st turn after the knock, and the hero goes on in the next.
    EXPECT_EQ(open, knock + 31);
    EXPECT_EQ(through, knock + 32);
    EXPECT_EQ(p.rec.drux_ax, 162);
}

TEST(TurnHero, LockedDoorWithoutAKeyStaysShut) {
    Play p(level_text(walled_room(12, 8), 1, 3, {entity(6, 3, tile_kind::door_first, 1)}));
    p.rec.direction = DIR_E;
    p.turns(100, DIR_E);
    EXPECT_EQ(p.item(0)->animate, 0);
    EXPECT_EQ(p.item(0)->walkable, 0);
    EXPECT_EQ(p.rec.drux_ax, 152);  // his next step would overlap it
}

TEST(TurnHero, TeleporterMovesTheHeroAndRecentresTheView) {
    std::vector<std::string> rows = walled_room(40, 30);
    Play p(level_text(rows, 1, 3, {entity(3, 3, tile_kind::teleporter, 20, 15)}));
    p.rec.direction = DIR_E;
    ASSERT_EQ(p.list.node_count, 2);  // the teleporter and its space saver
    p.rec.drux_ax = 60;
    p.turn(DIR_E);                      // pr 70 is 26 from the teleporter's 96: flagged, blocked
    EXPECT_EQ(p.item(0)->teleport, 0);  // consumed in the same turn
    EXPECT_EQ(p.rec.drux_ax, 640);
    EXPECT_EQ(p.rec.drux_ay, 480);
    EXPECT_EQ(p.rec.win_ax, 336);
    EXPECT_EQ(p.rec.win_ay, 256);
    p.turn(DIR_NONE);  // the renderer agrees with the re-centred view
    EXPECT_EQ(p.rec.win_ax, 336);
    EXPECT_EQ(p.rec.win_ay, 256);
    EXPECT_EQ(p.rec.drux_x, 304);
}

TEST(TurnHero, ExitRequestsTheNextLevel) {
    for (int next : {3, 0}) {
        Play p(level_text(walled_room(12, 8), 1, 3, {entity(4, 3, tile_kind::exit, next)}));
        p.rec.direction = DIR_E;
        int t = 0;
        for (; t < 20 && !p.rec.level_done; ++t) p.turn(DIR_E);
        EXPECT_EQ(p.rec.level_done, 1);
        EXPECT_EQ(p.rec.next_level, next);
        EXPECT_EQ(p.rec.drux_ax, 102);  // the step onto the exit is taken
        EXPECT_EQ(t, 7);
    }
}

// ---------------------------------------------------------------- monsters

TEST(TurnMonsters, ChaseEndsOneTileAwayAndStrikesByClass) {
    const struct {
        int kind, step, period;
    } cases[] = {{kFast, 5, 25}, {kMiddle, 4, 30}, {kSlow, 3, 35}};
    for (const auto& c : cases) {
        // Hero at column 3, the monster at column 10 of the same row.
        Play p(
            level_text(walled_room(14, 8), 3, 3, {"10 3 " + std::to_string(c.kind) + " 0 50 7"}));
        Character* m = p.monster(0);
        std::vector<int> xs, strikes;
        for (int t = 0; t < 150; ++t) {
            const int hp = p.rec.hitpoints;
            p.turn(DIR_NONE);
            xs.push_back(m->box.x);
            if (p.rec.hitpoints != hp) {
                strikes.push_back(t);
                EXPECT_EQ(hp - p.rec.hitpoints, 7);
                EXPECT_EQ(p.count(kSlice), 1);
            }
        }
        EXPECT_EQ(xs[0], 320) << "its first turn on screen it does not move";
        EXPECT_EQ(xs[1], 320 - c.step);
        EXPECT_EQ(xs.back(), 96 + tile_size) << "it stops one tile from the hero";
        for (int x : xs) EXPECT_GE(x, 128);
        // The turn it arrives it has not struck yet; the next turn it does.
        int arrive = 0;
        while (xs[arrive] != 128) ++arrive;
        ASSERT_GE(strikes.size(), 2u);
        EXPECT_EQ(strikes[0], arrive + 1) << c.kind;
        EXPECT_EQ(strikes[1], strikes[0] + c.period) << c.kind;
        EXPECT_EQ(m->direction, DIR_W);
    }
}

TEST(TurnMonsters, OnlyTheGuardiansBlowRoars) {
    // Every blow slices; the guardian's roars as well. Its neighbours in the
    // speed class and in the index space strike as before.
    const struct {
        int kind, roars;
    } cases[] = {{tile_kind::guardian, 1},
                 {kSlow, 0},
                 {tile_kind::guardian - 1, 0},
                 {tile_kind::guardian + 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Play p(level_text(walled_room(10, 8), 3, 3, {entity(4, 3, c.kind, 0, 50, 7)}));
        int blows = 0;
        for (int t = 0; t < 80; ++t) {
            const int hp = p.rec.hitpoints;
            p.turn(DIR_NONE);
            if (p.rec.hitpoints == hp) {
                EXPECT_EQ(p.count(kGuardianBlow), 0) << "a roar without a blow, turn " << t;
                continue;
            }
            ++blows;
            EXPECT_EQ(p.count(kSlice), 1);
            EXPECT_EQ(p.count(kGuardianBlow), c.roars);
        }
        EXPECT_GE(blows, 2);
    }
}

TEST(TurnMonsters, ScrolledIntoViewItWaitsOneTurn) {
    // The hero walks east until the window scrolls over a monster far ahead:
    // in that turn its decision still saw it off screen, so it stands, and the
    // still turn counts; it chases from the next turn on.
    Play p(level_text(walled_room(40, 10), 10, 4, {entity(31, 4, kPlain, 0, 50)}));
    Character* m = p.monster(0);
    p.rec.direction = DIR_E;
    int t = 0;
    for (; t < 100 && !m->onscreen; ++t) p.turn(DIR_E);
    ASSERT_EQ(m->onscreen, 1);
    EXPECT_EQ(m->box.x, 31 * tile_size);
    EXPECT_EQ(m->stuck_count, 1);
    p.turn(DIR_NONE);
    EXPECT_EQ(m->box.x, 31 * tile_size - 4);
    EXPECT_EQ(m->stuck_count, 0);
}

TEST(TurnMonsters, DeathOnlyBelowZero) {
    Play p(level_text(walled_room(10, 8), 3, 3, {entity(4, 3, kFast, 0, 50, 7)}));
    p.rec.hitpoints = 14;
    std::vector<int> hp_at_strike;
    for (int t = 0; t < 80; ++t) {
        const int before = p.rec.hitpoints;
        p.turn(DIR_NONE);
        if (p.rec.hitpoints != before) {
            hp_at_strike.push_back(p.rec.hitpoints);
            EXPECT_EQ(p.rec.dead, p.rec.hitpoints < 0 ? 1 : 0);
        }
    }
    ASSERT_GE(hp_at_strike.size(), 3u);
    EXPECT_EQ(hp_at_strike[0], 7);
    EXPECT_EQ(hp_at_strike[1], 0);  // exactly 0: still alive
    EXPECT_EQ(hp_at_strike[2], -7);
    EXPECT_EQ(p.rec.dead, 1);
}

TEST(TurnMonsters, BlockedMonstersStayAndMakeNoQuery) {
    // A monster walled in on its own cell never moves.
    std::vector<std::string> rows = walled_room(12, 8);
    for (auto [x, y] : std::vector<std::pair<int, int>>{
             {7, 2}, {8, 2}, {9, 2}, {7, 3}, {9, 3}, {7, 4}, {8, 4}, {9, 4}})
        rows[y][x] = '#';
    Play p(level_text(rows, 2, 3, {entity(8, 3, kFast, 0, 50, 7)}));
    p.turns(50, DIR_NONE);
    EXPECT_EQ(p.monster(0)->box.x, 256);
    EXPECT_EQ(p.monster(0)->box.y, 96);
    EXPECT_EQ(p.rec.hitpoints, 200);
}

TEST(TurnMonsters, BlockedFarAwayForAHundredTurnsItDetours) {
    // A wall across the room between the monster and the hero.
    std::vector<std::string> rows = walled_room(14, 8);
    for (int y = 1; y <= 6; ++y) rows[y][6] = '#';
    Play p(level_text(rows, 2, 3, {entity(10, 3, kFast, 0, 50)}));
    Character* m = p.monster(0);
    p.turns(21, DIR_NONE);
    EXPECT_EQ(m->box.x, 224);  // flush against the wall
    p.turns(100, DIR_NONE);    // a hundred turns without moving
    EXPECT_EQ(m->box.y, 96);
    EXPECT_EQ(m->random_count, 100);
    p.turns(5, DIR_NONE);
    // Off to a random side at a right angle, along the wall.
    EXPECT_EQ(m->box.x, 224);
    EXPECT_EQ(std::abs(m->box.y - 96), 25);
    EXPECT_EQ(m->random_count, 4);
    EXPECT_TRUE(m->direction == DIR_N || m->direction == DIR_S);
}

TEST(TurnMonsters, MonstersDoNotWalkThroughEachOther) {
    // Two monsters in a row east of the hero, one behind the other.
    Play p(level_text(walled_room(16, 8), 2, 3,
                      {entity(8, 3, kFast, 0, 50), entity(9, 3, kFast, 0, 50)}));
    p.turns(80, DIR_NONE);
    const int a = p.monster(0)->box.x, b = p.monster(1)->box.x;
    EXPECT_EQ(a, 64 + tile_size);
    EXPECT_GE(b - a, tile_size);
}

// ---------------------------------------------------------------- strikes

TEST(TurnAttack, EightTurnAttackStrikesOnTheFifth) {
    Play p(level_text(walled_room(10, 8), 3, 3, {entity(4, 3, kFast, 0, 12)}));
    p.rec.direction = DIR_E;
    Character* m = p.monster(0);
    std::vector<int> hp;
    for (int t = 0; t < 17; ++t) {
        p.turn(DIR_NONE, t == 0 ? 1 : 0);
        hp.push_back(m->hitpoints);
        EXPECT_EQ(p.count(kChop), t == 4 ? 1 : 0) << t;
    }
    EXPECT_EQ(hp[3], 12);
    EXPECT_EQ(hp[4], 7);   // damage 5 on the fifth turn
    EXPECT_EQ(hp[16], 7);  // one strike per attack
    EXPECT_EQ(p.list.get_player().get_phase(), 0);
}

TEST(TurnAttack, TwoMonstersKilledByOneStrike) {
    Play p(level_text(walled_room(10, 8), 3, 3,
                      {entity(4, 3, kFast, 0, 5, 7), entity(4, 3, kMiddle, 0, 5, 7),
                       entity(8, 6, tile_kind::key)}));
    p.rec.direction = DIR_E;
    for (int t = 0; t < 4; ++t) p.turn(DIR_NONE, t == 0 ? 1 : 0);
    const int hp = p.rec.hitpoints;
    ASSERT_EQ(p.list.node_count, 3);
    p.turn(DIR_NONE, 0);  // the strike
    EXPECT_EQ(p.count(kUgh), 2);
    EXPECT_EQ(p.count(kChop), 1);
    EXPECT_EQ(p.count(kSplat), 2);
    EXPECT_EQ(p.count(kSlice), 0);  // the dead do not strike in that turn
    EXPECT_EQ(p.list.node_count, 1);
    EXPECT_EQ(p.at(0)->get_index(), tile_kind::key);
    EXPECT_EQ(p.rec.hitpoints, hp);
    EXPECT_EQ(p.rec.score, 0);  // killing gives no score
    // Not drawn either: their square shows the floor.
    EXPECT_EQ(top_at(p.drawn(), 4 * tile_size + 16, 3 * tile_size + 16), nullptr);
}

// What a strike shows, and nothing else: the struck monster's entry carries
// the flash for the turn of the strike and the next; a destroyed one leaves
// a puff at its square for three turns. Hit points go as without them.
TEST(TurnAttack, AStrikeFlashesAndADeathPuffs) {
    auto flashes = [](const DrawList& list, std::uint32_t id) {
        for (const DrawEntry& e : list.entries)
            if (e.what == DrawWhat::entity && e.id == id)
                return (e.effects & draw_effect::hit_flash) != 0;
        return false;
    };
    auto puffs = [](const DrawList& list) {
        std::vector<int> ages;
        for (const DrawEntry& e : list.entries)
            if (e.what == DrawWhat::puff) {
                EXPECT_EQ(e.map_x, 4 * tile_size);
                EXPECT_EQ(e.map_y, 3 * tile_size);
                ages.push_back(e.frame);
            }
        return ages;
    };
    // 9 hit points: the first strike leaves 4, the second kills.
    Play p(level_text(walled_room(10, 8), 3, 3, {entity(4, 3, kFast, 0, 9)}));
    p.rec.direction = DIR_E;
    const std::uint32_t id = p.at(0)->draw_id;
    std::vector<bool> lit;
    for (int t = 0; t < 8; ++t) {
        p.turn(DIR_NONE, t == 0 ? 1 : 0);
        lit.push_back(flashes(p.drawn(), id));
        EXPECT_TRUE(puffs(p.drawn()).empty()) << t;
    }
    EXPECT_EQ(p.monster(0)->hitpoints, 4);
    EXPECT_EQ(lit, (std::vector<bool>{false, false, false, false, true, true, false, false}));
    // The second attack kills on its fifth turn: three turns of puff, growing
    // older, then none.
    std::vector<std::vector<int>> seen;
    for (int t = 0; t < 9; ++t) {
        p.turn(DIR_NONE, t == 0 ? 1 : 0);
        seen.push_back(puffs(p.drawn()));
    }
    EXPECT_EQ(p.list.node_count, 0);
    const std::vector<std::vector<int>> want = {{}, {}, {}, {}, {0}, {1}, {2}, {}, {}};
    EXPECT_EQ(seen, want);
}

TEST(TurnAttack, StrikeDestroysAGenerator) {
    Play p(level_text(walled_room(10, 8), 3, 3, {entity(4, 3, tile_kind::generator, kFast, 5)}));
    p.rec.direction = DIR_E;
    for (int t = 0; t < 5; ++t) p.turn(DIR_NONE, t == 0 ? 1 : 0);
    EXPECT_EQ(p.count(kUgh), 0);
    EXPECT_EQ(p.count(kSplat), 1);
    EXPECT_EQ(p.list.node_count, 0);
}

TEST(TurnAttack, AttackKeyWhileWalkingStepsOnceThenStands) {
    Play p(level_text(walled_room(14, 8), 2, 3));
    p.rec.direction = DIR_E;
    std::vector<int> xs;
    p.turn(DIR_E, 1);  // this turn's step is taken, the attack starts
    xs.push_back(p.rec.drux_ax);
    for (int t = 0; t < 8; ++t) {
        p.turn(DIR_E, 0);
        xs.push_back(p.rec.drux_ax);
    }
    const std::vector<int> want = {74, 74, 74, 74, 74, 74, 74, 74, 84};
    EXPECT_EQ(xs, want);
}

// ---------------------------------------------------------------- drawing

TEST(TurnDrawing, BottomToTop) {
    // Two items on one cell, the hero on the cell to their left.
    Play p(level_text(walled_room(10, 8), 3, 3,
                      {entity(5, 3, tile_kind::key), entity(5, 3, tile_kind::treasure_first, 5)}));
    p.turn(DIR_NONE);
    // First the whole view from the window's origin on the map; then the map
    // where nothing stands, the later item over the earlier, the hero on top
    // of everything.
    const DrawList& list = p.drawn();
    ASSERT_FALSE(list.entries.empty());
    const DrawEntry& view = list.entries.front();
    EXPECT_EQ(view.what, DrawWhat::background);
    EXPECT_EQ(view.map_x, p.rec.win_ax);
    EXPECT_EQ(view.map_y, p.rec.win_ay);
    EXPECT_EQ(view.dest.w, 640);
    EXPECT_EQ(view.dest.h, 480);
    EXPECT_EQ(top_at(list, 7 * tile_size + 5, 5 * tile_size + 5), nullptr);
    const DrawEntry* items = top_at(list, 5 * tile_size + 5, 3 * tile_size + 5);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->kind, tile_kind::treasure_first);
    EXPECT_EQ(items->frame, 0);
    EXPECT_EQ(items->map_x, 5 * tile_size);
    const DrawEntry* hero = top_at(list, 3 * tile_size + 5, 3 * tile_size + 5);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->what, DrawWhat::hero);
    EXPECT_EQ(hero->kind, tile_kind::hero);
    EXPECT_EQ(hero->frame, DIR_S * 3);
    EXPECT_EQ(hero->id, hero_id);
    EXPECT_EQ(&list.entries.back(), hero);  // the overlay, last of all
    // A monster is drawn by direction and frame.
    Play q(level_text(walled_room(10, 8), 3, 3, {entity(6, 5, kPlain, 0, 50)}));
    q.turn(DIR_NONE);
    q.turn(DIR_NONE);
    Character* m = q.monster(0);
    const DrawEntry* drawn = top_at(q.drawn(), m->box.x + 16, m->box.y + 16);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->kind, kPlain);
    EXPECT_EQ(drawn->map_x, m->box.x);
    EXPECT_EQ(drawn->map_y, m->box.y);
    EXPECT_EQ(drawn->id, m->draw_id);
    // update_frame ran after the draw: the drawn frame is one of the direction's.
    EXPECT_EQ(drawn->frame / 3, m->direction);
}

TEST(TurnDrawing, HeroOverlayCoversAMonsterOnHisSquare) {
    Play p(level_text(walled_room(10, 8), 3, 3, {entity(3, 3, kPlain, 0, 50)}));
    p.turn(DIR_NONE);
    const DrawEntry* top = top_at(p.drawn(), 3 * tile_size + 16, 3 * tile_size + 16);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->what, DrawWhat::hero);
    EXPECT_EQ(top->frame, DIR_S * 3);
}

// An entity whose picture the catalogue lacks (a kind it has no line for: a
// monster without one for its facing, an item without one for its frame) is
// left out of the picture, not drawn from a missing image; the catalogued
// monster beside it shows.
TEST(TurnDrawing, AnEntityWithoutAPictureIsNotDrawn) {
    struct Case {
        const char* what;
        int kind;
    } cases[] = {
        {"a monster", tile_kind::monster_first + 3},
        {"an item", tile_kind::treasure_first + 1},
    };
    for (const Case& c : cases) {
        Play p(level_text(walled_room(12, 8), 2, 2,
                          {entity(6, 5, c.kind, 0, 50), entity(9, 2, kSlow, 0, 50)}));
        const std::uint32_t odd = p.at(0)->draw_id, shown = p.at(1)->draw_id;
        p.turns(2, DIR_NONE);
        EXPECT_TRUE(p.at(0)->is_onscreen()) << c.what;
        int odd_entries = 0, shown_entries = 0;
        for (const DrawEntry& e : p.drawn().entries) {
            odd_entries += e.what == DrawWhat::entity && e.id == odd;
            shown_entries += e.what == DrawWhat::entity && e.id == shown;
        }
        EXPECT_EQ(odd_entries, 0) << c.what << "\n" << describe(p.drawn());
        EXPECT_EQ(shown_entries, 1) << c.what << "\n" << describe(p.drawn());
    }
}

TEST(TurnDrawing, EachTurnDrawsAfreshAndKeepsWhoIsWho) {
    // Two monsters; the list holds one turn's picture, each monster under the
    // same identity from turn to turn, none of them the hero's.
    Play p(level_text(walled_room(12, 8), 2, 2,
                      {entity(8, 5, kPlain, 0, 50), entity(9, 6, kSlow, 0, 50)}));
    p.turn(DIR_NONE);
    const std::size_t size = p.drawn().entries.size();
    const std::uint32_t a = p.monster(0)->draw_id, b = p.monster(1)->draw_id;
    EXPECT_NE(a, b);
    EXPECT_NE(a, hero_id);
    EXPECT_NE(b, hero_id);
    p.turn(DIR_E);
    EXPECT_EQ(p.drawn().entries.size(), size);
    EXPECT_EQ(p.monster(0)->draw_id, a);
    int seen = 0;
    for (const DrawEntry& e : p.drawn().entries) seen += (e.id == a) + (e.id == b) * 10;
    EXPECT_EQ(seen, 11) << describe(p.drawn());
}

TEST(TurnDrawing, WhatStandsJustOutsideTheViewIsListedApart) {
    // The hero at cell (20, 15) of a 60 by 40 room: the window shows the map
    // from (336, 256) to (976, 736). Within a square of its edges a thing is
    // listed, marked outside, with its whole square where it stands in the
    // window; farther out, not at all.
    struct Case {
        int x, y;
        const char* listed;  // "shown", "outside" or "no"
    };
    const Case cases[] = {
        {30, 15, "shown"},   {31, 15, "outside"}, {32, 15, "no"},      {10, 15, "shown"},
        {9, 15, "outside"},  {8, 15, "no"},       {20, 8, "shown"},    {20, 7, "outside"},
        {20, 6, "no"},       {20, 22, "shown"},   {20, 23, "outside"}, {20, 24, "no"},
        {31, 23, "outside"}, {32, 23, "no"},      {31, 24, "no"},      {9, 7, "outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Play p(level_text(walled_room(60, 40), 20, 15, {entity(c.x, c.y, tile_kind::key)}));
        p.turn(DIR_NONE);
        ASSERT_EQ(p.rec.win_ax, 336);
        ASSERT_EQ(p.rec.win_ay, 256);
        const DrawEntry* key = nullptr;
        for (const DrawEntry& e : p.drawn().entries)
            if (e.what == DrawWhat::entity) key = &e;
        const std::string listed = !key ? "no" : key->outside ? "outside" : "shown";
        EXPECT_EQ(listed, c.listed);
        if (!key || !key->outside) continue;
        EXPECT_EQ(key->dest.x, c.x * tile_size - 336);
        EXPECT_EQ(key->dest.y, c.y * tile_size - 256);
        EXPECT_EQ(key->dest.w, tile_size);
        EXPECT_EQ(key->src.x, 0);
        EXPECT_EQ(key->src.w, tile_size);
        EXPECT_EQ(key->map_x, c.x * tile_size);
    }
}

// ---------------------------------------------------------------- endurance

TEST(TurnSoak, TenThousandTurnsWithGenerators) {
    // Three generators in a room, the hero standing still: monsters are
    // spawned, chase and strike; nothing leaves the map and the chain stays
    // consistent.
    std::vector<std::string> rows = walled_room(30, 20);
    rows[8][10] = rows[8][11] = rows[9][10] = '#';
    Play p(level_text(rows, 4, 4,
                      {entity(20, 10, tile_kind::generator, kFast, 10),
                       entity(25, 15, tile_kind::generator, tile_kind::monster_first + 3, 10),
                       entity(6, 14, tile_kind::generator, tile_kind::monster_first + 8, 10),
                       entity(12, 5, kMiddle, 0, 20, 1), entity(3, 3, tile_kind::key)}));
    for (int t = 0; t < 10000; ++t) p.turn(DIR_NONE);
    int reachable = 0, monsters = 0;
    for (FGEntityList::node* n = p.list.get_first(); n; n = n->next) {
        ++reachable;
        FGEntity* e = n->fgentity;
        if (!e->character) continue;
        ++monsters;
        EXPECT_GE(e->box.x, tile_size);
        EXPECT_GE(e->box.y, tile_size);
        EXPECT_LE(e->box.x, 28 * tile_size);
        EXPECT_LE(e->box.y, 18 * tile_size);
    }
    EXPECT_EQ(reachable, p.list.node_count);
    EXPECT_GT(monsters, 10);
    EXPECT_EQ(p.count_index(tile_kind::generator), 3);
    EXPECT_EQ(p.rec.dead, 1);
}

}  // namespace
