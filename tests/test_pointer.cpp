// Clicks in the picture's pixels: a mouse button event's window position
// through the picture's place and scale (a scaled window, fullscreen's black
// bars), and what counts as a click on a page.
#include <gtest/gtest.h>

#include <vector>

#include "pointer.h"

namespace {

SDL_Event press(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint8 type = SDL_MOUSEBUTTONDOWN) {
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.button = button;
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    return e;
}

TEST(Pointer, AClickComesInThePicturesPixels) {
    struct Case {
        int ox, oy, scale;  // the picture's place in the window
        int wx, wy;         // the click in the window
        bool inside;
        int x, y;  // in the picture, when inside
    };
    const std::vector<Case> cases = {
        {0, 0, 1, 0, 0, true, 0, 0},
        {0, 0, 1, 639, 479, true, 639, 479},
        {0, 0, 1, 640, 100, false, 0, 0},  // past the right edge
        {0, 0, 2, 841, 351, true, 420, 175},
        {0, 0, 2, 1279, 959, true, 639, 479},
        // Fullscreen 1920x1080 at scale 2: the picture at (320, 60).
        {320, 60, 2, 320, 60, true, 0, 0},
        {320, 60, 2, 1599, 1019, true, 639, 479},
        {320, 60, 2, 319, 500, false, 0, 0},  // on the left bar
        {320, 60, 2, 318, 500, false, 0, 0},
        {320, 60, 2, 900, 59, false, 0, 0},  // on the top bar
        {320, 60, 2, 1600, 500, false, 0, 0},
        {320, 60, 3, 322, 62, true, 0, 0},  // a whole game pixel is 3 by 3
        {320, 60, 3, 323, 63, true, 1, 1},
    };
    for (const Case& c : cases) {
        set_picture_place(c.ox, c.oy, c.scale);
        SDL_Event e = press(c.wx, c.wy);
        to_picture(&e);
        int x = -1, y = -1;
        EXPECT_EQ(pointer_click(e, &x, &y), c.inside) << c.wx << "," << c.wy << " at " << c.ox;
        if (c.inside) {
            EXPECT_EQ(x, c.x) << c.wx;
            EXPECT_EQ(y, c.y) << c.wy;
        }
    }
    set_picture_place(0, 0, 1);
}

TEST(Pointer, OnlyALeftPressIsAClick) {
    set_picture_place(0, 0, 1);
    int x = 0, y = 0;
    EXPECT_TRUE(pointer_click(press(5, 5), &x, &y));
    EXPECT_FALSE(pointer_click(press(5, 5, SDL_BUTTON_RIGHT), &x, &y));
    EXPECT_FALSE(pointer_click(press(5, 5, SDL_BUTTON_LEFT, SDL_MOUSEBUTTONUP), &x, &y));
    // Another event passes the conversion untouched.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    to_picture(&key);
    EXPECT_EQ(key.key.keysym.sym, SDLK_a);
    EXPECT_FALSE(pointer_click(key, &x, &y));
}

}  // namespace
