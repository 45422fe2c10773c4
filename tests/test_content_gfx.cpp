// The image writers and the generated pictures, read back through the image
// loader the game itself uses.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gif_writer.h"
#include "png_writer.h"
#include "testutil.h"

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SurfacePtr load(const std::string& path) { return SurfacePtr(IMG_Load(path.c_str())); }

// The colour of pixel (x, y) of an 8-bit palette surface.
SDL_Color palette_colour(SDL_Surface* s, int x, int y) {
    Uint8 index = static_cast<Uint8*>(s->pixels)[y * s->pitch + x];
    return s->format->palette->colors[index];
}

Uint32 raw_pixel(SDL_Surface* s, int x, int y) {
    const Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
        case 1:
            return *p;
        case 2:
            return *reinterpret_cast<const Uint16*>(p);
        case 3:
            return p[0] | (p[1] << 8) | (p[2] << 16);
        default:
            return *reinterpret_cast<const Uint32*>(p);
    }
}

// A 5x3 picture with three colours; the last one is see-through.
qw::IndexedImage sample_gif(int transparent) {
    qw::IndexedImage img;
    img.width = 5;
    img.height = 3;
    img.palette = {{10, 20, 30}, {200, 100, 50}, {255, 0, 255}};
    img.pixels = {0, 1, 2, 1, 0, 2, 2, 2, 2, 2, 1, 1, 0, 1, 1};
    img.transparent = transparent;
    return img;
}

TEST(GifWriter, RoundTripsThroughTheImageLoader) {
    ScratchDir dir;
    for (int transparent : {-1, 2}) {
        SCOPED_TRACE(transparent);
        std::string err;
        ASSERT_TRUE(qw::write_gif("a.gif", sample_gif(transparent), &err)) << err;
        SurfacePtr s = load("a.gif");
        ASSERT_TRUE(s) << IMG_GetError();
        EXPECT_EQ(s->w, 5);
        EXPECT_EQ(s->h, 3);
        ASSERT_EQ(s->format->BitsPerPixel, 8);
        SDL_Color c = palette_colour(s.get(), 1, 0);
        EXPECT_EQ(c.r, 200);
        EXPECT_EQ(c.g, 100);
        EXPECT_EQ(c.b, 50);
        c = palette_colour(s.get(), 2, 2);
        EXPECT_EQ(c.r, 10);
        EXPECT_EQ(c.b, 30);
        EXPECT_EQ((s->flags & SDL_SRCCOLORKEY) != 0, transparent >= 0);
        if (transparent >= 0) {
            EXPECT_EQ(s->format->colorkey, raw_pixel(s.get(), 2, 0));
        }
    }
}

TEST(GifWriter, RejectsMalformedPictures) {
    ScratchDir dir;
    qw::IndexedImage bad_index = sample_gif(-1);
    bad_index.pixels[3] = 7;
    qw::IndexedImage short_pixels = sample_gif(-1);
    short_pixels.pixels.pop_back();
    qw::IndexedImage no_palette = sample_gif(-1);
    no_palette.palette.clear();
    qw::IndexedImage bad_key = sample_gif(3);
    for (const qw::IndexedImage* img : {&bad_index, &short_pixels, &no_palette, &bad_key}) {
        std::string err;
        EXPECT_FALSE(qw::write_gif("b.gif", *img, &err));
        EXPECT_NE(err.find("b.gif"), std::string::npos) << err;
    }
    std::string err;
    EXPECT_FALSE(qw::write_gif("no/such/dir/c.gif", sample_gif(-1), &err));
    EXPECT_NE(err.find("c.gif"), std::string::npos);
}

TEST(PngWriter, RoundTripsThroughTheImageLoader) {
    ScratchDir dir;
    for (int channels : {3, 4}) {
        SCOPED_TRACE(channels);
        qw::RgbImage img;
        img.width = 4;
        img.height = 2;
        img.channels = channels;
        img.data.assign(static_cast<size_t>(4 * 2 * channels), 0);
        // Pixel (3, 1) is orange and fully opaque.
        Uint8* p = &img.data[(1 * 4 + 3) * channels];
        p[0] = 250;
        p[1] = 120;
        p[2] = 5;
        if (channels == 4) p[3] = 255;
        std::string err;
        ASSERT_TRUE(qw::write_png("a.png", img, &err)) << err;
        SurfacePtr s = load("a.png");
        ASSERT_TRUE(s) << IMG_GetError();
        EXPECT_EQ(s->w, 4);
        EXPECT_EQ(s->h, 2);
        Uint8 r, g, b;
        SDL_GetRGB(raw_pixel(s.get(), 3, 1), s->format, &r, &g, &b);
        EXPECT_EQ(r, 250);
        EXPECT_EQ(g, 120);
        EXPECT_EQ(b, 5);
    }
    qw::RgbImage bad;
    bad.width = 2;
    bad.height = 2;
    bad.channels = 3;
    bad.data.assign(5, 0);
    EXPECT_FALSE(qw::write_png("c.png", bad, nullptr));
}

}  // namespace
