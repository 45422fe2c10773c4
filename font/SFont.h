// The strip font: proportional glyphs side by side in one image, with
// magenta marker runs in the image's top row between them.
#ifndef QUENDRIK_SFONT_H
#define QUENDRIK_SFONT_H

#include <SDL.h>

struct SFont_Font {
    SFont_Font() = default;
    SFont_Font(const SFont_Font&) = delete;
    SFont_Font& operator=(const SFont_Font&) = delete;
    ~SFont_Font();  // releases Surface

    // The strip image, owned by the font.
    SDL_Surface* Surface = nullptr;
    // Marker runs in scan order, two entries per run: its first column and
    // the first column after it. Up to 256 runs are held.
    int CharPos[512] = {};
    // The column at which the marker scan ended, less one.
    int MaxPos = 0;
    // How many entries of CharPos the scan set.
    int NumPos = 0;
};

// Builds a font from a loaded strip image and takes the image over (it is
// freed at once when no font can be made). Returns null for a null image.
SFont_Font* SFont_InitFont(SDL_Surface* Surface);

// Releases the font and its image. A null font is ignored.
void SFont_FreeFont(SFont_Font* FontInfo);

// Draws text on Surface, the pen starting at column x, the glyph pictures'
// top at row y. Draws nothing for a null font or null text.
void SFont_Write(SDL_Surface* Surface, const SFont_Font* Font, int x, int y, const char* text);

// The sum of the glyph advances of text; 0 for a null font or null text.
int SFont_TextWidth(const SFont_Font* Font, const char* text);

// The height of a line of text: the image height less one; 0 for a null font.
int SFont_TextHeight(const SFont_Font* Font);

// Writes text centred horizontally on Surface.
void SFont_WriteCenter(SDL_Surface* Surface, const SFont_Font* Font, int y, const char* text);

// The raw pixel value at column X, row Y of Surface.
Uint32 GetPixel(SDL_Surface* Surface, int X, int Y);

#endif
