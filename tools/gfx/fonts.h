// Text for the game: the small fixed-cell font (font/fontdata, from our own
// glyph drawings) and text rendered with FreeType for strip fonts and menus.
#ifndef QGFX_FONTS_H
#define QGFX_FONTS_H

#include <string>
#include <vector>

#include "common.h"
#include "png_writer.h"

namespace gfx {

// The 7x11 glyphs of character codes 0..126.
struct CellFont {
    struct Glyph {
        int width = 0;
        bool cell[11][7] = {};
    };
    Glyph glyphs[127];
    void load(const std::string& path);         // our glyph drawings
    void write(const std::string& path) const;  // the game's fontdata format
    int text_width(const std::string& s, int scale) const;
    // Draws text with palette colour col; each cell is a scale x scale block.
    void draw(Canvas& c, const std::string& s, int x, int y, int col, int scale) const;
};

// A grey-level rendering of a line of text: coverage 0..255 per pixel.
struct Coverage {
    int w = 0, h = 0;
    std::vector<unsigned char> a;
    unsigned char at(int x, int y) const {
        return x >= 0 && y >= 0 && x < w && y < h ? a[y * w + x] : 0;
    }
};

class TrueType {
  public:
    explicit TrueType(const std::string& font_path);
    ~TrueType();
    TrueType(const TrueType&) = delete;
    TrueType& operator=(const TrueType&) = delete;
    // Renders text at pixel size px; `ascent` gets the baseline row.
    Coverage render(const std::string& text, int px, int* ascent = nullptr) const;
    // One glyph: its bitmap, left bearing, top bearing and advance.
    Coverage glyph(char ch, int px, int* left, int* top, int* advance) const;
    int ascender(int px) const;
    int descender(int px) const;

  private:
    struct Impl;
    Impl* impl_;
};

// Writes a strip font picture: row 0 marker runs, glyphs "!" to "~".
struct StripStyle {
    std::string font;     // TrueType file
    int px = 20;          // glyph size
    int height = 25;      // picture height, marker row included
    qw::Rgb top, bottom;  // fill colour from the top of a capital to the baseline
    qw::Rgb edge;         // outline colour
};
void write_strip_font(const std::string& path, const StripStyle& style);

}  // namespace gfx

#endif
