// The fixed-cell font: glyphs of 7 by 11 cells read from "font/fontdata",
// drawn as raw 16-bit pixels, optionally enlarged with rounded diagonals.
#ifndef QUENDRIK_COOLFONT_H
#define QUENDRIK_COOLFONT_H

#include <SDL.h>

#include <cstdio>
#include <memory>

// One glyph: its width in cells (0 to 7) and 11 rows of 7 cell characters,
// cell (column c, row r) at 7 * r + c. "X" is lit; "0" and "/" are not.
struct Graphic_Letter {
    Uint8 width;
    Uint8 data[77];
};

// The whole font: the glyphs of the character codes 0 to 126.
struct Font_Set {
    Graphic_Letter letters[127];
    Uint16 max_height;  // always 11
    Uint16 max_width;   // always 7
    Uint8 y_table[11];  // entry r is 7 * r, the start of row r in data
};

class Coolfont {
  public:
    // Reads "font/fontdata"; a missing or bad file leaves no font loaded and
    // the writers then draw nothing.
    Coolfont();
    // A copy reads the font file itself: every font object owns its own glyphs.
    Coolfont(const Coolfont& other);
    // Assignment keeps this object's own font.
    Coolfont& operator=(const Coolfont& other);
    virtual ~Coolfont();

    // Opens "font/fontdata" and loads it into fontdata. Returns 1 when a font
    // is loaded, 0 otherwise (with one line on standard error).
    int init_font();

    // Reads a whole font from fontfile and closes it. Returns null when
    // fontfile is null, or, after one line on standard error naming filename
    // and the line, when the file is truncated or malformed.
    static std::unique_ptr<Font_Set> load_font(FILE* fontfile,
                                               const char* filename = "font/fontdata");

    // Writes string with the top-left corner of its first glyph at (x, y),
    // each lit cell a size by size square of the raw pixel value color, with
    // the diagonals rounded when round is not 0. Expects a 16-bit surface;
    // pixels outside the surface are skipped.
    void put_string2(SDL_Surface* surface, const char* string, Uint16 x, Uint16 y, Uint16 color,
                     Uint8 size, Uint8 round);

    // The unscaled writer, with trace lines on standard output.
    void put_string(SDL_Surface* surface, const char* string, Uint16 x, Uint16 y, Uint16 color);

    // The width put_string2 advances over for string at scale size, the
    // 2-pixel gap after the last glyph included. 0 when no font is loaded.
    Uint32 get_text_width(const char* string, Uint8 size);

    // The loaded font, or null.
    std::unique_ptr<Font_Set> fontdata;

  private:
    // The pixels of each glyph as runs, made once per scale and rounding.
    struct GlyphCache;
    std::unique_ptr<GlyphCache> glyph_cache;
};

#endif
