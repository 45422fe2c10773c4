#include "SFont.h"

SFont_Font::~SFont_Font() {
    if (Surface) SDL_FreeSurface(Surface);
}

SFont_Font* SFont_InitFont(SDL_Surface* Surface) {
    if (!Surface) return nullptr;
    SFont_Font* f = new SFont_Font;
    f->Surface = Surface;
    return f;
}

void SFont_FreeFont(SFont_Font* FontInfo) { delete FontInfo; }

void SFont_Write(SDL_Surface*, const SFont_Font*, int, int, const char*) {}

int SFont_TextWidth(const SFont_Font*, const char*) { return 0; }

int SFont_TextHeight(const SFont_Font* Font) { return Font ? Font->Surface->h - 1 : 0; }

void SFont_WriteCenter(SDL_Surface*, const SFont_Font*, int, const char*) {}

Uint32 GetPixel(SDL_Surface*, int, int) { return 0; }
