// The entities on their own: the base's neutral answers and placement, the
// hero sprite's steps and animation, the monsters' decisions and the items'
// reactions, each driven directly without the turn.
#include <gtest/gtest.h>

#include "directions.h"
#include "engine_fixture.h"
#include "frame.h"
#include "geometry.h"
#include "tile_kinds.h"

using namespace fixture;

namespace {

// A hero record with the geometry of a 40 by 30 cell map and the window at
// the map's top-left corner.
drux_info geometry(int map_w = 40, int map_h = 30) {
    // The record is zeroed first, so whatever set_start_values and the lines below leave alone has
    // a known value. The tests rely on that, for instance when they expect the hero at x 0 before
    // a teleport.
    drux_info r{};
    set_start_values(&r);
    r.tilesize = tile_size;
    r.map_width_in_tiles = map_w;
    r.map_height_in_tiles = map_h;
    r.map_width = map_w * tile_size;
    r.map_height = map_h * tile_size;
    // The window shows 20 by 15 cells, a quarter of the default map. With its corner at (0, 0),
    // map and window coordinates are equal, so tests can compare them without converting.
    r.win_width = 640;
    r.win_height = 480;
    r.win_ax = r.win_ay = 0;
    return r;
}

// ---------------------------------------------------------------- base

TEST(EntityBase, NeutralAnswers) {
    FGEntity e;
    // Odd starting values make a write through the reference parameters visible: the base must
    // leave all three as they are.
    int mx = 7, my = -3, mindex = 42;
    EXPECT_EQ(e.activate(), 0);
    EXPECT_EQ(e.find_dir(mx, my), DIR_NONE);
    EXPECT_EQ(mx, 7);
    EXPECT_EQ(my, -3);
    EXPECT_EQ(e.get_intelligence(), 1);
    EXPECT_EQ(e.check_status(), 0);
    EXPECT_EQ(e.attack_status(), 0);
    EXPECT_EQ(e.spawn(0), 0);
    EXPECT_EQ(e.spawn(1), 0);
    // These calls do nothing in the base class. The checks after them show that neither the frame
    // nor the status nor the caller's mindex has changed.
    e.update(5, 5);
    e.update_frame();
    e.update_hitpoints(100);
    e.get_spawn_info(mindex);
    EXPECT_EQ(mindex, 42);
    EXPECT_EQ(e.current_frame, 0);
    EXPECT_EQ(e.check_status(), 0);
    EXPECT_EQ(e.portion_box.w, tile_size);
}

TEST(EntityBase, TeleportAndExitFlagsAreOneShotRequests) {
    FGEntity e;
    e.set_teleport();
    // Asking twice still gives 1: the request is a flag, not a count, and it does not touch the
    // exit flag.
    e.set_teleport();
    EXPECT_EQ(e.teleport, 1);
    EXPECT_EQ(e.exit, 0);
    e.set_exit();
    EXPECT_EQ(e.exit, 1);
    EXPECT_EQ(e.walkable, 0);
    EXPECT_EQ(e.spacesaver, 0);
}

TEST(EntityBase, ItemsArePlacedByCellMonstersByPixel) {
    // The two families keep different units in box. An item's box holds its cell, and map_square
    // multiplies it out: cell (3, 4) becomes 3 * 32 = 96 and 4 * 32 = 128. A monster's box is
    // already in map pixels and comes back unchanged. Code that handles both should go through
    // map_square.
    drux_info r = geometry();
    FGItem key;
    key.set_index(tile_kind::key);
    key.set_tiledata(*world().tiles.get_tiledata(tile_kind::key));
    key.set_drux_info(&r);
    key.set_location(3, 4);
    EXPECT_EQ(key.name, "t/k" + std::to_string(tile_kind::key));
    EXPECT_EQ(key.box.x, 3);
    EXPECT_EQ(key.box.y, 4);
    EXPECT_EQ(key.box.w, tile_size);
    EXPECT_EQ(key.current_box.x, 96);
    EXPECT_EQ(key.current_box.y, 128);
    SDL_Rect sq = key.map_square();
    EXPECT_EQ(sq.x, 96);
    EXPECT_EQ(sq.y, 128);
    EXPECT_EQ(sq.w, tile_size);

    Character m;
    m.set_index(kFast);
    m.set_tiledata(*world().tiles.get_tiledata(kFast));
    m.set_drux_info(&r);
    // Neither 100 nor 70 is a multiple of 32, so a conversion from cells by mistake would show.
    m.box = makerect(100, 70, tile_size, tile_size);
    sq = m.map_square();
    EXPECT_EQ(sq.x, 100);
    EXPECT_EQ(sq.y, 70);
}

TEST(EntityBase, WithoutImagesTheBoxIsOneTile) {
    // A space saver is given no tile data here, so its size has to fall back to one tile, and
    // asking for an image gives null.
    FGItem saver;
    saver.set_spacesaver();
    saver.set_location(5, 6);
    EXPECT_EQ(saver.box.x, 5);
    EXPECT_EQ(saver.box.w, tile_size);
    EXPECT_EQ(saver.box.h, tile_size);
    EXPECT_EQ(saver.image(0), nullptr);
}

TEST(EntityBase, ImagesPastTheLoadedCountAreNothing) {
    FGEntity e;
    e.set_tiledata(*world().tiles.get_tiledata(kPlain));
    // The last valid slot is one below the count: 23 of 24 here, and 26 of 27 for the kind with
    // ranged images. A negative slot gives null as well.
    EXPECT_NE(e.image(23), nullptr);
    EXPECT_EQ(e.image(24), nullptr);  // a kind without ranged images has 24
    EXPECT_EQ(e.image(-1), nullptr);
    e.set_tiledata(*world().tiles.get_tiledata(kFast));
    EXPECT_NE(e.image(26), nullptr);
    EXPECT_EQ(e.image(27), nullptr);
}

TEST(EntityBase, DestroyingAnEntityLeavesItsKindsImages) {
    // The surfaces belong to the kind and are shared by its entities. If an entity's destructor
    // freed them, every other monster of that kind would be left with dangling pointers.
    Tiledata* kind = world().tiles.get_tiledata(kSlow);
    SDL_Surface* before = kind->get_image(0);
    ASSERT_NE(before, nullptr);
    {
        Character* m = new Character;
        m->set_tiledata(*kind);
        delete m;
    }
    Character other;
    other.set_tiledata(*kind);
    EXPECT_EQ(other.image(0), before);
    // This reads through the pointer taken before the delete, so under a sanitizer build a surface
    // freed too early would be reported here.
    EXPECT_EQ(before->w, 32);  // still a live surface
    EXPECT_EQ(kind->get_image(5), other.image(5));
}

// ---------------------------------------------------------------- hero

struct HeroRig {
    // The hero works on r and drawn through pointers, so the rig must outlive him and should not
    // be copied. Both are declared before p and are therefore destroyed after it.
    drux_info r = geometry();
    DrawList drawn;
    Player p;
    HeroRig() {
        p.set_drux_info(&r);
        p.set_index(tile_kind::hero);
        p.set_tiledata(*world().tiles.get_tiledata(tile_kind::hero));
        p.set_draw_list(&drawn);
        // He starts facing south, so a move to DIR_S steps at once, while a move in another
        // direction is spent on turning.
        r.direction = DIR_S;
    }
};

TEST(HeroSprite, TurningDoesNotStep) {
    HeroRig h;
    h.r.drux_ax = 200;
    h.r.drux_ay = 200;
    h.p.update();
    h.p.move(DIR_E, 10, 10, 0);
    EXPECT_EQ(h.r.direction, DIR_E);
    EXPECT_EQ(h.r.drux_ax, 200);
    EXPECT_EQ(h.r.drux_ay, 200);
    // A walking slot is the direction times three plus the frame. Facing south gives 12 to 14, the
    // numbers in the animation tests below.
    EXPECT_EQ(h.p.get_drawn_slot(0), DIR_E * 3 + 0);
}

TEST(HeroSprite, StepsStopShortOfTheMapEdge) {
    // 40 by 30 cells: 1280 by 960 pixels. A step that would reach the edge is
    // not taken at all; each axis is decided on its own.
    struct Case {
        int dir, ax, ay, want_ax, want_ay;
    };
    // clang-format off
    const Case cases[] = {
        {DIR_E, 1240, 300, 1240, 300},   // 1240 + 10 + 32 = 1282 is not less than 1280
        {DIR_E, 1237, 300, 1247, 300},
        {DIR_W, 10, 300, 10, 300},       // 10 - 10 is not greater than 0
        {DIR_W, 11, 300, 1, 300},
        {DIR_N, 300, 10, 300, 10},
        {DIR_N, 300, 11, 300, 1},
        {DIR_S, 300, 918, 300, 918},     // 918 + 10 + 32 = 960
        {DIR_S, 300, 917, 300, 927},
        {DIR_NE, 1240, 300, 1240, 290},  // still north at the right edge
        {DIR_SW, 5, 500, 5, 510},
    };
    // clang-format on
    for (const Case& c : cases) {
        HeroRig h;
        // He already faces the way he is pushed; otherwise the move would just turn him and no
        // edge would be tested.
        h.r.direction = c.dir;
        h.r.drux_ax = c.ax;
        h.r.drux_ay = c.ay;
        h.p.move(c.dir, 10, 10, 0);
        EXPECT_EQ(h.r.drux_ax, c.want_ax) << "dir " << c.dir << " from " << c.ax;
        EXPECT_EQ(h.r.drux_ay, c.want_ay) << "dir " << c.dir << " from " << c.ay;
    }
}

TEST(HeroSprite, ASlideStopsShortOfTheMapEdgeLikeAStep) {
    // The corner assist carries the hero sideways under a step's edge rule,
    // and leaves his facing alone.
    struct Case {
        // The offsets of a slide carry their own sign, whereas move takes positive amounts and
        // gets the sign from the direction.
        int by_x, by_y, ax, ay, want_ax, want_ay;
    };
    const Case cases[] = {
        {-4, 0, 4, 300, 4, 300},                                     // 4 - 4 is not greater than 0
        {-4, 0, 5, 300, 1, 300},      {4, 0, 1244, 300, 1244, 300},  // 1244 + 4 + 32 = 1280
        {4, 0, 1243, 300, 1247, 300}, {0, -4, 300, 4, 300, 4},
        {0, 4, 300, 924, 300, 924},  // 924 + 4 + 32 = 960
        {0, 4, 300, 923, 300, 927},
    };
    for (const Case& c : cases) {
        HeroRig h;
        // He faces north throughout, also when the slide runs along x, so a slide that turned him
        // would be noticed.
        h.r.direction = DIR_N;
        h.r.drux_ax = c.ax;
        h.r.drux_ay = c.ay;
        h.p.slide(c.by_x, c.by_y, 0);
        EXPECT_EQ(h.r.drux_ax, c.want_ax) << c.by_x << "," << c.by_y << " from " << c.ax;
        EXPECT_EQ(h.r.drux_ay, c.want_ay) << c.by_x << "," << c.by_y << " from " << c.ay;
        EXPECT_EQ(h.r.direction, DIR_N);
    }
}

TEST(HeroSprite, WalkingCyclesThreeFrames) {
    // The first drawn slot is what move drew before the frame advanced, the second what overlay
    // drew after it. So each value in over is the next turn's value in first, with the frames
    // running 0, 1, 2, 1.
    HeroRig h;
    h.r.drux_ax = h.r.drux_ay = 300;
    const int first[] = {12, 13, 14, 13, 12, 13};
    const int over[] = {13, 14, 13, 12, 13, 14};
    for (int t = 0; t < 6; ++t) {
        h.p.update();
        h.p.move(DIR_S, 10, 10, 0);
        h.p.overlay();
        EXPECT_EQ(h.p.get_drawn_slot(0), first[t]) << "turn " << t;
        EXPECT_EQ(h.p.get_drawn_slot(1), over[t]) << "turn " << t;
    }
    EXPECT_EQ(h.r.drux_ay, 360);
}

TEST(HeroSprite, AttackFromRestLastsEightTurnsAndStrikesOnTheFifth) {
    HeroRig h;
    // Slots 36 to 38 are the attack frames facing south, 24 above the walking ones. The frame
    // moves every second turn through 0, 1, 2, 1, and the last overlay is back at walking slot 12
    // because the attack has ended by then.
    const int first[] = {36, 36, 37, 37, 38, 38, 37, 37};
    const int over[] = {36, 37, 37, 38, 38, 37, 37, 12};
    for (int t = 0; t < 8; ++t) {
        // The key counts as pressed in the first turn alone; the attack then runs to its end by
        // itself.
        const int phase = (t == 0) ? 1 : 0;
        h.p.update();
        // What the turn asks before drawing.
        const int action = h.p.get_action();
        EXPECT_EQ(action, t == 4 ? 1 : 0) << "turn " << t;
        h.p.static_redraw_cycle(-1, phase);
        h.p.overlay();
        EXPECT_EQ(h.p.get_drawn_slot(0), first[t]) << "turn " << t;
        EXPECT_EQ(h.p.get_drawn_slot(1), over[t]) << "turn " << t;
        EXPECT_EQ(h.p.get_phase(), t < 7 ? 1 : 0) << "turn " << t;
    }
    h.p.update();
    h.p.static_redraw(DIR_NONE, 0);
    EXPECT_EQ(h.p.get_drawn_slot(0), 12);
    EXPECT_EQ(h.p.get_phase(), 0);
}

TEST(HeroSprite, HeldAttackKeyChainsAttacks) {
    HeroRig h;
    int strikes = 0;
    for (int t = 0; t < 24; ++t) {
        h.p.update();
        strikes += h.p.get_action();
        // With the key held, a new attack takes over as the old one ends, so the phase is still 1
        // after 24 turns, where a single press has dropped to 0 after eight.
        h.p.static_redraw_cycle(-1, 1);
    }
    EXPECT_EQ(strikes, 3);  // one strike every 8 turns
    EXPECT_EQ(h.p.get_phase(), 1);
}

TEST(HeroSprite, NoStrikeOutsideAnAttack) {
    HeroRig h;
    for (int t = 0; t < 6; ++t) {
        // Walking passes through frame 2 as well, so the frame alone must not count as a strike;
        // the phase has to be set too.
        h.p.move(DIR_S, 10, 10, 0);
        EXPECT_EQ(h.p.get_phase(), 0);
        EXPECT_EQ(h.p.get_action(), 0);  // frame 2 comes by, but no attack
    }
}

TEST(HeroSprite, StandingDrawsWithoutAnimating) {
    HeroRig h;
    h.p.move(DIR_S, 10, 10, 0);  // frame 0 -> 1
    for (int t = 0; t < 3; ++t) {
        h.p.update();
        // DIR_NONE redraws the frame he stopped on, slot 12 + 1, instead of going back to the
        // first.
        h.p.static_redraw(DIR_NONE, 0);
        EXPECT_EQ(h.p.get_drawn_slot(0), 13);
    }
    h.p.static_redraw(DIR_W, 0);  // a direction turns him, frame back to 0
    EXPECT_EQ(h.r.direction, DIR_W);
    EXPECT_EQ(h.p.get_current_frame(), 0);
}

TEST(HeroSprite, DirectionKeyDuringAnAttackTurnsAndEndsIt) {
    HeroRig h;
    // The first argument is the direction key, with -1 for none, and the second is the attack key.
    h.p.static_redraw_cycle(-1, 1);  // attack starts, counter 1
    h.p.static_redraw_cycle(-1, 0);  // frame 1, counter 0
    ASSERT_EQ(h.p.get_current_frame(), 1);
    // Counter 0: the rate-limited step does not move the frame, so the attack
    // ends in the same call.
    h.p.static_redraw_cycle(DIR_E, 0);
    EXPECT_EQ(h.r.direction, DIR_E);
    EXPECT_EQ(h.p.get_current_frame(), 0);
    EXPECT_EQ(h.p.get_phase(), 0);
}

// ---------------------------------------------------------------- monsters

struct MonsterRig {
    // The monster reads the hero's position from r through a pointer, so r has to live as long as
    // m does.
    drux_info r = geometry();
    Character m;
    explicit MonsterRig(int kind = kFast, int x = 0, int y = 0) {
        m.set_index(kind);
        // The arguments are ranged, hit points and damage: a monster without ranged attacks, with
        // 10 hit points and damage 3.
        m.set_tileinfo(0, 10, 3);
        m.set_walkable(0);
        m.set_tiledata(*world().tiles.get_tiledata(kind));
        m.set_drux_info(&r);
        m.set_location(x, y);
        // Set by hand because find_dir gives no direction to a monster that is off screen, and no
        // update has run yet to work it out.
        m.onscreen = 1;
    }
    void hero_at(int ax, int ay) {
        r.drux_ax = ax;
        r.drux_ay = ay;
        // The centre lies half a tile from the corner. Both must be moved together: the chase
        // measures from the corners, but facing goes by the centres.
        r.drux_center_ax = ax + 16;
        r.drux_center_ay = ay + 16;
    }
};

TEST(Monster, SpeedClassesByKind) {
    struct Case {
        int kind, intelligence, rate_div;
    };
    const int first = tile_kind::monster_first;
    // The three classes repeat every three kinds: first + 7 is 2 * 3 + 1 past the start and so
    // matches first + 1, and first + 11 matches first + 2. A larger rate_div means a slower
    // animation.
    const Case cases[] = {
        {first, 50, 2},      {first + 1, 40, 3},  {first + 2, 30, 4},
        {first + 3, 50, 2},  {first + 7, 40, 3},  {first + 11, 30, 4},
        {first + 13, 40, 3}, {first + 14, 30, 4}, {tile_kind::monster_last, 50, 2}};
    for (const Case& c : cases) {
        Character m;
        m.set_index(c.kind);
        m.set_tileinfo(1, 40, 7);
        EXPECT_EQ(m.get_intelligence(), c.intelligence) << c.kind;
        EXPECT_EQ(m.rate_div, c.rate_div) << c.kind;
        EXPECT_EQ(m.ranged, 1);
        EXPECT_EQ(m.hitpoints, 40);
        EXPECT_EQ(m.damage, 7);
        EXPECT_EQ(m.stationary, 0);
        EXPECT_EQ(m.character, 1);
        EXPECT_EQ(m.num_frames_action, 3);
    }
}

TEST(Monster, ChasesAtFullStepAndStopsOneTileAway) {
    // Each axis moves by the full step or by what is left down to 32 pixels, whichever is smaller.
    // At 35 pixels a fast monster takes 35 - 32 = 3 instead of 5, and at -36 it takes -4.
    struct Case {
        int kind, hero_dx, hero_dy, want_x, want_y, want_dir;
    } cases[] = {
        {kFast, 100, 0, 5, 0, DIR_E},    {kFast, 35, 0, 3, 0, DIR_E},
        {kFast, -100, 0, -5, 0, DIR_W},  {kMiddle, 0, 100, 0, 4, DIR_S},
        {kSlow, 0, -100, 0, -3, DIR_N},  {kSlow, 34, 0, 2, 0, DIR_E},
        {kFast, 100, 100, 5, 5, DIR_SE}, {kFast, -100, -36, -5, -4, DIR_NW},
        {kFast, 100, 20, 5, 0, DIR_E},  // within 32 on y: that axis does not move
    };
    for (const Case& c : cases) {
        MonsterRig g(c.kind, 10, 10);
        g.hero_at(320 + c.hero_dx, 320 + c.hero_dy);
        // find_dir proposes a step through these two and leaves the box where it is; update is
        // what carries it out. It does store the direction in the monster, as the last check
        // shows.
        int mx = 0, my = 0;
        EXPECT_EQ(g.m.find_dir(mx, my), c.want_dir) << c.hero_dx << "," << c.hero_dy;
        EXPECT_EQ(mx, c.want_x) << c.hero_dx << "," << c.hero_dy;
        EXPECT_EQ(my, c.want_y) << c.hero_dx << "," << c.hero_dy;
        EXPECT_EQ(g.m.direction, c.want_dir);
    }
}

TEST(Monster, StrikesOnFirstContactThenEveryAttackPeriod) {
    const struct { int kind, period; } cases[] = {{kFast, 25}, {kMiddle, 30}, {kSlow, 35}};
    for (const auto& c : cases) {
        const int kind = c.kind, period = c.period;
        MonsterRig g(kind, 10, 10);
        g.hero_at(320 + 32, 320);  // next to it
        std::vector<int> strikes;
        // Eighty turns are enough for the third strike of the slowest class, which falls on turn 2
        // * 35 = 70.
        for (int t = 0; t < 80; ++t) {
            int mx = 0, my = 0;
            g.m.find_dir(mx, my);
            EXPECT_EQ(mx, 0);
            EXPECT_EQ(my, 0);
            // attack_status is asked once a turn, after find_dir, in the order that the strike
            // turns below depend on.
            if (g.m.attack_status()) strikes.push_back(t);
        }
        ASSERT_GE(strikes.size(), 3u) << kind;
        EXPECT_EQ(strikes[0], 0) << kind;
        EXPECT_EQ(strikes[1], period) << kind;
        EXPECT_EQ(strikes[2], 2 * period) << kind;
    }
}

TEST(Monster, FacesTheHeroByCentres) {
    MonsterRig g(kFast, 10, 10);
    // Both values differ from the defaults one would expect, so it shows that the facing is kept
    // while the frame goes back to 0.
    g.m.direction = DIR_W;
    g.m.current_frame = 2;
    g.hero_at(320 + 10, 320 - 12);  // centres within 16 pixels on both axes
    int mx = 0, my = 0;
    EXPECT_EQ(g.m.find_dir(mx, my), DIR_NONE);
    EXPECT_EQ(g.m.direction, DIR_W);  // kept
    EXPECT_EQ(g.m.current_frame, 0);

    // Now the centres are 30 apart on x, more than 16, and level on y, so he faces due east
    // without stepping.
    g.hero_at(320 + 30, 320);  // adjacent, centre 30 to the right
    EXPECT_EQ(g.m.find_dir(mx, my), DIR_E);
    EXPECT_EQ(g.m.direction, DIR_E);
}

TEST(Monster, FrozenOffScreen) {
    MonsterRig g(kFast, 30, 20);  // map (960, 640), the window at (0, 0)
    // The hero is just 60 and 40 pixels away, close enough to be chased, so it is the onscreen
    // flag that holds the monster still.
    g.hero_at(900, 600);
    g.m.onscreen = 0;
    int mx = 0, my = 0;
    EXPECT_EQ(g.m.find_dir(mx, my), DIR_NONE);
    EXPECT_EQ(g.m.attack_count, 10000000);  // no counter changed
    // The update looks at the position again, and x 960 is still outside the 640 wide window. The
    // step of 5 is dropped, and the idle turn does not count as being stuck.
    g.m.update(5, 5);
    EXPECT_EQ(g.m.box.x, 960);
    EXPECT_EQ(g.m.onscreen, 0);
    EXPECT_EQ(g.m.stuck_count, 0);
}

TEST(Monster, UpdateClipsToTheWindow) {
    // Each row gives a position and a step, then the visible part in the window (c) and where that
    // part starts in the image (s). At x -20, 20 columns are hidden: 12 remain and the image is
    // read from column 20.
    struct Case {
        int x, y, mx, my;
        int cx, cy, cw, ch, sx, sy;
    } cases[] = {
        {100, 100, 5, 0, 105, 100, 32, 32, 0, 0},  // inside
        {-20, 100, 0, 0, 0, 100, 12, 32, 20, 0},   // cut at the left edge
        {620, 100, 0, 0, 620, 100, 20, 32, 0, 0},  // cut at the right edge
        {100, -31, 0, 0, 100, 0, 32, 1, 0, 31},    // one pixel row at the top
        {100, 460, 0, 0, 100, 460, 32, 20, 0, 0},  // cut at the bottom
        {-31, 100, -5, 0, 0, 100, 0, 32, 36, 0},   // one pixel in: it moves out
    };
    for (const Case& c : cases) {
        MonsterRig g(kFast);
        g.m.box = makerect(c.x, c.y, tile_size, tile_size);
        g.m.update(c.mx, c.my);
        // Visibility is judged before the step. In the last row one pixel shows at -31, so the
        // monster still moves to -36 and stays flagged as on screen, although its visible width is
        // now 0.
        EXPECT_EQ(g.m.onscreen, 1) << c.x << "," << c.y;
        EXPECT_EQ(g.m.box.x, c.x + c.mx);
        EXPECT_EQ(g.m.current_box.x, c.cx) << c.x << "," << c.y;
        EXPECT_EQ(g.m.current_box.y, c.cy) << c.x << "," << c.y;
        EXPECT_EQ(g.m.current_box.w, c.cw) << c.x << "," << c.y;
        EXPECT_EQ(g.m.current_box.h, c.ch) << c.x << "," << c.y;
        EXPECT_EQ(g.m.portion_box.x, c.sx) << c.x << "," << c.y;
        EXPECT_EQ(g.m.portion_box.y, c.sy) << c.x << "," << c.y;
        EXPECT_EQ(g.m.portion_box.w, c.cw);
    }
    // The monster that left the window is frozen from its next update on.
    MonsterRig g(kFast);
    g.m.box = makerect(-31, 100, tile_size, tile_size);
    g.m.update(-5, 0);
    g.m.update(-5, 0);
    // The second step was not taken, or x would be -41.
    EXPECT_EQ(g.m.box.x, -36);
    EXPECT_EQ(g.m.onscreen, 0);
}

TEST(Monster, AnimationRunsBackAndForth) {
    MonsterRig g(kFast);  // rate_div 2: a frame change every 3 turns
    g.m.box = makerect(100, 100, tile_size, tile_size);
    std::vector<int> frames;
    for (int t = 0; t < 15; ++t) {
        g.m.update(0, 0);
        // The frame is noted between update and update_frame, so each entry is what that turn
        // would show. Five frames of three turns each make the 15.
        frames.push_back(g.m.current_frame);
        g.m.update_frame();
    }
    const std::vector<int> want = {0, 0, 0, 1, 1, 1, 2, 2, 2, 1, 1, 1, 0, 0, 0};
    EXPECT_EQ(frames, want);
}

TEST(Monster, HitPointsAndDeath) {
    // A hit kills when the force is at least the hit points left, and then the hit points are not
    // lowered: 5 against 5 dies with 5 still recorded. With 6 the monster survives with 1.
    struct Case {
        int hp, force, dead, left;
    } cases[] = {{5, 5, 1, 5}, {6, 5, 0, 1}, {1, 5, 1, 1}, {-1, 5, 1, -1}};
    for (const Case& c : cases) {
        Character m;
        m.hitpoints = c.hp;
        m.update_hitpoints(c.force);
        EXPECT_EQ(m.check_status(), c.dead) << c.hp;
        EXPECT_EQ(m.hitpoints, c.left) << c.hp;
    }
}

TEST(Monster, BlockedForAHundredTurnsFarAwayBeginsADetour) {
    // The hero 200 pixels east; the monster's steps are cancelled (update with
    // 0, 0) as if a wall stood in the way.
    MonsterRig g(kFast, 5, 10);
    g.hero_at(160 + 200, 320);
    g.m.box = makerect(160, 320, tile_size, tile_size);
    for (int t = 0; t < 99; ++t) {
        int mx = 0, my = 0;
        EXPECT_EQ(g.m.find_dir(mx, my), DIR_E);
        // A zero step after find_dir asked for a real one is what counts as stuck, once per turn.
        g.m.update(0, 0);
    }
    EXPECT_EQ(g.m.stuck_count, 99);
    // Freed after 99 turns: it keeps chasing.
    {
        // The test for a detour runs on a copy, so g keeps its count of 99. The copy's monster
        // still points at g.r, which is fine while g is alive. A random_count of 100 means that no
        // detour is running.
        MonsterRig copy = g;
        int mx = 0, my = 0;
        EXPECT_EQ(copy.m.find_dir(mx, my), DIR_E);
        EXPECT_EQ(copy.m.random_count, 100);
    }
    // The hundredth blocked turn reaches the limit, and the next find_dir starts the detour.
    g.m.update(0, 0);
    ASSERT_EQ(g.m.stuck_count, 100);
    int mx = 0, my = 0;
    const int d = g.m.find_dir(mx, my);
    // A straight direction turns 90 degrees to a random side.
    EXPECT_TRUE(d == DIR_N || d == DIR_S) << d;
    // The side not taken is kept in stuck_dir, to be tried if the first one turns out to be
    // blocked too.
    EXPECT_EQ(g.m.stuck_dir, d == DIR_N ? DIR_S : DIR_N);
    EXPECT_EQ(mx, 0);
    EXPECT_EQ(my, d == DIR_N ? -5 : 5);
    // The detour starts counting its turns from 0, and stuck_x and stuck_y keep the distance to
    // the hero at this moment, 200 and 0. That distance is later compared to see whether the
    // detour has brought the monster closer.
    EXPECT_EQ(g.m.random_count, 0);
    EXPECT_EQ(g.m.stuck_count, 0);
    EXPECT_FLOAT_EQ(g.m.stuck_x, 200.0f);
    EXPECT_FLOAT_EQ(g.m.stuck_y, 0.0f);

    // The first detour step fails as well: the other side is tried, no draw.
    g.m.update(0, 0);
    EXPECT_EQ(g.m.still_stuck, 1);
    EXPECT_EQ(g.m.dir_count, 1);
    mx = my = 0;
    g.m.dir_count = 0;  // as if the cycle came round: a new direction is due
    const int other = g.m.find_dir(mx, my);
    EXPECT_EQ(other, d == DIR_N ? DIR_S : DIR_N);
    EXPECT_EQ(g.m.random_count, 1);
}

TEST(Monster, DiagonalDetourTurnsFortyFiveDegrees) {
    MonsterRig g(kFast, 5, 5);
    g.m.box = makerect(160, 160, tile_size, tile_size);
    g.hero_at(160 + 200, 160 + 200);
    for (int t = 0; t < 100; ++t) {
        int mx = 0, my = 0;
        EXPECT_EQ(g.m.find_dir(mx, my), DIR_SE);
        g.m.update(0, 0);
    }
    int mx = 0, my = 0;
    const int d = g.m.find_dir(mx, my);
    // A diagonal has two neighbours at 45 degrees, here east and south, and either one drops one
    // axis of the step.
    EXPECT_TRUE(d == DIR_E || d == DIR_S) << d;
    EXPECT_EQ(mx, d == DIR_E ? 5 : 0);
    EXPECT_EQ(my, d == DIR_S ? 5 : 0);
}

TEST(Monster, EveryDetourDirectionStepsItsOwnWay) {
    // A detour's second side (the first did not move): the step follows the
    // direction on both axes, diagonals included.
    for (int d = DIR_N; d <= DIR_NW; ++d) {
        MonsterRig g(kFast, 160, 160);
        g.hero_at(600, 600);
        // The state of a running detour is set by hand: begun, first side failed, d waiting as the
        // other side, and a new direction due because dir_count is 0. This reaches all eight
        // directions without depending on the random draw.
        g.m.random_count = 0;
        g.m.still_stuck = 1;
        g.m.stuck_dir = d;
        g.m.dir_count = 0;
        int mx = 0, my = 0;
        EXPECT_EQ(g.m.find_dir(mx, my), d);
        EXPECT_EQ(mx, 5 * direction_step(d).dx) << "direction " << d;
        EXPECT_EQ(my, 5 * direction_step(d).dy) << "direction " << d;
    }
}

TEST(Monster, DetourEndsOnceCloserThanWhereItBegan) {
    MonsterRig g(kFast, 5, 10);
    g.m.box = makerect(160, 320, tile_size, tile_size);
    g.hero_at(360, 320);
    g.m.random_count = 11;  // more than 10 detour turns behind it
    g.m.stuck_x = 250.0f;   // it began farther away than it is now
    g.m.stuck_y = 0.0f;
    int mx = 0, my = 0;
    EXPECT_EQ(g.m.find_dir(mx, my), DIR_E);
    EXPECT_EQ(mx, 5);
    // The distance is now 200, less than the 250 at the start, so the detour is over: the count
    // returns to 100 and the recorded distance to -1.
    EXPECT_EQ(g.m.random_count, 100);
    EXPECT_FLOAT_EQ(g.m.stuck_x, -1.0f);

    // Near the hero (within 64 on both axes) a detour is interrupted: it chases.
    MonsterRig n(kFast, 5, 10);
    n.m.box = makerect(300, 320, tile_size, tile_size);
    n.hero_at(360, 320);
    n.m.random_count = 3;
    // With a starting distance of 0 the monster cannot be closer than where it began, so the chase
    // here comes from the nearness rule alone. The hero is 60 pixels away, and the count stays at
    // 3 because the detour is not ended.
    n.m.stuck_x = n.m.stuck_y = 0.0f;
    mx = my = 0;
    EXPECT_EQ(n.m.find_dir(mx, my), DIR_E);
    EXPECT_EQ(mx, 5);
    EXPECT_EQ(n.m.random_count, 3);
}

// ---------------------------------------------------------------- items

struct ItemRig {
    // The item changes the hero through this record, so the tests read its effects from r. Each
    // item stands at cell (3, 4).
    drux_info r = geometry();
    FGItem it;
    explicit ItemRig(int kind) {
        it.set_index(kind);
        it.set_tiledata(*world().tiles.get_tiledata(kind));
        it.set_drux_info(&r);
        it.set_location(3, 4);
    }
};

TEST(Items, TouchedItemsActOnTheHeroAndAreUsedUp) {
    struct Case {
        int kind, value, hp_before, want_hp, want_keys, want_score, want_scroll;
    } cases[] = {
        {tile_kind::key, 0, 200, 200, 1, 0, 0},
        {tile_kind::scroll, 0, 200, 200, 0, 0, 1},
        {tile_kind::powerup_first, 50, 180, 200, 0, 0, 0},  // capped at base health
        {tile_kind::powerup_first, -30, 20, -10, 0, 0, 0},  // below 0 and still alive
        {tile_kind::treasure_first, 25, 200, 200, 0, 25, 0},
        {tile_kind::trap_first, 10, 200, 190, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ItemRig g(c.kind);
        // All three amounts get the same value, so a kind that used the wrong one as well would
        // change a field it should leave alone.
        g.it.set_pointchange(c.value);
        g.it.set_scorechange(c.value);
        g.it.set_damage(c.value);
        g.r.hitpoints = c.hp_before;
        // A return of 1 tells the caller that the item is used up. A fall below 0 hit points does
        // not set the dead flag here: 20 - 30 leaves -10 with dead still 0.
        EXPECT_EQ(g.it.activate(), 1) << c.kind;
        EXPECT_EQ(g.r.hitpoints, c.want_hp) << c.kind;
        EXPECT_EQ(g.r.keys, c.want_keys) << c.kind;
        EXPECT_EQ(g.r.score, c.want_score) << c.kind;
        EXPECT_EQ(g.r.read_scroll, c.want_scroll) << c.kind;
        EXPECT_EQ(g.r.dead, 0) << c.kind;
    }
}

TEST(Items, AStaffRuneRaisesTheStrikeDamageOnceAndLeavesHealthAlone) {
    ItemRig g(tile_kind::rune);
    g.it.set_pointchange(4);
    g.r.damage = 5;
    g.r.hitpoints = 120;
    EXPECT_EQ(g.it.activate(), 1) << "used up";
    EXPECT_EQ(g.r.damage, 9);
    EXPECT_EQ(g.r.hitpoints, 120);
    ItemRig h(tile_kind::rune);
    h.it.set_pointchange(4);
    // One below the largest int: adding 4 would overflow, so the sum is held at the maximum.
    h.r.damage = 2147483646;
    h.it.activate();
    EXPECT_EQ(h.r.damage, 2147483647);
}

TEST(Items, GeneratorsSaversAndOtherKindsStay) {
    for (int kind : {tile_kind::generator, 0, tile_kind::other_first + 9}) {
        ItemRig g(kind);
        // A copy of the record from before the call, to show that a kind without an effect changes
        // nothing.
        const drux_info before = g.r;
        EXPECT_EQ(g.it.activate(), 0) << kind;
        EXPECT_EQ(g.r.hitpoints, before.hitpoints);
        EXPECT_EQ(g.r.keys, before.keys);
        EXPECT_EQ(g.r.score, before.score);
    }
}

TEST(Items, DoorKnockSpendsTheKeyAndOpensThirtyTwoStepsLater) {
    ItemRig g(tile_kind::door_first);
    g.it.set_numframes(3);
    g.it.set_needkey(1);
    g.r.keys = 2;
    // The knock takes the key and starts the animation, but it is not one of the 32 steps counted
    // below.
    EXPECT_EQ(g.it.activate(), 0);  // the knock
    EXPECT_EQ(g.r.keys, 1);
    EXPECT_EQ(g.it.animate, 1);
    std::vector<int> frame_at;  // step at which each frame is reached
    int step = 0;
    // The limit of 40 ends the loop if the door never opens. On leaving, step equals the number of
    // calls made, which is why a frame change inside the loop is noted as step + 1.
    for (; step < 40 && !g.it.walkable; ++step) {
        const int before = g.it.current_frame;
        g.it.activate();
        if (g.it.current_frame != before) frame_at.push_back(step + 1);
    }
    ASSERT_EQ(frame_at.size(), 2u);
    EXPECT_EQ(frame_at[0], 15);  // frame 1 after 15 steps
    EXPECT_EQ(frame_at[1], 31);  // frame 2 after 16 more
    EXPECT_EQ(step, 32);         // walkable at the step after that
    EXPECT_EQ(g.it.animate, 0);
    EXPECT_EQ(g.r.keys, 1);
    // Touching an open door again neither starts the animation over nor asks for a second key.
    g.it.activate();
    EXPECT_EQ(g.it.current_frame, 2);  // open for good
}

TEST(Items, DoorsThatStayShut) {
    struct Case {
        int need_key, keys, opens, keys_after;
    } cases[] = {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 3, 1, 3}, {2, 5, 0, 5}, {3, 1, 1, 0}};
    for (const Case& c : cases) {
        ItemRig g(tile_kind::door_first);
        g.it.set_numframes(3);
        g.it.set_needkey(c.need_key);
        g.r.keys = c.keys;
        // Three touches show that the key is taken once, not at each call. They are far too few to
        // finish opening, so the door is still not walkable.
        for (int i = 0; i < 3; ++i) g.it.activate();
        EXPECT_EQ(g.it.animate, c.opens) << c.need_key << "/" << c.keys;
        EXPECT_EQ(g.r.keys, c.keys_after) << c.need_key << "/" << c.keys;
        EXPECT_EQ(g.it.walkable, 0);
    }
}

TEST(Items, TeleporterMovesTheHeroAndRecentresTheView) {
    struct Case {
        int tx, ty, ax, ay, wx, wy;
    } cases[] = {
        {3, 4, 96, 128, 0, 0},          // near the corner: clamped to 0
        {20, 15, 640, 480, 336, 256},   // middle of the map
        {39, 29, 1248, 928, 640, 480},  // far corner: clamped to the map's end
    };
    for (const Case& c : cases) {
        ItemRig g(tile_kind::teleporter);
        g.it.set_numframes(3);
        g.it.set_teleporterinfo(c.tx, c.ty);
        EXPECT_EQ(g.it.activate(), 0);
        EXPECT_EQ(g.r.drux_ax, 0);  // no flag: only the animation
        g.it.set_teleport();
        EXPECT_EQ(g.it.activate(), 0);
        // The request is cleared once it is served, so the next activate does not move the hero
        // again.
        EXPECT_EQ(g.it.teleport, 0);
        EXPECT_EQ(g.r.drux_ax, c.ax);
        EXPECT_EQ(g.r.drux_ay, c.ay);
        EXPECT_EQ(g.r.win_ax, c.wx);
        EXPECT_EQ(g.r.win_ay, c.wy);
    }
}

TEST(Items, TeleporterAndExitAnimations) {
    ItemRig t(tile_kind::teleporter);
    t.it.set_numframes(3);
    t.it.set_teleporterinfo(1, 1);
    std::vector<int> frames;
    for (int i = 0; i < 30; ++i) {
        // The frame is noted before each activate, so entry i is what shows after i steps.
        frames.push_back(t.it.current_frame);
        t.it.activate();
    }
    // 0, 1, 2, 1, 0, each for six steps.
    const int shown[] = {0, 1, 2, 1, 0};
    for (int i = 0; i < 30; ++i) EXPECT_EQ(frames[i], shown[i / 6]) << i;

    ItemRig e(tile_kind::exit);
    e.it.set_numframes(2);
    e.it.set_nextlevel(4);
    frames.clear();
    for (int i = 0; i < 16; ++i) {
        frames.push_back(e.it.current_frame);
        e.it.activate();
    }
    // The exit has two frames and swaps them every four steps.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(frames[i], (i / 4) % 2) << i;
}

TEST(Items, ExitRequestsTheNextLevel) {
    for (int next : {4, 0}) {
        ItemRig g(tile_kind::exit);
        g.it.set_numframes(2);
        g.it.set_nextlevel(next);
        g.it.activate();
        EXPECT_EQ(g.r.level_done, 0);
        // Without the flag activate does not finish the level. A next level of 0 is passed on like
        // any other number.
        g.it.set_exit();
        g.it.activate();
        EXPECT_EQ(g.r.level_done, 1);
        EXPECT_EQ(g.r.next_level, next);
        EXPECT_EQ(g.it.exit, 1);  // the flag stays
    }
}

TEST(Items, GeneratorCountdown) {
    FGItem g;
    g.set_generatorinfo(kFast, 10);
    int first = -1;
    // Each call with 0 is one poll of the countdown, and a result of 1 means that a monster is
    // due. The loop stops at the first one, so the second count starts right after it.
    for (int poll = 1; poll <= 200 && first < 0; ++poll)
        if (g.spawn(0)) first = poll;
    EXPECT_EQ(first, 200);
    int second = -1;
    for (int poll = 1; poll <= 300 && second < 0; ++poll)
        if (g.spawn(0)) second = poll;
    EXPECT_EQ(second, 201);
    // No room: the retry comes on the fourth poll after.
    EXPECT_EQ(g.spawn(1), 0);
    EXPECT_EQ(g.spawn(0), 0);
    EXPECT_EQ(g.spawn(0), 0);
    EXPECT_EQ(g.spawn(0), 0);
    EXPECT_EQ(g.spawn(0), 1);
    int mindex = 0;
    g.get_spawn_info(mindex);
    EXPECT_EQ(mindex, kFast);
}

TEST(Items, GeneratorHitPoints) {
    struct Case {
        // With a force of 5, 11 hit points go to 6, then 1, and the third hit kills. A generator
        // with 0 or -1 is not dead from the start: it takes one hit to make it so.
        int hp, hits_to_die;
    } cases[] = {{10, 2}, {11, 3}, {0, 1}, {-1, 1}, {5, 1}};
    for (const Case& c : cases) {
        FGItem g;
        g.set_generatorinfo(kFast, c.hp);
        int hits = 0;
        // The limit of 10 keeps a generator that never dies from hanging the test.
        while (!g.check_status() && hits < 10) {
            g.update_hitpoints(5);
            ++hits;
        }
        EXPECT_EQ(hits, c.hits_to_die) << c.hp;
    }
}

TEST(Items, UpdateSeesTheCellThroughTheWindow) {
    ItemRig g(tile_kind::key);  // cell (3, 4): map (96, 128)
    // The cell covers x 96 to 127, so a window starting at 100 hides its first 4 columns and shows
    // 32 - 4 = 28.
    g.r.win_ax = 100;
    g.r.win_ay = 0;
    g.it.update(99, 99);
    EXPECT_EQ(g.it.box.x, 3);  // the amounts are ignored
    EXPECT_EQ(g.it.onscreen, 1);
    EXPECT_EQ(g.it.current_box.x, 0);
    EXPECT_EQ(g.it.current_box.w, 28);
    EXPECT_EQ(g.it.portion_box.x, 4);
    EXPECT_EQ(g.it.current_box.y, 128);
    g.r.win_ax = 128;  // the cell's right edge exactly on the window's left
    g.it.update(0, 0);
    EXPECT_EQ(g.it.onscreen, 0);
}

}  // namespace
