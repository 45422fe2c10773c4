// Smooth motion's placing rule: the view's origin and everyone matched by
// identity between two turns, what shows at its turn (a spawn, a jump, a new
// level, a still picture), and the pictures a paused frame does not get.
#include <gtest/gtest.h>

#include <vector>

#include "draw_list.h"
#include "presenter.h"

namespace {

DrawList picture(int ox, int oy, std::uint32_t scene = 1) {
    DrawList l;
    l.scene = scene;
    l.step_limit = 10;
    DrawEntry& v = l.add(DrawWhat::background);
    v.map_x = ox;
    v.map_y = oy;
    v.src = DrawRect{ox, oy, 640, 480};
    v.dest = DrawRect{0, 0, 640, 480};
    return l;
}

void put(DrawList& l, DrawWhat what, std::uint32_t id, int mx, int my) {
    DrawEntry& e = l.add(what);
    e.id = id;
    e.map_x = mx;
    e.map_y = my;
}

TEST(SmoothMotion, TheViewAndTheWalkersGoPartOfTheWay) {
    // The hero walks 10 pixels east and the view follows; a rat walks 4
    // south; a crate stands still.
    DrawList before = picture(100, 50);
    put(before, DrawWhat::hero, hero_id, 420, 290);
    put(before, DrawWhat::entity, 7, 500, 300);
    put(before, DrawWhat::entity, 8, 200, 200);
    put(before, DrawWhat::hero, hero_id, 420, 290);
    DrawList now = picture(110, 50);
    put(now, DrawWhat::hero, hero_id, 430, 290);
    put(now, DrawWhat::entity, 7, 500, 304);
    put(now, DrawWhat::entity, 8, 200, 200);
    put(now, DrawWhat::hero, hero_id, 430, 290);
    now.add(DrawWhat::status_line);

    struct Case {
        double t;
        int view, hero_x, rat_x, rat_y, crate_x;
    };
    // Origin 100 + 10 t; a shift is how far from where now has it, in the window.
    const Case cases[] = {
        {0.0, -10, 0, 10, -4, 10},  // as before: everything where it stood
        {0.5, -5, 0, 5, -2, 5},     // the hero stays in the middle of the window
        {1.0, 0, 0, 0, 0, 0},       // now's own picture
        {2.0, 0, 0, 0, 0, 0},       // never past it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const std::vector<DrawShift> s = motion_shifts(before, now, c.t);
        ASSERT_EQ(s.size(), now.entries.size());
        EXPECT_EQ(s[0].dx, c.view);
        EXPECT_EQ(s[0].dy, 0);
        EXPECT_EQ(s[1].dx, c.hero_x);
        EXPECT_EQ(s[4].dx, c.hero_x);  // the overlay as the hero
        EXPECT_EQ(s[2].dx, c.rat_x);
        EXPECT_EQ(s[2].dy, c.rat_y);
        EXPECT_EQ(s[3].dx, c.crate_x);
        EXPECT_EQ(s[5].dx, 0);  // the status line stays put
    }
}

TEST(SmoothMotion, WalkersAreFoundWhateverTheirOrderBefore) {
    // The chain's order may change between two turns (a monster removed,
    // one spawned before another): each walker still finds itself.
    DrawList before = picture(100, 50);
    put(before, DrawWhat::entity, 9, 260, 200);
    put(before, DrawWhat::entity, 8, 300, 200);
    put(before, DrawWhat::entity, 7, 500, 300);
    DrawList now = picture(100, 50);
    put(now, DrawWhat::entity, 7, 500, 304);
    put(now, DrawWhat::entity, 8, 300, 208);
    put(now, DrawWhat::entity, 9, 266, 200);
    const std::vector<DrawShift> s = motion_shifts(before, now, 0.5);
    ASSERT_EQ(s.size(), now.entries.size());
    EXPECT_EQ(s[1].dy, -2);  // 7, half of 4 south still to go
    EXPECT_EQ(s[2].dy, -4);  // 8, half of 8
    EXPECT_EQ(s[3].dx, -3);  // 9, half of 6 east
}

TEST(SmoothMotion, SpawnsAndJumpsShowAtTheirTurn) {
    // The view moves 10 east. A new monster and one that jumped 40 pixels
    // (a teleport) stand where now has them on the map: in the window they
    // go against the view, as the floor does.
    DrawList before = picture(100, 50);
    put(before, DrawWhat::entity, 9, 300, 300);
    DrawList now = picture(110, 50);
    put(now, DrawWhat::entity, 5, 400, 300);  // new
    put(now, DrawWhat::entity, 9, 340, 300);  // jumped
    const std::vector<DrawShift> s = motion_shifts(before, now, 0.5);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1].dx, 5);
    EXPECT_EQ(s[2].dx, 5);
}

TEST(SmoothMotion, NoPicturesBetweenWhatDoesNotFollow) {
    const DrawList walk_from = picture(100, 50);
    DrawList paused;
    paused.add(DrawWhat::paused);
    paused.add(DrawWhat::status_line);
    struct Case {
        const char* what;
        DrawList before, now;
    };
    const Case cases[] = {
        {"the view jumps (a teleport)", walk_from, picture(100, 61)},
        {"another level", walk_from, picture(104, 50, 2)},
        {"a paused frame", walk_from, paused},
        {"after a page", paused, picture(100, 50)},
    };
    for (const Case& c : cases) EXPECT_TRUE(motion_shifts(c.before, c.now, 0.5).empty()) << c.what;
    // A step of exactly the limit still moves smoothly.
    const std::vector<DrawShift> step = motion_shifts(walk_from, picture(110, 40), 0.5);
    ASSERT_EQ(step.size(), 1u);
    EXPECT_EQ(step[0].dx, -5);
    EXPECT_EQ(step[0].dy, 5);
}

TEST(SmoothMotion, AMoveIsToldWithoutTheShifts) {
    // What holds a turn's picture back for pictures between: some shift at
    // t = 0 is not zero. motion_between tells it without making them.
    DrawList still = picture(100, 50);
    put(still, DrawWhat::entity, 7, 500, 300);
    put(still, DrawWhat::hero, hero_id, 420, 290);
    auto with = [](DrawList l, std::uint32_t id, int dx, int dy) {
        for (DrawEntry& e : l.entries)
            if (e.id == id && e.what != DrawWhat::background) {
                e.map_x += dx;
                e.map_y += dy;
            }
        return l;
    };
    DrawList paused;
    paused.add(DrawWhat::paused);
    DrawList spawned = still;
    put(spawned, DrawWhat::entity, 9, 200, 200);
    struct Case {
        const char* what;
        DrawList before, now;
        bool moves;
    };
    const Case cases[] = {
        {"nothing moves", still, still, false},
        {"the view goes a step", still, picture(110, 50), true},
        {"a monster walks, the view stands", still, with(still, 7, 0, 4), true},
        {"the hero walks by the map's edge", still, with(still, hero_id, -10, 0), true},
        {"a monster jumps (a teleport)", still, with(still, 7, 40, 0), false},
        {"one is spawned", still, spawned, false},
        {"the view jumps", still, picture(100, 61), false},
        {"another level", still, picture(100, 50, 2), false},
        {"a paused frame", still, paused, false},
    };
    for (const Case& c : cases) {
        bool shifted = false;
        for (const DrawShift& d : motion_shifts(c.before, c.now, 0.0))
            shifted = shifted || d.dx != 0 || d.dy != 0;
        EXPECT_EQ(motion_between(c.before, c.now), c.moves) << c.what;
        EXPECT_EQ(shifted, c.moves) << c.what;
    }
}

TEST(SmoothMotion, PicturesComeAtTheDisplaysRateWhereItIsKnown) {
    struct Case {
        int refresh, pictures;
    };
    const Case cases[] = {
        {0, 60},  // not known (the dummy driver, no SDL 2)
        {60, 60},   {59, 59},   {50, 50}, {75, 75},
        {144, 144}, {240, 240}, {49, 60},  // too slow to show motion: the fixed rate
        {241, 60},                         // a driver's nonsense
        {-1, 60},
    };
    for (const Case& c : cases) EXPECT_EQ(picture_rate(c.refresh), c.pictures) << c.refresh;
}

}  // namespace
