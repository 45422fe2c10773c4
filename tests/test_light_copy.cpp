// The light copy a struck monster flashes with: every colour lifted three
// fifths of the way to white, the transparent colour left transparent, the
// image itself untouched; for palette pictures (the catalogue's GIFs) and
// true-colour ones alike.
#include <gtest/gtest.h>

#include "light_copy.h"

namespace {

struct Free {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, Free>;

Uint32 at(SDL_Surface* s, int x) {
    SDL_LockSurface(s);
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + x * s->format->BytesPerPixel;
    Uint32 v = s->format->BytesPerPixel == 1 ? *p : *reinterpret_cast<const Uint16*>(p);
    SDL_UnlockSurface(s);
    return v;
}

void rgb_at(SDL_Surface* s, int x, Uint8* r, Uint8* g, Uint8* b) {
    SDL_GetRGB(at(s, x), s->format, r, g, b);
}

TEST(LightCopy, ColoursLiftTowardsWhiteAndTheKeyStays) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    // A palette picture: entry 0 the transparent key, 1 dark red, 2 black.
    Surface pal(SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 1, 8, 0, 0, 0, 0));
    ASSERT_TRUE(pal);
    SDL_Color colours[3] = {{255, 0, 255, 0}, {100, 0, 0, 0}, {0, 0, 0, 0}};
    SDL_SetColors(pal.get(), colours, 0, 3);
    SDL_SetColorKey(pal.get(), SDL_SRCCOLORKEY, 0);
    SDL_LockSurface(pal.get());
    static_cast<Uint8*>(pal->pixels)[0] = 0;
    static_cast<Uint8*>(pal->pixels)[1] = 1;
    static_cast<Uint8*>(pal->pixels)[2] = 2;
    SDL_UnlockSurface(pal.get());
    // A 16-bit picture keyed on its first pixel's value.
    Surface deep(SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 1, 16, 0xF800, 0x07E0, 0x001F, 0));
    ASSERT_TRUE(deep);
    const Uint32 key = SDL_MapRGB(deep->format, 255, 0, 255);
    SDL_SetColorKey(deep.get(), SDL_SRCCOLORKEY, key);
    SDL_LockSurface(deep.get());
    Uint16* px = static_cast<Uint16*>(deep->pixels);
    px[0] = static_cast<Uint16>(key);
    px[1] = static_cast<Uint16>(SDL_MapRGB(deep->format, 100, 0, 0));
    px[2] = 0;
    SDL_UnlockSurface(deep.get());

    for (SDL_Surface* image : {pal.get(), deep.get()}) {
        const int bits = image->format->BitsPerPixel;
        Surface light(make_light_copy(image));
        ASSERT_TRUE(light) << bits;
        EXPECT_EQ(light->w, 3);
        EXPECT_TRUE(light->flags & SDL_SRCCOLORKEY) << bits;
        EXPECT_EQ(at(light.get(), 0), light->format->colorkey) << bits;
        Uint8 r, g, b;
        rgb_at(light.get(), 1, &r, &g, &b);
        // 100 + 155 * 3 / 5 = 193; 0 + 255 * 3 / 5 = 153 (to the 5-6-5 steps).
        EXPECT_NEAR(r, 193, 8) << bits;
        EXPECT_NEAR(g, 153, 8) << bits;
        EXPECT_NEAR(b, 153, 8) << bits;
        rgb_at(light.get(), 2, &r, &g, &b);
        EXPECT_NEAR(r, 153, 8) << bits;
        // The image itself keeps its colours.
        rgb_at(image, 1, &r, &g, &b);
        EXPECT_NEAR(r, 100, 8) << bits;
        EXPECT_EQ(g, 0) << bits;
    }
    EXPECT_EQ(make_light_copy(nullptr), nullptr);
}

}  // namespace
