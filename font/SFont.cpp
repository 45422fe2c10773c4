// The pixel reader stops the program on a column outside the image, in
// every build.
#undef NDEBUG
#include "SFont.h"

#include <cassert>

namespace {

const int max_positions = 512;  // two entries for each of up to 256 marker runs

// Character code c has its glyph between marker runs c - 33 and c - 32; co is
// the index of the left run's end in CharPos. The character counts as a
// signed 8-bit value, so codes 128 to 255 give a negative index.
int char_index(char ch) { return 2 * (static_cast<signed char>(ch) - 33) + 1; }

// The width a space (and any character without a glyph) advances by: that of
// "!", or 0 when the strip has no first glyph.
int space_width(const SFont_Font* font) {
    if (font->NumPos < 4) return 0;
    return font->CharPos[2] - font->CharPos[1];
}

// Whether the glyph of index co has both of its marker runs in the strip.
bool has_glyph(const SFont_Font* font, int co) {
    return co >= 1 && co <= font->MaxPos && co + 2 < font->NumPos;
}

}  // namespace

SFont_Font::~SFont_Font() {
    if (Surface) SDL_FreeSurface(Surface);
}

Uint32 GetPixel(SDL_Surface* Surface, int X, int Y) {
    // clang-format off
    assert(X>=0);
    assert(X<Surface->w);
    assert(Y>=0);
    assert(Y<Surface->h);
    // clang-format on
    const SDL_PixelFormat* fmt = Surface->format;
    const int bpp = fmt->BytesPerPixel;
    const Uint8* bits = static_cast<const Uint8*>(Surface->pixels) + Y * Surface->pitch + X * bpp;
    switch (bpp) {
        case 1:
            return *bits;
        case 2:
            return *reinterpret_cast<const Uint16*>(bits);
        case 3: {
            const Uint8 r = bits[fmt->Rshift / 8];
            const Uint8 g = bits[fmt->Gshift / 8];
            const Uint8 b = bits[fmt->Bshift / 8];
            return SDL_MapRGB(Surface->format, r, g, b);
        }
        case 4:
            return *reinterpret_cast<const Uint32*>(bits);
        default:
            return 0;
    }
}

SFont_Font* SFont_InitFont(SDL_Surface* Surface) {
    if (!Surface) return nullptr;
    SFont_Font* font = new SFont_Font;
    font->Surface = Surface;
    if (Surface->w <= 0 || Surface->h <= 0) return font;  // nothing to scan, draws nothing
    if (SDL_MUSTLOCK(Surface) && SDL_LockSurface(Surface) != 0) return font;

    const Uint32 marker = SDL_MapRGB(Surface->format, 255, 0, 255);
    int x = 0;
    while (x < Surface->w) {
        if (GetPixel(Surface, x, 0) == marker) {
            const int run_start = x;
            while (x < Surface->w && GetPixel(Surface, x, 0) == marker) ++x;
            // Runs past the 256th are not held.
            if (font->NumPos + 2 <= max_positions) {
                font->CharPos[font->NumPos++] = run_start;
                font->CharPos[font->NumPos++] = x;
            }
        }
        ++x;
    }
    font->MaxPos = x - 1;

    const Uint32 transparent = GetPixel(Surface, 0, Surface->h - 1);
    if (SDL_MUSTLOCK(Surface)) SDL_UnlockSurface(Surface);
    SDL_SetColorKey(Surface, SDL_SRCCOLORKEY, transparent);
    return font;
}

void SFont_FreeFont(SFont_Font* FontInfo) { delete FontInfo; }

void SFont_Write(SDL_Surface* Surface, const SFont_Font* Font, int x, int y, const char* text) {
    if (!Surface || !Font || !Font->Surface || !text) return;
    const Uint16 height = static_cast<Uint16>(Font->Surface->h > 0 ? Font->Surface->h - 1 : 0);
    for (const char* p = text; *p && x <= Surface->w; ++p) {
        const int co = char_index(*p);
        if (*p == ' ' || !has_glyph(Font, co)) {
            x += space_width(Font);
            continue;
        }
        const int* P = Font->CharPos + co;
        const int left_middle = (P[0] + P[-1]) / 2;
        const int right_middle = (P[2] + P[1]) / 2;
        SDL_Rect src;
        src.x = static_cast<Sint16>(left_middle);
        src.y = 1;
        src.w = static_cast<Uint16>(right_middle - left_middle);
        src.h = height;
        SDL_Rect dest;
        dest.x = static_cast<Sint16>(x - static_cast<int>((P[0] - P[-1]) / 2.0));
        dest.y = static_cast<Sint16>(y);
        dest.w = src.w;
        dest.h = height;
        SDL_BlitSurface(Font->Surface, &src, Surface, &dest);
        x += P[1] - P[0];
    }
}

int SFont_TextWidth(const SFont_Font* Font, const char* text) {
    if (!Font || !text) return 0;
    int width = 0;
    for (const char* p = text; *p; ++p) {
        const int co = char_index(*p);
        if (*p == ' ' || !has_glyph(Font, co)) {
            width += space_width(Font);
        } else {
            width += Font->CharPos[co + 1] - Font->CharPos[co];
        }
    }
    return width;
}

int SFont_TextHeight(const SFont_Font* Font) {
    if (!Font || !Font->Surface || Font->Surface->h <= 0) return 0;
    return Font->Surface->h - 1;
}

void SFont_WriteCenter(SDL_Surface* Surface, const SFont_Font* Font, int y, const char* text) {
    if (!Surface) return;
    SFont_Write(Surface, Font, Surface->w / 2 - SFont_TextWidth(Font, text) / 2, y, text);
}
