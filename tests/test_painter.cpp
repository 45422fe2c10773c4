// The display's side of play: a turn's draw list painted on the picture, and
// the pictures between two turns with the view sliding over someone the
// turn's own picture leaves out.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bgdraw.h"
#include "directions.h"
#include "engine_fixture.h"
#include "painter.h"
#include "presenter.h"
#include "screen.h"
#include "stats.h"

using namespace fixture;

namespace {

Uint16 pixel(SDL_Surface* s, int x, int y) {
    return static_cast<const Uint16*>(s->pixels)[y * (s->pitch / 2) + x];
}

// A level played by the fixture and painted as the game paints it, on a
// 640 by 480 picture of SDL's dummy driver.
struct Shown {
    Play play;
    Screen screen;
    BGDraw bgdraw;
    Stats stats;
    std::unique_ptr<Painter> painter;

    explicit Shown(const std::string& level) : play(level) {
        if (!screen.configure(640, 480, 16)) throw std::runtime_error("no picture");
        bgdraw.set_display(screen);
        bgdraw.set_tilesize(tile_size);
        bgdraw.set_background(play.level.bge.get(), play.level.map_width, play.level.map_height,
                              16);
        painter = std::make_unique<Painter>(screen, bgdraw, world().tiles, stats);
    }
    SDL_Surface* picture() { return screen.get_screen(); }
    // How many pixels of the picture show image (kind, slot).
    int pixels_of(int kind, int slot) {
        const Uint16 id = image_id(kind, slot);
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) n += pixel(picture(), x, y) == id;
        return n;
    }
};

// The hero walks away from something by one edge of the window until the
// view leaves it behind: the turn that leaves it out of its picture still
// lists it, and the pictures between that turn and the one before show the
// strip of it the sliding view still covers, on its square of the map. The
// turn's own picture is as it was without it.
TEST(PainterBetweenTurns, WhatTheViewLeavesShowsUntilItIsPassed) {
    struct Case {
        const char* what;
        int walk;    // the hero's way
        int kind;    // of the one left behind
        int mx, my;  // its cell
    };
    // The hero at cell (20, 15) of a 60 by 40 room: the view's origin is at
    // (336, 256) and moves 10 pixels a turn his way, one turn behind him.
    const Case cases[] = {
        {"walking east past a key at the west edge", DIR_E, tile_kind::key, 10, 15},
        {"walking west past a key at the east edge", DIR_W, tile_kind::key, 30, 15},
        {"walking south past a key at the north edge", DIR_S, tile_kind::key, 20, 10},
        {"walking north past a key at the south edge", DIR_N, tile_kind::key, 20, 20},
        {"walking east past a monster that chases him", DIR_E, kSlow, 10, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shown s(level_text(walled_room(60, 40), 20, 15, {entity(c.mx, c.my, c.kind, 0, 50)}));
        Play& p = s.play;
        ASSERT_EQ(p.rec.win_ax, 336);
        ASSERT_EQ(p.rec.win_ay, 256);
        p.rec.direction = c.walk;
        FGEntity* left = p.at(0);
        DrawList before;
        int t = 0;
        for (; t < 12; ++t) {
            before = p.drawn();
            p.turn(c.walk);
            if (!left->is_onscreen()) break;
        }
        ASSERT_LT(t, 12) << "the view never left it";
        const DrawList now = p.drawn();
        const SDL_Rect square = left->map_square();

        const DrawEntry* entry = nullptr;
        for (const DrawEntry& e : now.entries)
            if (e.id == left->draw_id) entry = &e;
        ASSERT_NE(entry, nullptr) << describe(now);
        EXPECT_TRUE(entry->outside);
        EXPECT_EQ(entry->map_x, square.x);
        EXPECT_EQ(entry->map_y, square.y);
        EXPECT_EQ(entry->dest.x, square.x - p.rec.win_ax);
        EXPECT_EQ(entry->dest.y, square.y - p.rec.win_ay);
        const int kind = entry->kind, slot = entry->frame;

        // The turn's own picture: not a pixel of it, and the same picture as
        // the list without its entry.
        s.painter->paint(now);
        EXPECT_EQ(s.pixels_of(kind, slot), 0);
        std::vector<Uint16> own(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) own[y * 640 + x] = pixel(s.picture(), x, y);
        DrawList without = now;
        without.entries.erase(without.entries.begin() + (entry - now.entries.data()));
        s.painter->paint(without);
        int differ = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) differ += own[y * 640 + x] != pixel(s.picture(), x, y);
        EXPECT_EQ(differ, 0);

        // Before the turn the view still covered `covered` pixels of its
        // square; a third of the way on it has gone 3 (10 / 3, rounded).
        const DrawEntry& vb = before.entries.front();
        ASSERT_EQ(vb.what, DrawWhat::background);
        int covered = 0;
        switch (c.walk) {
            case DIR_E:
                covered = square.x + tile_size - vb.map_x;
                break;
            case DIR_W:
                covered = vb.map_x + 640 - square.x;
                break;
            case DIR_S:
                covered = square.y + tile_size - vb.map_y;
                break;
            default:
                covered = vb.map_y + 480 - square.y;
                break;
        }
        ASSERT_GT(covered, 3) << "no strip to see";
        ASSERT_LE(covered, 10);
        s.painter->paint_shifted(now, motion_shifts(before, now, 1.0 / 3));
        EXPECT_EQ(s.pixels_of(kind, slot), (covered - 3) * tile_size);
        // Once the view has gone by: the turn's own picture again.
        s.painter->paint_shifted(now, motion_shifts(before, now, 1.0));
        EXPECT_EQ(s.pixels_of(kind, slot), 0);
    }
}

}  // namespace
