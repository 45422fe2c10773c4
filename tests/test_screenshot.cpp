// The screenshot key: the PNG of the picture at the window's scale, its name
// by the time, and the shots saved beside each other without writing over
// anything; the note over the picture never goes into the picture.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "palette.h"
#include "screenshot.h"

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A PNG's bytes read back, as 32-bit RGB.
SurfacePtr decode(const std::string& png) {
    SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    SurfacePtr image(IMG_LoadPNG_RW(rw));
    SDL_RWclose(rw);
    if (!image) return nullptr;
    SDL_PixelFormat rgb{};
    rgb.BitsPerPixel = 32;
    rgb.BytesPerPixel = 4;
    rgb.Rmask = 0xff0000;
    rgb.Gmask = 0x00ff00;
    rgb.Bmask = 0x0000ff;
    rgb.Rshift = 16;
    rgb.Gshift = 8;
    return SurfacePtr(SDL_ConvertSurface(image.get(), &rgb, SDL_SWSURFACE));
}

Uint32 rgb_at(SDL_Surface* s, int x, int y) {
    return *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4) &
           0xffffff;
}

// What the window shows of a 5-6-5 pixel, as 0xRRGGBB.
Uint32 shown(SDL_Surface* picture, Uint16 p) {
    Uint8 r, g, b;
    SDL_GetRGB(p, picture->format, &r, &g, &b);
    return (static_cast<Uint32>(r) << 16) | (static_cast<Uint32>(g) << 8) | b;
}

TEST(Screenshot, ThePngIsThePictureInExactBlocksAtEachScale) {
    TestDisplay d;
    SDL_Surface* pic = d.surface();
    d.fill(0);
    // A few pixels of known colours, full white and one of each channel.
    struct Dot {
        int x, y;
        Uint16 colour;
    };
    const std::vector<Dot> dots = {
        {0, 0, 0xFFFF}, {639, 479, palette::yellow}, {1, 0, 0x001F}, {320, 240, 0x07E0},
        {5, 7, 0x8410},
    };
    for (const Dot& dot : dots) {
        SDL_Rect r = makerect(dot.x, dot.y, 1, 1);
        SDL_FillRect(pic, &r, dot.colour);
    }
    for (int scale : {1, 2, 3}) {
        std::string png, error;
        ASSERT_TRUE(encode_png(pic, scale, &png, &error)) << error;
        ASSERT_EQ(png.compare(1, 3, "PNG"), 0);
        SurfacePtr back = decode(png);
        ASSERT_TRUE(back) << IMG_GetError();
        ASSERT_EQ(back->w, 640 * scale);
        ASSERT_EQ(back->h, 480 * scale);
        for (const Dot& dot : dots) {
            // Every pixel of the block, and black just beside it.
            for (int k = 0; k < scale * scale; ++k)
                EXPECT_EQ(rgb_at(back.get(), dot.x * scale + k % scale, dot.y * scale + k / scale),
                          shown(pic, dot.colour))
                    << "scale " << scale << " at " << dot.x << "," << dot.y;
        }
        EXPECT_EQ(rgb_at(back.get(), 2 * scale, 0), 0u);
        EXPECT_EQ(rgb_at(back.get(), 639 * scale - 1, 479 * scale), 0u);
    }
    std::string png, error;
    EXPECT_FALSE(encode_png(nullptr, 1, &png, &error));
    EXPECT_FALSE(encode_png(pic, 0, &png, &error));
}

TEST(Screenshot, NamedByTheLocalTime) {
    setenv("TZ", "UTC", 1);
    tzset();
    const std::time_t t = 1798283592;  // 2026-12-26 11:13:12 UTC
    EXPECT_EQ(screenshot_name(t, 1), "quendrik-2026-12-26_11-13-12.png");
    EXPECT_EQ(screenshot_name(t, 2), "quendrik-2026-12-26_11-13-12-2.png");
    EXPECT_EQ(screenshot_name(t, 12), "quendrik-2026-12-26_11-13-12-12.png");
}

TEST(Screenshot, TheKeysAreF12AndPrintScreen) {
    struct Case {
        Uint8 type;
        SDLKey sym;
        bool shot;
    };
    const std::vector<Case> cases = {
        {SDL_KEYDOWN, SDLK_F12, true}, {SDL_KEYDOWN, SDLK_PRINT, true},
        {SDL_KEYUP, SDLK_F12, false},  {SDL_KEYDOWN, SDLK_F11, false},
        {SDL_KEYDOWN, SDLK_p, false},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = c.type;
        e.key.keysym.sym = c.sym;
        EXPECT_EQ(is_screenshot_key(e), c.shot) << c.sym;
    }
}

TEST(Screenshot, ShotsGoSideBySideAndTheNoteStaysOutOfThePicture) {
    TestDisplay d;
    d.fill(0x07E0);
    const std::string folder = d.dir.path() + "/pictures/quendrik";
    Screenshots shots(d.screen(), folder);
    // A file already of the first name is never written over.
    const std::string taken = folder + "/" + screenshot_name(std::time(nullptr), 1);
    write_file(taken, "someone's\n");

    SDL_Event f12{};
    f12.type = SDL_KEYDOWN;
    f12.key.keysym.sym = SDLK_F12;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(shots.watch(&f12));
    EXPECT_TRUE(shots.watch(&f12));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(read_file(taken), "someone's\n");
    // Two lines, two files (the clock may have turned a second between them).
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
    std::vector<std::string> saved;
    std::string::size_type at = 0;
    while ((at = out.find("Screenshot saved: ", at)) != std::string::npos) {
        at += 18;
        saved.push_back(out.substr(at, out.find('\n', at) - at));
    }
    ASSERT_EQ(saved.size(), 2u) << out;
    EXPECT_NE(saved[0], saved[1]);
    for (const std::string& path : saved) {
        EXPECT_EQ(path.rfind(folder + "/quendrik-", 0), 0u) << path;
        SurfacePtr back = decode(read_file(path));
        ASSERT_TRUE(back) << path;
        // The second shot was taken with the first one's note on screen:
        // it is the bare picture all the same.
        EXPECT_EQ(rgb_at(back.get(), 10, 470), shown(d.surface(), 0x07E0)) << path;
    }
    EXPECT_TRUE(d.screen().has_note());
    EXPECT_EQ(pixel(d.surface(), 10, 470), 0x07E0) << "the note was drawn into the picture";

    // Other events pass to the game; no event at all is no shot either.
    SDL_Event other{};
    other.type = SDL_KEYDOWN;
    other.key.keysym.sym = SDLK_SPACE;
    EXPECT_FALSE(shots.watch(&other));
    EXPECT_FALSE(shots.watch(nullptr));
}

TEST(Screenshot, AFolderThatCannotBeMadeIsSaidInOneLine) {
    TestDisplay d;
    write_file("blocked", "a file\n");
    Screenshots shots(d.screen(), d.dir.path() + "/blocked/quendrik");
    testing::internal::CaptureStderr();
    EXPECT_EQ(shots.take(), "");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, d.dir.path() +
                       "/blocked: cannot make the folder: a file of that name is in "
                       "the way\n");
}

}  // namespace
