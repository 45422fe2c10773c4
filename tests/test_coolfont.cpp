// The fixed-cell font: reading "font/fontdata", glyph pixels, the rounding
// wedges at sizes 1, 2 and 6, and text widths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "coolfont.h"
#include "palette.h"
#include "surface16.h"
#include "testutil.h"

namespace {

// Builds small fonts as text, has Coolfont read them back from disk, and compares the stored
// cells, the drawn pixels and the measured widths with values worked out by hand. Glyph drawings
// pass through glyph_text and font_text into the font file, which must be written before a
// Coolfont is constructed, because the constructor does the reading. Drawing tests then write to
// an SDL surface and turn part of it back into text, so that a mismatch shows as a picture.
// Counting the ink on the whole surface as well catches pixels that land outside the compared
// area. The ink must be non-zero, since picture reads 0 as background.
const Uint16 ink = palette::yellow;

// A glyph for the fixture font: its width and up to 11 rows drawn with "X"
// for lit cells (anything else is unlit); missing rows are empty.
struct Glyph {
    // Independent of the length of the rows: a row may have lit cells beyond the width, which are
    // stored but must not be drawn. Keep it to one digit from 0 to 7, as the reader takes just the
    // first character of the width line and refuses 8.
    int width;
    std::vector<std::string> rows;
};

// Pads or cuts the drawing to seven cells with single spaces between them, 13 characters before
// the newline. For example ".X" becomes "0 X 0 0 0 0 0". Since anything but "X" turns into "0",
// tests that need other cell characters must write their rows by hand.
std::string row_line(const std::string& cells) {
    std::string line;
    for (int c = 0; c < 7; ++c) {
        if (c) line += ' ';
        line += (c < static_cast<int>(cells.size()) && cells[c] == 'X') ? 'X' : '0';
    }
    return line + "\n";
}

// Gives 12 lines per glyph, the width and then 11 rows. The line numbers expected in the error
// tests are counted from this.
std::string glyph_text(const Glyph& g) {
    std::string text = std::to_string(g.width) + "\n";
    for (int r = 0; r < 11; ++r)
        text += row_line(r < static_cast<int>(g.rows.size()) ? g.rows[r] : "");
    return text;
}

// The text of a whole font: every code 0 to 126 is an empty glyph of width 3
// unless the map says otherwise.
std::string font_text(const std::map<int, Glyph>& glyphs) {
    std::string text = "# fixture font\n";
    for (int code = 0; code < 127; ++code) {
        auto it = glyphs.find(code);
        text += glyph_text(it != glyphs.end() ? it->second : Glyph{3, {}});
    }
    return text;
}

// The w by h area at (x, y) as text: "#" for ink, "." for black.
std::vector<std::string> picture(SDL_Surface* s, int x, int y, int w, int h) {
    std::vector<std::string> rows;
    for (int r = 0; r < h; ++r) {
        std::string row;
        for (int c = 0; c < w; ++c) {
            Uint16 v = get16(s, x + c, y + r);
            // Any other colour becomes "?", which no expected picture contains, so a wrong colour
            // fails the comparison instead of passing for ink or background.
            row += v == ink ? '#' : v == 0 ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Scans the full surface, not just a glyph's box, so the tests can tell when something was drawn
// where no picture is taken.
int count_ink(SDL_Surface* s) {
    int n = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) n += get16(s, x, y) == ink;
    return n;
}

std::string joined(const std::vector<std::string>& rows) {
    // The leading newline puts the first row on a line of its own in a failure message, so the
    // rows line up under each other.
    std::string out = "\n";
    for (const std::string& r : rows) out += r + "\n";
    return out;
}

class CoolfontTest : public ::testing::Test {
  protected:
    // SDL is started once for the whole suite. The surfaces are locals of the test bodies, so they
    // are gone before SDL_Quit runs.
    static void SetUpTestSuite() { SDL_Init(SDL_INIT_VIDEO); }
    static void TearDownTestSuite() { SDL_Quit(); }

    // Writes the fixture font and loads it through a fresh Coolfont.
    std::unique_ptr<Coolfont> load(const std::map<int, Glyph>& glyphs) {
        // The file has to be in place before the constructor runs. A second call in the same test
        // overwrites it, which lets the loops over cases load a new font each time round.
        write_file("font/fontdata", font_text(glyphs));
        return std::make_unique<Coolfont>();
    }

    // googletest builds a new fixture object for each test, so this is set up afresh before the
    // test body. MissingFileLeavesNoFont depends on not finding a font written by an earlier test.
    ScratchDir dir;
};

// --- the font file reader ---

TEST_F(CoolfontTest, ReadsEveryGlyphAndFixedSizes) {
    auto font = load({{'A', {5, {"..X", ".X.X", "X...X", "XXXXX"}}}, {126, {7, {"XXXXXXX"}}}});
    ASSERT_NE(font->fontdata, nullptr);
    const Font_Set& f = *font->fontdata;
    EXPECT_EQ(f.max_width, 7);
    EXPECT_EQ(f.max_height, 11);
    // The offset of row r in a glyph's data: rows are seven cells apart whatever the glyph's
    // width, so row 3 starts at 21.
    for (int r = 0; r < 11; ++r) EXPECT_EQ(f.y_table[r], 7 * r);
    EXPECT_EQ(f.letters['A'].width, 5);
    EXPECT_EQ(f.letters[0].width, 3);
    EXPECT_EQ(f.letters[126].width, 7);
    // Cells are kept as the characters of the file, and those past the width of 5 are stored too.
    EXPECT_EQ(memcmp(f.letters['A'].data, "00X0000", 7), 0);
    EXPECT_EQ(memcmp(f.letters['A'].data + 7, "0X0X000", 7), 0);
    EXPECT_EQ(memcmp(f.letters['A'].data + 21, "XXXXX00", 7), 0);
    EXPECT_EQ(memcmp(f.letters[126].data, "XXXXXXX", 7), 0);
}

TEST_F(CoolfontTest, CommentsAnywhereCrLfAndSeparators) {
    // Glyph 1 is written by hand: comment lines inside it, CR LF line ends,
    // odd separators, an eighth cell, a "/" cell and text after 13 characters.
    std::string text = "# header\r\n" + glyph_text({3, {}});
    // Only the leading "4" counts; the word after it must not disturb the width.
    text += "4 wide\r\n";
    text += "X 0 0 X 0 0 0\r\n";
    text += "# a comment between rows\r\n";
    // Looks like a row of cells, but the "#" in front makes it a comment. If it were taken as a
    // row, the rows below would all move down by one and the checks at offsets 7, 14 and 21 would
    // fail.
    text += "#X X X X X X X\r\n";
    // Also shows that cells need no separator between them.
    text += "0X0X0X0X\r\n";             // eight cells: only seven count
    text += "X,/,0,0,0,0,0\r\n";        // "/" is stored
    // The three "X" lie beyond the seventh cell, so the stored row is all "0".
    text += "0 0 0 0 0 0 0 X X X\r\n";  // past 13 characters: ignored
    // Rows 4 to 10 complete the 11 rows after the four above; comment lines do not count as rows.
    for (int r = 4; r < 11; ++r) text += "0 0 0 0 0 0 0\r\n";
    for (int code = 2; code < 127; ++code) text += glyph_text({2, {}});
    text += "trailing lines after the last glyph are never read\n";
    write_file("font/fontdata", text);
    Coolfont font;
    ASSERT_NE(font.fontdata, nullptr);
    const Graphic_Letter& g = font.fontdata->letters[1];
    EXPECT_EQ(g.width, 4);
    EXPECT_EQ(memcmp(g.data, "X00X000", 7), 0);
    EXPECT_EQ(memcmp(g.data + 7, "0X0X0X0", 7), 0);
    EXPECT_EQ(memcmp(g.data + 14, "X/00000", 7), 0);
    EXPECT_EQ(memcmp(g.data + 21, "0000000", 7), 0);
    EXPECT_EQ(font.fontdata->letters[126].width, 2);
}

TEST_F(CoolfontTest, WidthLineFirstCharacterOnly) {
    struct Case {
        const char* line;
        int width;
    };
    // The first character alone decides: "10" gives 1, and " 5" gives 0 because it begins with a
    // space. The empty line still counts as the width line. If it were skipped, the first row
    // would be read as the width and the rest of the file would be out of step.
    const Case cases[] = {{"10", 1}, {" 5", 0}, {"X", 0}, {"7 cells", 7}, {"", 0}, {"0", 0}};
    for (const Case& c : cases) {
        std::string text = glyph_text({3, {}});
        text += std::string(c.line) + "\n";
        for (int r = 0; r < 11; ++r) text += row_line("");
        for (int code = 2; code < 127; ++code) text += glyph_text({3, {}});
        write_file("font/fontdata", text);
        Coolfont font;
        ASSERT_NE(font.fontdata, nullptr) << c.line;
        EXPECT_EQ(font.fontdata->letters[1].width, c.width) << "width line '" << c.line << "'";
    }
}

TEST_F(CoolfontTest, LongLineIsReadInPiecesOf80Bytes) {
    // The width line of glyph 0 runs to 80 bytes; the rest of it is a line of
    // its own, here the glyph's first row.
    std::string text = "3" + std::string(79, ' ') + "X X X 0 0 0 0\n";
    // Starts at 1 because the tail of the long line has already supplied row 0. Were that tail
    // thrown away, glyph 0 would be one row short and would run into the next glyph.
    for (int r = 1; r < 11; ++r) text += row_line("");
    for (int code = 1; code < 127; ++code) text += glyph_text({3, {}});
    write_file("font/fontdata", text);
    Coolfont font;
    ASSERT_NE(font.fontdata, nullptr);
    EXPECT_EQ(font.fontdata->letters[0].width, 3);
    EXPECT_EQ(memcmp(font.fontdata->letters[0].data, "XXX0000", 7), 0);
    EXPECT_EQ(font.fontdata->letters[1].width, 3);
}

TEST_F(CoolfontTest, MissingFileLeavesNoFont) {
    // Capturing must begin before the construction, since the message is printed by the
    // constructor.
    testing::internal::CaptureStderr();
    Coolfont font;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Can't open fontdata file!\n");
    EXPECT_EQ(font.fontdata, nullptr);
    // A repeated attempt reports failure as 0, and the drawing and measuring calls below must
    // still cope with the null fontdata.
    EXPECT_EQ(font.init_font(), 0);
    SurfacePtr s = new_surface16(40, 20);
    font.put_string2(s.get(), "AB", 0, 0, ink, 2, 1);
    EXPECT_EQ(count_ink(s.get()), 0);
    EXPECT_EQ(font.get_text_width("AB", 1), 0u);
    testing::internal::CaptureStdout();
    font.put_string(s.get(), "AB", 0, 0, ink);
    // Just the opening trace line appears; the "ready to return" line seen in
    // PutStringTracesAndDrawsUnscaled is absent when there is no font.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "coolfont:putstring - AB\n");
}

TEST_F(CoolfontTest, LoadFontOfNullStream) { EXPECT_EQ(Coolfont::load_font(nullptr), nullptr); }

// The first n lines of text.
std::string first_lines(const std::string& text, int n) {
    std::string::size_type end = 0;
    // Moves end to just past the next newline. The text must hold at least n lines: when find has
    // no match it returns npos, and npos + 1 is 0, which would start again from the top.
    for (int i = 0; i < n; ++i) end = text.find('\n', end) + 1;
    return text.substr(0, end);
}

TEST_F(CoolfontTest, BadFilesAreReportedWithFileAndLine) {
    std::string good = font_text({});
    std::string glyph0 = glyph_text({3, {}});
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    std::string short_row = glyph0 + "3\n0 0 0 0 0 0\n";
    std::string cut_row = glyph0 + "3\n0 0 0 0 0 0  0\n";  // the seventh cell is past 13 characters
    // The file stops straight after the width, so the expected message also shows that the width
    // is checked before any row is asked for.
    std::string wide = glyph0 + "8\n";
    const Case cases[] = {
        {"truncated", first_lines(good, 780),
         "font/fontdata: ends after line 780, before the glyph for code 64 is complete"},
        {"cut inside a row", good.substr(0, good.size() / 2),
         "font/fontdata:763: a glyph row has fewer than 7 cells (glyph for code 63)"},
        {"empty", "", "font/fontdata: ends after line 0, before the glyph for code 0 is complete"},
        {"short row", short_row,
         "font/fontdata:14: a glyph row has fewer than 7 cells (glyph for code 1)"},
        {"row cut at 13", cut_row,
         "font/fontdata:14: a glyph row has fewer than 7 cells (glyph for code 1)"},
        {"width 8", wide, "font/fontdata:13: a glyph is wider than 7 cells (glyph for code 1)"},
    };
    for (const Case& c : cases) {
        write_file("font/fontdata", c.text);
        testing::internal::CaptureStderr();
        Coolfont font;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(font.fontdata, nullptr) << c.what;
        EXPECT_EQ(err, std::string(c.message) + "; no fixed-cell font loaded\n") << c.what;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what;
    }
}

TEST_F(CoolfontTest, EachFontObjectOwnsItsGlyphs) {
    auto a = load({{'A', {5, {"X"}}}});
    Coolfont b(*a);
    ASSERT_NE(b.fontdata, nullptr);
    // The copy must have a Font_Set at another address with the same glyphs, so that neither
    // object depends on the other's lifetime.
    EXPECT_NE(b.fontdata.get(), a->fontdata.get());
    EXPECT_EQ(b.fontdata->letters['A'].width, 5);
    Coolfont c;
    const Font_Set* own = c.fontdata.get();
    c = *a;
    // Assignment leaves c holding the same Font_Set object as before. Both fonts came from the
    // same file, so this checks the address and says nothing about the contents.
    EXPECT_EQ(c.fontdata.get(), own);
}

// --- writing ---

TEST_F(CoolfontTest, Size1GlyphPixelsAndPen) {
    // Row 2 of "A" has seven lit cells but a width of 3, so four of them must stay hidden. "A"
    // starts at x = 1, which puts "B" at 1 + 3 + 2 = 6.
    auto font = load({{'A', {3, {"X.X", ".X", "XXXXXXX"}}}, {'B', {2, {"XX", "", "X"}}}});
    SurfacePtr s = new_surface16(16, 13);
    font->put_string2(s.get(), "AB", 1, 1, ink, 1, 0);
    // Cells past a glyph's width never show; B starts 3 + 2 pixels after A.
    std::vector<std::string> want = {
        "................",  //
        ".#.#..##........",  //
        "..#.............",  //
        ".###..#.........",  //
    };
    EXPECT_EQ(joined(picture(s.get(), 0, 0, 16, 4)), joined(want));
    // Three terms for the rows of "A" and two for "B". The surface is tall enough for all 11 rows,
    // so stray ink below the picture would be counted.
    EXPECT_EQ(count_ink(s.get()), 2 + 1 + 3 + 2 + 1);
}

TEST_F(CoolfontTest, ScaledBlocksAndPenGapDoesNotScale) {
    auto font = load({{'A', {1, {"X"}}}, {'B', {0, {"XXXX"}}}});
    SurfacePtr s = new_surface16(20, 4);
    font->put_string2(s.get(), "ABA", 0, 0, ink, 3, 0);
    // A at 0 (3 wide, pen +5), B of width 0 draws nothing (pen +2), A at 7.
    std::vector<std::string> want = {
        "###....###..........",
        "###....###..........",
        "###....###..........",
        "....................",
    };
    EXPECT_EQ(joined(picture(s.get(), 0, 0, 20, 4)), joined(want));
}

TEST_F(CoolfontTest, EmptyStringAndCodesWithoutGlyphDrawNothing) {
    auto font = load({});
    SurfacePtr s = new_surface16(40, 20);
    font->put_string2(s.get(), "", 0, 0, ink, 2, 1);
    // A null string is accepted by put_string2 and treated like an empty one.
    font->put_string2(s.get(), nullptr, 0, 0, ink, 2, 1);
    // 0x7F is the first code past the 127 glyphs. The bytes 0xC3 and 0xA9 are negative where char
    // is signed, so they must be read as unsigned before being compared or used as an index. The
    // width of 0 below shows that such codes do not add the 2-pixel gap either.
    font->put_string2(s.get(), "\x7f\xc3\xa9", 0, 0, ink, 1, 0);
    EXPECT_EQ(count_ink(s.get()), 0);
    EXPECT_EQ(font->get_text_width("", 2), 0u);
    EXPECT_EQ(font->get_text_width("\x7f\xc3\xa9", 1), 0u);
}

TEST_F(CoolfontTest, SlashCellsAreNotDrawn) {
    // Glyph "A" is all "/" cells: stored, never drawn.
    std::string text;
    for (int code = 0; code < 127; ++code) {
        if (code == 'A') {
            text += "7\n";
            // Written out by hand because row_line would turn "/" into "0". The width of 7 makes
            // every one of these cells eligible for drawing, so it is the character alone that
            // keeps them blank.
            for (int r = 0; r < 11; ++r) text += "/ / / / / / /\n";
        } else {
            text += glyph_text({3, {}});
        }
    }
    write_file("font/fontdata", text);
    Coolfont font;
    SurfacePtr s = new_surface16(20, 15);
    font.put_string2(s.get(), "A", 0, 0, ink, 1, 0);
    EXPECT_EQ(count_ink(s.get()), 0);
}

// The rounding cases: each glyph is a diagonal pair (or a V), drawn at size 6
// with rounding; "#" is ink.
struct RoundCase {
    const char* name;
    Glyph glyph;
    // Covers the top two glyph rows: 12 pixel rows at size 6, 4 at size 2.
    std::vector<std::string> want;
};

TEST_F(CoolfontTest, RoundingWedgesAtSize6) {
    // A wedge has two parts, one over the lower block and one beside it. In case A the part above
    // adds 4, 3, 2 and 1 pixels in rows 5 down to 2. The part beside it starts in row 6 and is 3,
    // 2 and 1 pixels wide when the lower block is in the first or last column, but 5, 4, 3, 2 and
    // 1 wide from an inner column, as in C and D.
    const RoundCase cases[] = {
        {"A: first column, lit up-right",
         {2, {".X", "X."}},
         {"......######", "......######", ".....#######", "....########", "...#########",
          "..##########", "#########...", "########....", "#######.....", "######......",
          "######......", "######......"}},
        {"B: last column, lit up-left",
         {2, {"X.", ".X"}},
         {"######......", "######......", "#######.....", "########....", "#########...",
          "##########..", "...#########", "....########", ".....#######", "......######",
          "......######", "......######"}},
        {"C: inner column, lit up-right",
         {3, {"..X", ".X."}},
         {"............######", "............######", "...........#######", "..........########",
          ".........#########", "........##########", "......###########.", "......##########..",
          "......#########...", "......########....", "......#######.....", "......######......"}},
        {"D: inner column, lit up-left",
         {3, {"X..", ".X."}},
         {"######............", "######............", "#######...........", "########..........",
          "#########.........", "##########........", ".###########......", "..##########......",
          "...#########......", "....########......", ".....#######......", "......######......"}},
        {"C and D: a V",
         {3, {"X.X", ".X."}},
         {"######......######", "######......######", "#######....#######", "########..########",
          "##################", "##################", ".################.", "..##############..",
          "...############...", "....##########....", ".....########.....", "......######......"}},
        {"A before C: first column of a wide glyph",
         {3, {".X.", "X.."}},
         {"......######......", "......######......", ".....#######......", "....########......",
          "...#########......", "..##########......", "#########.........", "########..........",
          "#######...........", "######............", "######............", "######............"}},
        {"an L: the side wedge of A fills the empty corner",
         {2, {"XX", "X."}},
         {"############", "############", "############", "############", "############",
          "############", "#########...", "########....", "#######.....", "######......",
          "######......", "######......"}},
        {"a filled square stays square",
         {2, {"XX", "XX"}},
         std::vector<std::string>(12, "############")},
    };
    for (const RoundCase& c : cases) {
        auto font = load({{'A', c.glyph}});
        const int w = 6 * c.glyph.width;
        // Leaves 10 pixels of margin on each side of the glyph box. A wedge that reached too far
        // would show up there instead of being cut off at the surface's edge.
        SurfacePtr s = new_surface16(w + 20, 6 * 11 + 20);
        font->put_string2(s.get(), "A", 10, 10, ink, 6, 1);
        EXPECT_EQ(joined(picture(s.get(), 10, 10, w, 12)), joined(c.want)) << c.name;
        int inside = 0;
        // 66 is the full glyph height, 11 rows of 6 pixels. If the ink in the box equals the ink
        // on the surface, nothing was drawn in the margin.
        for (const std::string& row : picture(s.get(), 10, 10, w, 66))
            for (char ch : row) inside += ch == '#';
        EXPECT_EQ(inside, count_ink(s.get())) << c.name << ": ink outside the glyph box";
    }
}

TEST_F(CoolfontTest, RoundingAtSize2AddsOnePixelBesideTheLowerBlock) {
    const RoundCase cases[] = {
        {"A", {2, {".X", "X."}}, {"..##", "..##", "###.", "##.."}},
        {"B", {2, {"X.", ".X"}}, {"##..", "##..", ".###", "..##"}},
        {"C", {3, {"..X", ".X."}}, {"....##", "....##", "..###.", "..##.."}},
        {"D", {3, {"X..", ".X."}}, {"##....", "##....", ".###..", "..##.."}},
    };
    for (const RoundCase& c : cases) {
        auto font = load({{'A', c.glyph}});
        SurfacePtr s = new_surface16(20, 30);
        font->put_string2(s.get(), "A", 2, 2, ink, 2, 1);
        EXPECT_EQ(joined(picture(s.get(), 2, 2, 2 * c.glyph.width, 4)), joined(c.want)) << c.name;
        // Two blocks of 2 by 2 make 8 pixels, plus the single wedge pixel. At this size the inner
        // and outer columns give the same wedge.
        EXPECT_EQ(count_ink(s.get()), 9) << c.name;
    }
}

TEST_F(CoolfontTest, RoundingAtSize1ChangesNothing) {
    auto font = load({{'A', {5, {"X...X", ".X.X", "..X", ".X.X", "X...X", "XXXXX"}}}});
    SurfacePtr plain = new_surface16(12, 14);
    SurfacePtr rounded = new_surface16(12, 14);
    font->put_string2(plain.get(), "AA", 0, 0, ink, 1, 0);
    font->put_string2(rounded.get(), "AA", 0, 0, ink, 1, 1);
    EXPECT_EQ(picture(plain.get(), 0, 0, 12, 14), picture(rounded.get(), 0, 0, 12, 14));
    // The glyph has 2 + 2 + 1 + 2 + 2 + 5 = 14 lit cells and is drawn twice. This also rules out
    // the two pictures being equal because both are blank.
    EXPECT_EQ(count_ink(plain.get()), 2 * 14);
}

TEST_F(CoolfontTest, RoundingStartsAfreshForEachCharacter) {
    // The top-right cell of the second A must not round against the bottom
    // of the first.
    auto font = load({{'A', {1, {"X", "", "", "", "", "", "", "", "", "", "X"}}}});
    SurfacePtr s = new_surface16(20, 30);
    font->put_string2(s.get(), "AA", 0, 0, ink, 2, 1);
    // Two lit cells in each of two glyphs, 2 by 2 pixels apiece, with no wedge pixel added.
    EXPECT_EQ(count_ink(s.get()), 4 * 4);
}

TEST_F(CoolfontTest, PixelsOutsideTheSurfaceAreSkipped) {
    auto font = load({{'A',
                       {7,
                        {"XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX",
                         "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX"}}}});
    // A 10 by 8 surface inside a larger buffer: rows 32 pixels apart, and
    // guard rows below; nothing outside the 10 by 8 may change.
    std::vector<Uint16> buffer(32 * 16, 0);
    SDL_Surface* raw =
        SDL_CreateRGBSurfaceFrom(buffer.data(), 10, 8, 16, 64, 0xF800, 0x07E0, 0x001F, 0);
    ASSERT_NE(raw, nullptr);
    SurfacePtr s(raw);
    // The first "A" is cut at both edges. The second starts at 6 + 14 + 2 = 22, beyond the surface
    // but still within the buffer's row, so an unclipped write would hit the guard pixels.
    font->put_string2(s.get(), "AA", 6, 4, ink, 2, 1);
    // Pixel positions must be worked out in more than 16 bits. Cell 6 lies at x = 65536 and row 2
    // at y = 65536; wrapped to 16 bits, both would be 0 and ink would appear in the top left
    // corner.
    font->put_string2(s.get(), "A", 65530, 65534, ink, 1, 0);  // far right and below
    int inside = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            bool in = x < 10 && y < 8;
            if (in) {
                inside += buffer[y * 32 + x] == ink;
            } else {
                EXPECT_EQ(buffer[y * 32 + x], 0) << "written outside at " << x << "," << y;
            }
        }
    }
    // Just the corner from (6, 4) to (9, 7) of the first glyph is visible.
    EXPECT_EQ(inside, 4 * 4);
}

TEST_F(CoolfontTest, SurfacesOfAnotherDepthAreLeftAlone) {
    auto font = load({{'A', {1, {"X"}}}});
    SDL_Surface* raw = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 8, 0, 0, 0, 0);
    ASSERT_NE(raw, nullptr);
    SurfacePtr s(raw);
    SDL_FillRect(s.get(), nullptr, 0);
    // The last column is chosen on purpose: a writer assuming two bytes per pixel would put x = 7
    // at bytes 14 and 15, in the row below. The loop therefore checks the whole surface, not just
    // row 0.
    font->put_string2(s.get(), "A", 7, 0, ink, 1, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(static_cast<Uint8*>(s->pixels)[y * s->pitch + x], 0);
}

TEST_F(CoolfontTest, PutStringTracesAndDrawsUnscaled) {
    auto font = load({{'A', {2, {"X.", ".X"}}}});
    SurfacePtr s = new_surface16(10, 12);
    testing::internal::CaptureStdout();
    font->put_string(s.get(), "A", 1, 0, ink);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "coolfont:putstring - A\ncoolfont:putstring - ready to return...\n");
    // The variant without size and rounding arguments draws one pixel per cell and adds no wedges.
    EXPECT_EQ(joined(picture(s.get(), 0, 0, 4, 2)), joined({".#..", "..#."}));
    EXPECT_EQ(count_ink(s.get()), 2);
}

TEST_F(CoolfontTest, TextWidths) {
    auto font = load({{'A', {5, {}}}, {'B', {0, {}}}, {'C', {7, {}}}});
    struct Case {
        const char* text;
        Uint8 size;
        Uint32 width;
    };
    // Each character adds size * width + 2, so the gap stays 2 at any size. "ABC" at size 6 is (30
    // + 2) + (0 + 2) + (42 + 2) = 78; the last character's gap is included.
    const Case cases[] = {
        {"A", 1, 7},    {"A", 2, 12},   {"A", 6, 32}, {"B", 1, 2}, {"B", 6, 2},
        {"ABC", 1, 18}, {"ABC", 6, 78}, {"", 6, 0},   {" ", 1, 5},  // space: the fixture's default
                                                                    // width 3
    };
    for (const Case& c : cases)
        EXPECT_EQ(font->get_text_width(c.text, c.size), c.width) << c.text << " at " << int(c.size);
    // The sum is kept in 16 bits.
    std::string many(1000, 'C');
    // Each "C" takes 7 * 10 + 2 = 72 pixels, and 72000 wraps to 6464.
    EXPECT_EQ(font->get_text_width(many.c_str(), 10), (1000u * 72u) % 65536u);
}

TEST_F(CoolfontTest, WidthMatchesThePenAdvance) {
    auto font = load({{'A', {4, {"XXXX"}}}, {'C', {2, {"XX"}}}});
    SurfacePtr s = new_surface16(100, 30);
    // (8 + 2) + (4 + 2) = 16, so "C" covers x = 10 to 13, the gap is 14 and 15, and the next "A"
    // begins at 16. Measuring and drawing must use the same advance, or text placed by its width
    // would drift.
    const Uint32 w = font->get_text_width("AC", 2);
    font->put_string2(s.get(), "ACA", 0, 0, ink, 2, 1);
    EXPECT_EQ(get16(s.get(), w, 0), ink);    // third glyph starts at the width of the first two
    EXPECT_EQ(get16(s.get(), w - 1, 0), 0);  // after the 2-pixel gap
    EXPECT_EQ(get16(s.get(), w - 2, 0), 0);
    EXPECT_EQ(get16(s.get(), w - 3, 0), ink);
}

}  // namespace
