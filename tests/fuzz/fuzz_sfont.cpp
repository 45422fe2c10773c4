// The strip-font marker scan on arbitrary small images: the input chooses
// the image's depth (8, 16, 24 or 32 bits), size (up to 64 by 16) and pixels;
// the font built from it then measures and writes every character code.
#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "SFont.h"
#include "fuzz_common.h"

namespace fuzz {

namespace {

SDL_Surface* target = nullptr;

SDL_Surface* image_from(const uint8_t* data, size_t size) {
    if (size < 3) return nullptr;
    const int depth = 8 * (1 + data[0] % 4);
    const bool alpha = data[0] & 4;
    const int w = 1 + data[1] % 64;
    const int h = 1 + data[2] % 16;
    data += 3;
    size -= 3;
    SDL_Surface* s = nullptr;
    switch (depth) {
        case 8:
            s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
            break;
        case 16:
            s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
            break;
        case 24:
            s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
            break;
        default:
            s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF,
                                     alpha ? 0xFF000000 : 0);
            break;
    }
    if (!s) return nullptr;
    if (depth == 8) {
        // A small palette in which colour 1 is magenta, the marker colour.
        SDL_Color colors[4] = {{0, 0, 0, 0}, {255, 0, 255, 0}, {255, 255, 255, 0}, {0, 0, 255, 0}};
        SDL_SetColors(s, colors, 0, 4);
    }
    const int bpp = s->format->BytesPerPixel;
    Uint8* pixels = static_cast<Uint8*>(s->pixels);
    size_t at = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w * bpp; ++x) {
            pixels[y * s->pitch + x] = size ? data[at % size] : 0;
            ++at;
        }
    }
    return s;
}

}  // namespace

void sfont_setup() {
    target = SDL_CreateRGBSurface(SDL_SWSURFACE, 80, 24, 16, 0xF800, 0x07E0, 0x001F, 0);
    if (!target) std::abort();
}

Outcome sfont_one(const uint8_t* data, size_t size) {
    Outcome out;
    SFont_Font* font = SFont_InitFont(image_from(data, size));
    if (!font) return out;
    char text[256];
    for (int i = 1; i < 256; ++i) text[i - 1] = static_cast<char>(i);
    text[255] = '\0';
    (void)SFont_TextWidth(font, text);
    (void)SFont_TextHeight(font);
    SFont_Write(target, font, 0, 0, text);
    SFont_Write(target, font, -30, -5, "!\"#AZaz~ \x7f\x80\xff");
    SFont_Write(target, font, 70, 20, text + 32);
    SFont_WriteCenter(target, font, 2, "Quendrik!");
    SFont_FreeFont(font);
    return out;
}

}  // namespace fuzz

QUENDRIK_FUZZ_TARGET(sfont)
