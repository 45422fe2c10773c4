// Presenting straight into SDL 2's window surface, read and written through
// SDL 2's own declarations: in an X window at scale 2 the surface is found at
// the window's size, the scaled picture lands in it pixel for pixel, and the
// desktop and the window's place are SDL 2's. Runs in an X server only
// (tests/game/sdl2_window.sh starts one); on SDL's dummy driver, as the unit
// tests run, it is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "display_choice.h"
#include "display_fixture.h"
#include "frame.h"
#include "presenter.h"
#include "screen.h"
#include "sdl2_window.h"
#include "surface16.h"
#include "testutil.h"

namespace {

bool in_an_x_server() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return std::getenv("DISPLAY") && !(driver && std::strcmp(driver, "dummy") == 0);
}

std::uint32_t window_pixel(const WindowPixels& p, int x, int y) {
    std::uint32_t v;
    std::memcpy(&v, static_cast<const Uint8*>(p.pixels) + y * p.pitch + x * 4, 4);
    return v;
}

TEST(Sdl2Window, TheScaledPictureGoesStraightIntoSdl2sWindowSurface) {
    if (!in_an_x_server()) GTEST_SKIP() << "needs an X server (tests/game/sdl2_window.sh)";
    ScratchDir dir;
    write_block_font();
    Screen screen;
    DisplayChoice choice;
    choice.scale = 2;
    ASSERT_EQ(screen.configure(640, 480, 16, choice), 1);

    Sdl2Window sdl2;
    ASSERT_TRUE(sdl2.usable()) << "SDL 2 under the layer, on X11";
    WindowPixels px;
    ASSERT_TRUE(sdl2.surface(1280, 960, &px));
    EXPECT_GE(px.pitch, 1280 * 4);
    EXPECT_FALSE(sdl2.surface(640, 480, &px)) << "a surface of another size is refused";
    ASSERT_TRUE(sdl2.surface(1280, 960, &px));

    // A red picture with one green game pixel at (10, 20).
    SDL_Surface* pic = screen.get_screen();
    SDL_FillRect(pic, nullptr, SDL_MapRGB(pic->format, 255, 0, 0));
    set16(pic, 10, 20, static_cast<Uint16>(SDL_MapRGB(pic->format, 0, 255, 0)));
    screen.update_screen();
    ASSERT_TRUE(sdl2.surface(1280, 960, &px));
    const std::uint32_t red = sdl2.map_rgb(255, 0, 0), green = sdl2.map_rgb(0, 255, 0);
    EXPECT_NE(red, green);
    EXPECT_EQ(window_pixel(px, 0, 0), red);
    EXPECT_EQ(window_pixel(px, 1279, 959), red);
    for (int y = 40; y < 42; ++y)
        for (int x = 20; x < 22; ++x) EXPECT_EQ(window_pixel(px, x, y), green) << x << "," << y;
    EXPECT_EQ(window_pixel(px, 22, 40), red);
    EXPECT_EQ(window_pixel(px, 20, 42), red);

    int w = 0, h = 0;
    ASSERT_TRUE(Sdl2Window::usable_desktop(&w, &h));
    EXPECT_GE(w, 1280);
    EXPECT_GE(h, 960);
    int x = -1, y = -1;
    EXPECT_TRUE(Sdl2Window::window_position(&x, &y));
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    // Xvfb has no refresh: its one mode says 0 Hz, and smooth motion falls
    // back to its fixed 60 pictures a second there.
    EXPECT_EQ(screen.refresh_rate(), 0);
    EXPECT_EQ(picture_rate(screen.refresh_rate()), 60);
}

}  // namespace
