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

}  // namespace
