// The strip font: the marker scan, glyph placement, widths and the pixel reader.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "SFont.h"
#include "surface16.h"

namespace {

const Uint16 magenta = 0xF81F;      // (255, 0, 255) in 5-6-5
const Uint16 transparent = 0x001F;  // the strip's bottom-left pixel
const Uint16 row0_other = 0x7777;   // marker row, not a marker

struct FontFree {
    void operator()(SFont_Font* f) const { SFont_FreeFont(f); }
};
using FontPtr = std::unique_ptr<SFont_Font, FontFree>;

// The picture colour of strip column c, row r: every pixel tells where it came from.
Uint16 strip_colour(int c, int r) { return static_cast<Uint16>(0x0800 * r + 0x20 * c + 0x20); }

// A 16-bit strip: markers ("M") in row 0 as the pattern says, other row-0
// pixels row0_other, the picture rows strip_colour, the bottom-left pixel
// the transparent colour.
SDL_Surface* make_strip(const std::string& markers, int h) {
    const int w = static_cast<int>(markers.size());
    SDL_Surface* s = new_surface16(w, h).release();
    for (int c = 0; c < w; ++c) {
        set16(s, c, 0, markers[c] == 'M' ? magenta : row0_other);
        for (int r = 1; r < h; ++r) set16(s, c, r, strip_colour(c, r));
    }
    set16(s, 0, h - 1, transparent);
    return s;
}

class SFontTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { SDL_Init(SDL_INIT_VIDEO); }
    static void TearDownTestSuite() { SDL_Quit(); }
};

// Runs [0,4) and [7,11) around "!" (body 4..6), [11..13) is the body of the
// quote, and the last run [13,15) reaches the right edge.
const char* const small_strip = "MMMM...MMMM..MM";

TEST_F(SFontTest, MarkerScan) {
    FontPtr f(SFont_InitFont(make_strip(small_strip, 4)));
    ASSERT_NE(f, nullptr);
    const int want[] = {0, 4, 7, 11, 13, 15};
    ASSERT_EQ(f->NumPos, 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f->CharPos[i], want[i]) << i;
    // The top row ends inside a marker run: the last entry and MaxPos are the width.
    EXPECT_EQ(f->MaxPos, 15);
    EXPECT_EQ(SFont_TextHeight(f.get()), 3);

    FontPtr g(SFont_InitFont(make_strip("MM..M...MM.", 4)));
    const int want_g[] = {0, 2, 4, 5, 8, 10};
    ASSERT_EQ(g->NumPos, 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(g->CharPos[i], want_g[i]) << i;
    EXPECT_EQ(g->MaxPos, 10);  // width - 1
}

TEST_F(SFontTest, ColourKeyIsTheBottomLeftPixel) {
    FontPtr f(SFont_InitFont(make_strip(small_strip, 4)));
    EXPECT_TRUE(f->Surface->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(f->Surface->format->colorkey, transparent);
}

TEST_F(SFontTest, NoMoreThan256MarkerRuns) {
    std::string markers;
    for (int i = 0; i < 300; ++i) markers += "M.";
    FontPtr f(SFont_InitFont(make_strip(markers, 3)));
    EXPECT_EQ(f->NumPos, 512);
    EXPECT_EQ(f->CharPos[510], 510);
    EXPECT_EQ(f->CharPos[511], 511);
    EXPECT_EQ(f->MaxPos, 599);
    EXPECT_EQ(SFont_TextWidth(f.get(), "~"), 1);
}

TEST_F(SFontTest, NullImageNullFont) {
    EXPECT_EQ(SFont_InitFont(nullptr), nullptr);
    SFont_FreeFont(nullptr);
}

TEST_F(SFontTest, GlyphPlacement) {
    FontPtr f(SFont_InitFont(make_strip(small_strip, 4)));
    set16(f->Surface, 5, 2, transparent);  // a hole in the "!" picture
    SurfacePtr target = new_surface16(40, 10);
    SFont_Write(target.get(), f.get(), 10, 3, "!");
    // "!" takes strip columns 2 to 8 (middle of its left run to the middle of
    // its right run) and starts 2 pixels left of the pen; the marker row
    // never shows, the picture's top row lands on row 3.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 40; ++x) {
            Uint16 want = 0;
            if (x >= 8 && x <= 14 && y >= 3 && y <= 5) {
                int c = x - 8 + 2;
                int r = y - 3 + 1;
                want = (c == 5 && r == 2) ? 0 : strip_colour(c, r);
            }
            EXPECT_EQ(get16(target.get(), x, y), want) << x << "," << y;
        }
    }
}

TEST_F(SFontTest, NextGlyphStartsAtPenPlusBody) {
    FontPtr f(SFont_InitFont(make_strip(small_strip, 4)));
    SurfacePtr target = new_surface16(40, 10);
    SFont_Write(target.get(), f.get(), 10, 0, "!\"");
    // The quote's pen is 10 + 3; its runs are 4 and 2 wide, so it takes strip
    // columns 9 to 13 and starts 2 left of its pen, over the end of "!".
    for (int x = 8; x <= 10; ++x) EXPECT_EQ(get16(target.get(), x, 0), strip_colour(x - 6, 1));
    for (int x = 11; x <= 15; ++x) EXPECT_EQ(get16(target.get(), x, 0), strip_colour(x - 2, 1));
    EXPECT_EQ(get16(target.get(), 7, 0), 0);
    EXPECT_EQ(get16(target.get(), 16, 0), 0);
}

TEST_F(SFontTest, SpacesAndCharactersWithoutGlyph) {
    FontPtr f(SFont_InitFont(make_strip(small_strip, 4)));
    // A space is as wide as "!"; so are codes below 33, codes 128 to 255 and
    // codes whose marker runs the strip does not hold ("#" here).
    struct Case {
        const char* text;
        int width;
    };
    const Case cases[] = {
        {"!", 3}, {" ", 3}, {"\"", 2}, {"#", 3}, {"\x01", 3}, {"\xe9", 3}, {"! \"#", 11}, {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SFont_TextWidth(f.get(), c.text), c.width) << c.text;
    EXPECT_EQ(SFont_TextWidth(f.get(), nullptr), 0);

    SurfacePtr target = new_surface16(40, 10);
    SFont_Write(target.get(), f.get(), 10, 0, " #\xe9\x01");
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x) EXPECT_EQ(get16(target.get(), x, y), 0) << x << "," << y;
    // ... and they move the pen: "!" after them starts 4 * 3 further on.
    SFont_Write(target.get(), f.get(), 10, 0, " #\xe9\x01!");
    EXPECT_EQ(get16(target.get(), 20, 0), strip_colour(2, 1));
    EXPECT_EQ(get16(target.get(), 19, 0), 0);
}

TEST_F(SFontTest, StripWithoutGlyphsMeasuresZero) {
    FontPtr f(SFont_InitFont(make_strip("..M...", 3)));
    EXPECT_EQ(SFont_TextWidth(f.get(), "! !"), 0);
    SurfacePtr target = new_surface16(10, 4);
    SFont_Write(target.get(), f.get(), 0, 0, "!!");
    for (int x = 0; x < 10; ++x) EXPECT_EQ(get16(target.get(), x, 0), 0);
}

TEST_F(SFontTest, NullFontOrTextDrawsNothing) {
    FontPtr f(SFont_InitFont(make_strip(small_strip, 4)));
    SurfacePtr target = new_surface16(20, 6);
    SFont_Write(target.get(), nullptr, 5, 0, "!!");
    SFont_Write(target.get(), f.get(), 5, 0, nullptr);
    SFont_WriteCenter(target.get(), nullptr, 0, "!!");
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 20; ++x) EXPECT_EQ(get16(target.get(), x, y), 0);
    EXPECT_EQ(SFont_TextWidth(nullptr, "!!"), 0);
    EXPECT_EQ(SFont_TextHeight(nullptr), 0);
}

TEST_F(SFontTest, StopsOncePenPassesTheRightEdge) {
    FontPtr f(SFont_InitFont(make_strip(small_strip, 4)));
    SurfacePtr target = new_surface16(40, 4);
    // The first "!" (pen 38) is drawn and clipped; the second's pen is 41,
    // past the width, so it is not drawn, though its picture would start at 39.
    SFont_Write(target.get(), f.get(), 38, 0, "!!");
    EXPECT_EQ(get16(target.get(), 36, 0), strip_colour(2, 1));
    EXPECT_EQ(get16(target.get(), 39, 0), strip_colour(5, 1));
    EXPECT_EQ(SFont_TextWidth(f.get(), "!!"), 6);
}

TEST_F(SFontTest, WriteCenter) {
    // "!" is 101 pixels wide between runs 2 pixels wide.
    std::string markers = "MM" + std::string(101, '.') + "MM";
    FontPtr f(SFont_InitFont(make_strip(markers, 3)));
    ASSERT_EQ(SFont_TextWidth(f.get(), "!"), 101);
    SurfacePtr target = new_surface16(640, 4);
    SFont_WriteCenter(target.get(), f.get(), 1, "!");
    // Pen at 320 - 50 = 270; the picture starts one pixel left of it.
    EXPECT_EQ(get16(target.get(), 268, 1), 0);
    EXPECT_EQ(get16(target.get(), 269, 1), strip_colour(1, 1));
    EXPECT_EQ(get16(target.get(), 270, 1), strip_colour(2, 1));
    EXPECT_EQ(get16(target.get(), 270, 0), 0);
}

TEST_F(SFontTest, GetPixelAtEveryDepth) {
    struct Case {
        int bpp;
        Uint32 r, g, b;
    };
    const Case cases[] = {{8, 0, 0, 0},
                          {16, 0xF800, 0x07E0, 0x001F},
                          {24, 0xFF0000, 0x00FF00, 0x0000FF},
                          {32, 0x00FF0000, 0x0000FF00, 0x000000FF}};
    for (const Case& c : cases) {
        SurfacePtr s(SDL_CreateRGBSurface(SDL_SWSURFACE, 5, 3, c.bpp, c.r, c.g, c.b, 0));
        ASSERT_NE(s, nullptr) << c.bpp;
        SDL_FillRect(s.get(), nullptr, 0);
        Uint32 value = c.bpp == 8 ? 7 : SDL_MapRGB(s->format, 200, 100, 50);
        SDL_Rect one = {3, 2, 1, 1};
        SDL_FillRect(s.get(), &one, value);
        EXPECT_EQ(GetPixel(s.get(), 3, 2), value) << c.bpp;
        EXPECT_EQ(GetPixel(s.get(), 2, 2), 0u) << c.bpp;
        EXPECT_EQ(GetPixel(s.get(), 3, 1), 0u) << c.bpp;
    }
}

TEST_F(SFontTest, GetPixelStopsOnAColumnOutsideTheImage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SurfacePtr s = new_surface16(5, 3);
    EXPECT_DEATH(GetPixel(s.get(), -1, 0), "X>=0");
    EXPECT_DEATH(GetPixel(s.get(), 5, 0), "X<Surface->w");
}

}  // namespace
