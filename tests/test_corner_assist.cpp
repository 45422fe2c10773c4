// Corner assist: a straight push of the hero that a wall or a blocking thing
// stops outright slides him sideways, up to a quarter of a tile, onto a clear
// way: a doorway he is not quite lined up with, the end of a wall, the corner
// of a thing. Off, every push plays by the classic rule.
#include <gtest/gtest.h>

#include "directions.h"
#include "engine_fixture.h"
#include "fgitem.h"
#include "geometry.h"
#include "tile_kinds.h"

using namespace fixture;

namespace {

// A 12 by 10 walled room with one more wall line: row 4 from column 1 to 10
// with a gap at column 5 (x 160 to 191), or only its west end (columns 1 to
// 4) when `end_only`.
std::vector<std::string> gap_room(bool end_only) {
    std::vector<std::string> rows = walled_room(12, 10);
    for (int c = 1; c <= 10; ++c)
        if (end_only ? c <= 4 : c != 5) rows[4][c] = '#';
    return rows;
}

// The same room turned: column 6 from row 1 to 8 with a gap at row 3 (y 96
// to 127).
std::vector<std::string> gap_column() {
    std::vector<std::string> rows = walled_room(12, 10);
    for (int r = 1; r <= 8; ++r)
        if (r != 3) rows[r][6] = '#';
    return rows;
}

struct Push {
    const char* what;
    int dir, x, y;
    int assist_x, assist_y;    // after one turn with corner assist on
    int classic_x, classic_y;  // and with it off
};

void play_pushes(const std::vector<std::string>& rows, const std::vector<Push>& pushes) {
    for (const Push& c : pushes) {
        for (bool assist : {true, false}) {
            Play p(level_text(rows, 1, 1));
            p.list.set_corner_assist(assist);
            p.rec.drux_ax = c.x;
            p.rec.drux_ay = c.y;
            p.rec.direction = c.dir;
            p.turn(c.dir);
            const int want_x = assist ? c.assist_x : c.classic_x;
            const int want_y = assist ? c.assist_y : c.classic_y;
            EXPECT_EQ(p.rec.drux_ax, want_x) << c.what << (assist ? ", assist" : ", classic");
            EXPECT_EQ(p.rec.drux_ay, want_y) << c.what << (assist ? ", assist" : ", classic");
            EXPECT_EQ(p.rec.direction, c.dir) << c.what << ": a slide never turns him";
        }
    }
}

TEST(CornerAssist, AGapInAWallIsReachedFromAQuarterTileEitherSide) {
    // The hero flush under row 4 (y 160), pushing north into the gap.
    play_pushes(gap_room(false), {
                                     {"lined up", DIR_N, 160, 160, 160, 150, 160, 150},
                                     {"2 east of the gap", DIR_N, 162, 160, 160, 160, 162, 160},
                                     {"8 east", DIR_N, 168, 160, 160, 160, 168, 160},
                                     {"9 east: out of reach", DIR_N, 169, 160, 169, 160, 169, 160},
                                     {"1 west", DIR_N, 159, 160, 160, 160, 159, 160},
                                     {"8 west", DIR_N, 152, 160, 160, 160, 152, 160},
                                     {"9 west: out of reach", DIR_N, 151, 160, 151, 160, 151, 160},
                                     // Above the wall, pushing south through the same gap.
                                     {"3 east, from above", DIR_S, 163, 96, 160, 96, 163, 96},
                                     // 4 below the wall: the step is cut to the wall first,
                                     // as before; the slide comes only when nothing is left.
                                     {"not yet flush", DIR_N, 163, 164, 163, 160, 163, 160},
                                 });
}

TEST(CornerAssist, TheEndOfAWallIsRoundedWithinReach) {
    // Row 4 walled from column 1 to 4 only: its east end at x 160.
    play_pushes(gap_room(true), {
                                    {"6 over the end", DIR_N, 154, 160, 160, 160, 154, 160},
                                    {"8 over the end", DIR_N, 152, 160, 160, 160, 152, 160},
                                    {"9 over the end", DIR_N, 151, 160, 151, 160, 151, 160},
                                    {"clear of it", DIR_N, 160, 160, 160, 150, 160, 150},
                                    // Into the middle of the wall: nowhere to slide.
                                    {"well under it", DIR_N, 96, 160, 96, 160, 96, 160},
                                });
}

TEST(CornerAssist, EastAndWestPushesSlideUpAndDown) {
    // Column 6 (x 192) walled but for row 3 (y 96 to 127); the hero flush
    // west of it (x 160) or east of it (x 224).
    play_pushes(gap_column(), {
                                  {"2 below the gap", DIR_E, 160, 98, 160, 96, 160, 98},
                                  {"5 above the gap", DIR_E, 160, 91, 160, 96, 160, 91},
                                  {"9 above: out of reach", DIR_E, 160, 87, 160, 87, 160, 87},
                                  {"from the east", DIR_W, 224, 100, 224, 96, 224, 100},
                                  {"lined up", DIR_E, 160, 96, 170, 96, 170, 96},
                              });
}

TEST(CornerAssist, DiagonalPushesAndTurnsKeepTheClassicRule) {
    std::vector<std::string> rows = gap_room(false);
    for (bool assist : {true, false}) {
        // North-east under the wall: the east part goes on, as it always did.
        Play p(level_text(rows, 1, 1));
        p.list.set_corner_assist(assist);
        p.rec.drux_ax = 162;
        p.rec.drux_ay = 160;
        p.rec.direction = DIR_NE;
        p.turn(DIR_NE);
        EXPECT_EQ(p.rec.drux_ax, 172);
        EXPECT_EQ(p.rec.drux_ay, 160);
        // Facing west, a push north first turns him, in place.
        p.rec.drux_ax = 162;
        p.rec.direction = DIR_W;
        p.turn(DIR_N);
        EXPECT_EQ(p.rec.direction, DIR_N);
        EXPECT_EQ(p.rec.drux_ax, 162);
        // Then the push: a slide with the assist, nothing without.
        p.turn(DIR_N);
        EXPECT_EQ(p.rec.drux_ax, assist ? 160 : 162);
    }
}

TEST(CornerAssist, ADoorHeIsNotLinedUpWithIsReachedKnockedAndPassed) {
    // The gap of column 6 holds a locked door; the hero has a key and stands
    // flush west of the wall, 2 pixels below the door's row.
    for (bool assist : {true, false}) {
        Play p(level_text(gap_column(), 1, 1, {entity(6, 3, tile_kind::door_first, 1)}));
        p.list.set_corner_assist(assist);
        p.rec.keys = 1;
        p.rec.drux_ax = 160;
        p.rec.drux_ay = 98;
        p.rec.direction = DIR_E;
        FGItem* door = p.item(0);
        int slid = -1, knock = -1, through = -1;
        for (int t = 0; t < 60 && through < 0; ++t) {
            const int keys_before = p.rec.keys;
            p.turn(DIR_E);
            if (slid < 0 && p.rec.drux_ay == 96) slid = t;
            if (keys_before == 1 && p.rec.keys == 0) knock = t;
            if (p.rec.drux_ax > 160) through = t;
        }
        if (assist) {
            // The slide in the first turn; his touch after it knocks, as
            // after any step that ends within a cell of a door; 32 turns
            // after the knock the door is open and he steps on.
            EXPECT_EQ(p.rec.keys, 0);
            EXPECT_EQ(door->walkable, 1);
            EXPECT_EQ(slid, 0);
            EXPECT_EQ(knock, 0);
            EXPECT_EQ(through, knock + 32);
            EXPECT_EQ(p.rec.drux_ay, 96);
        } else {
            // The wall below the door stops every push: no knock, no way.
            EXPECT_EQ(p.rec.keys, 1);
            EXPECT_EQ(door->animate, 0);
            EXPECT_EQ(through, -1);
            EXPECT_EQ(p.rec.drux_ax, 160);
            EXPECT_EQ(p.rec.drux_ay, 98);
        }
    }
}

TEST(CornerAssist, AThingsCornerIsRoundedAndWhatStopsASlideIsRespected) {
    // A generator (blocking, still) at column 5 of row 3 (x 160, y 96) in an
    // open room; the hero below it at y 128, pushing north.
    struct Case {
        const char* what;
        int x;
        std::vector<std::string> extra;  // more entity lines
        int want_x, want_y;
    };
    const std::string gen = entity(5, 3, tile_kind::generator, kFast, 1000);
    const std::vector<Case> cases = {
        {"6 over its east side", 186, {}, 192, 128},
        {"6 over its west side", 134, {}, 128, 128},
        {"right under it", 160, {}, 160, 128},
        // A second generator where the slide would end: no way there.
        {"the way is taken", 186, {entity(6, 4, tile_kind::generator, kFast, 1000)}, 186, 128},
        // Walkable things neither stop a slide nor close the way.
        {"a key in the way", 186, {entity(6, 3, tile_kind::key)}, 192, 128},
    };
    for (const Case& c : cases) {
        std::vector<std::string> entities = {gen};
        entities.insert(entities.end(), c.extra.begin(), c.extra.end());
        Play p(level_text(walled_room(12, 10), 1, 8, entities));
        p.list.set_corner_assist(true);
        p.rec.drux_ax = c.x;
        p.rec.drux_ay = 128;
        p.rec.direction = DIR_N;
        p.turn(DIR_N);
        EXPECT_EQ(p.rec.drux_ax, c.want_x) << c.what;
        EXPECT_EQ(p.rec.drux_ay, c.want_y) << c.what;
    }
}

TEST(CornerAssist, ASlideOntoATeleporterLeavesItForTheNextStep) {
    // A teleporter is walkable: the push ahead of it is clear, nothing slides
    // and the step onto it flags it as before.
    Play p(level_text(walled_room(12, 10), 1, 8, {entity(5, 3, tile_kind::teleporter, 9, 7)}));
    p.list.set_corner_assist(true);
    p.rec.drux_ax = 166;
    p.rec.drux_ay = 128;
    p.rec.direction = DIR_N;
    p.turn(DIR_N);
    EXPECT_EQ(p.rec.drux_ax, 9 * tile_size);
    EXPECT_EQ(p.rec.drux_ay, 7 * tile_size);
}

}  // namespace
