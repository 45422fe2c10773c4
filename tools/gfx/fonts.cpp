/*
 * Produces text in three forms: small fixed-cell glyphs read from drawings, grey FreeType coverage
 * for one glyph or a line, and a coloured strip picture with magenta marker runs. A CellFont
 * starts with empty glyphs, so it has to be loaded before it is written, measured or drawn. A
 * TrueType owns one face whose pixel size is shared state, so every measuring or rendering method
 * sets that size before it reads the face. The strip writer gathers its glyphs through a TrueType,
 * lays their coverage into one wide buffer, and colours that buffer afterwards, when the
 * neighbours of a pixel are known.
 */
#include "fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace gfx {

namespace {
const int kTopRow = 2;  // glyph drawings start on this row of the 11
}

// A "glyph" line opens a character and the lines after it are its rows until the next one opens.
// Codes 32 to 126 must be drawn; codes below 32 keep width 0. An error leaves the font partly
// filled.
void CellFont::load(const std::string& path) {
    std::vector<Line> lines = read_lines(path);
    // Indexed by character code; finds a second drawing at once and a missing one after the last
    // line.
    bool seen[127] = {};
    int code = -1, rows = 0;
    // Points into lines, which stays unchanged during the loop, so finish can blame the glyph's
    // own line instead of the one that closed it.
    const Line* start = nullptr;
    auto finish = [&]() {
        if (code < 0) return;
        if (rows == 0 && glyphs[code].width > 0 && code != ' ') start->fail("glyph has no rows");
    };
    for (const Line& line : lines) {
        if (line.words[0] == "glyph") {
            finish();
            const std::string& name = line.at(1, "glyph character");
            // Words are split at blanks and a lone "#" starts a comment, so these two characters
            // need names.
            if (name == "space")
                code = ' ';
            else if (name == "hash")
                code = '#';
            else if (name.size() == 1 && name[0] > 32 && name[0] < 127)
                code = name[0];
            else
                line.fail("glyph names one character (or \"space\", \"hash\")");
            if (seen[code])
                line.fail("glyph '" + std::string(1, static_cast<char>(code)) + "' drawn twice");
            seen[code] = true;
            glyphs[code] = Glyph{};
            // -1 means that no width is known yet; the first row then supplies it.
            glyphs[code].width = -1;
            if (line.words.size() > 2) {
                int w = line.integer(2, "glyph width");
                if (w < 0 || w > 7) line.fail("glyph width must be 0 to 7");
                glyphs[code].width = w;
            }
            if (line.words.size() > 3) line.fail("unexpected words after the glyph width");
            rows = 0;
            start = &line;
            continue;
        }
        if (code < 0) line.fail("glyph row before the first \"glyph\" line");
        if (line.words.size() != 1) line.fail("a glyph row is one word of '.' and 'X'");
        const std::string& row = line.words[0];
        Glyph& g = glyphs[code];
        // For a glyph without a declared width, a first row "X.X" sets 3, and a later row of 4
        // cells is an error.
        if (g.width < 0) g.width = static_cast<int>(row.size());
        if (static_cast<int>(row.size()) != g.width)
            line.fail("row is " + std::to_string(row.size()) + " cells wide, the glyph " +
                      std::to_string(g.width));
        // Has to come before the cells are stored, because a width taken from a row has not been
        // limited to the 7 columns of the array.
        if (g.width > 7) line.fail("glyph rows hold at most 7 cells");
        // With two rows kept free at the top, the ninth drawn row lands on row 10, the last one; a
        // tenth would fall outside the array.
        if (kTopRow + rows >= 11)
            line.fail("a glyph has at most " + std::to_string(11 - kTopRow) + " rows");
        for (int k = 0; k < g.width; ++k) {
            if (row[k] != '.' && row[k] != 'X') line.fail("glyph cells are '.' or 'X'");
            g.cell[kTopRow + rows][k] = row[k] == 'X';
        }
        ++rows;
    }
    // No further "glyph" line follows the last glyph, so it is closed here.
    finish();
    for (int c = 0; c < 127; ++c) {
        if (glyphs[c].width < 0) glyphs[c].width = 0;
        if (c >= 32 && !seen[c])
            throw SourceError(path, lines.empty() ? 0 : lines.back().number,
                              std::string("no glyph for '") + static_cast<char>(c) + "'");
    }
}

// Codes are not written: a reader finds a glyph by its position, so all 127 are put out, undrawn
// ones included. Columns to the right of a glyph's width come out as '0'.
void CellFont::write(const std::string& path) const {
    make_dirs(path);
    std::ofstream out(path, std::ios::binary);
    out << "# Quendrik cell font: for each character code 0 to 126 a width line and 11 rows\n";
    for (int c = 0; c < 127; ++c) {
        out << glyphs[c].width << "\n";
        for (int r = 0; r < 11; ++r) {
            for (int k = 0; k < 7; ++k) out << (k ? " " : "") << (glyphs[c].cell[r][k] ? 'X' : '0');
            out << "\n";
        }
    }
    // The failed state of a stream stays set, so this one test also catches a file that could not
    // be opened.
    if (!out) throw std::runtime_error(path + ": cannot write");
}

// The gap of 2 pixels is not scaled and follows the last character too. Widths 3 and 5 at scale 2
// give (6 + 2) + (10 + 2) = 20.
int CellFont::text_width(const std::string& s, int scale) const {
    int w = 0;
    for (unsigned char ch : s) w += (ch < 127 ? glyphs[ch].width : 0) * scale + 2;
    return w;
}

// (x, y) is the top-left corner of the first cell. Empty cells leave the canvas as it was, and
// Canvas::set drops pixels outside it, so text may hang over an edge.
void CellFont::draw(Canvas& c, const std::string& s, int x, int y, int col, int scale) const {
    for (unsigned char ch : s) {
        if (ch >= 127) continue;
        const Glyph& g = glyphs[ch];
        for (int r = 0; r < 11; ++r)
            for (int k = 0; k < g.width; ++k)
                if (g.cell[r][k])
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            c.set(x + k * scale + dx, y + r * scale + dy, col);
        x += g.width * scale + 2;
    }
}

// Kept here so that fonts.h needs no FreeType headers. Owns both handles.
struct TrueType::Impl {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
};

// A constructor that throws gets no destructor call, so each failure releases what was acquired up
// to that point.
TrueType::TrueType(const std::string& font_path) : impl_(new Impl) {
    if (FT_Init_FreeType(&impl_->lib)) {
        delete impl_;
        throw std::runtime_error("FreeType does not start");
    }
    if (FT_New_Face(impl_->lib, font_path.c_str(), 0, &impl_->face)) {
        FT_Done_FreeType(impl_->lib);
        delete impl_;
        throw std::runtime_error(font_path +
                                 ": cannot load the font (is fonts-dejavu-core installed?)");
    }
}

TrueType::~TrueType() {
    // The face belongs to the library, so it goes first.
    FT_Done_Face(impl_->face);
    FT_Done_FreeType(impl_->lib);
    delete impl_;
}

// FreeType keeps these metrics in 64ths of a pixel: 1216 >> 6 is 19. Although const, this changes
// the size set on the shared face.
int TrueType::ascender(int px) const {
    FT_Set_Pixel_Sizes(impl_->face, 0, px);
    return static_cast<int>(impl_->face->size->metrics.ascender >> 6);
}

// FreeType counts downwards as negative; the result is positive. Shifting before negating rounds
// away from the baseline: -300 >> 6 is -5, giving 5.
int TrueType::descender(int px) const {
    FT_Set_Pixel_Sizes(impl_->face, 0, px);
    return static_cast<int>(-(impl_->face->size->metrics.descender >> 6));
}

// The bitmap is copied out because the next load reuses the face's glyph slot. The advance is
// rounded to whole pixels: 672 gives (672 + 32) >> 6 = 11.
Coverage TrueType::glyph(char ch, int px, int* left, int* top, int* advance) const {
    FT_Set_Pixel_Sizes(impl_->face, 0, px);
    if (FT_Load_Char(impl_->face, static_cast<unsigned char>(ch),
                     FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL))
        throw std::runtime_error(std::string("cannot render '") + ch + "'");
    FT_GlyphSlot g = impl_->face->glyph;
    Coverage cov;
    cov.w = static_cast<int>(g->bitmap.width);
    cov.h = static_cast<int>(g->bitmap.rows);
    cov.a.resize(static_cast<size_t>(cov.w) * cov.h);
    // Source rows lie pitch bytes apart, which can be more than the width; the copy is packed.
    for (int y = 0; y < cov.h; ++y)
        for (int x = 0; x < cov.w; ++x)
            cov.a[y * cov.w + x] = g->bitmap.buffer[y * g->bitmap.pitch + x];
    *left = g->bitmap_left;
    *top = g->bitmap_top;
    *advance = static_cast<int>((g->advance.x + 32) >> 6);
    return cov;
}

// Loads all glyphs first to learn the width, then composes them. Advances 10 and 12 give 2 + 22 +
// 2 = 26 columns. Empty text gives a blank picture 4 wide.
Coverage TrueType::render(const std::string& text, int px, int* ascent) const {
    int asc = ascender(px), desc = descender(px);
    struct G {
        Coverage c;
        int left, top, adv;
    };
    std::vector<G> gs;
    int width = 2;
    for (char ch : text) {
        G g;
        g.c = glyph(ch, px, &g.left, &g.top, &g.adv);
        width += g.adv;
        gs.push_back(std::move(g));
    }
    Coverage out;
    out.w = width + 2;
    out.h = asc + desc + 2;
    out.a.assign(static_cast<size_t>(out.w) * out.h, 0);
    int pen = 1;
    for (const G& g : gs) {
        for (int y = 0; y < g.c.h; ++y)
            for (int x = 0; x < g.c.w; ++x) {
                // g.top counts up from the baseline to the bitmap's first row: with asc 19 and top
                // 15 that row lands on 1 + 19 - 15 = 5.
                int ox = pen + g.left + x, oy = 1 + asc - g.top + y;
                if (ox < 0 || oy < 0 || ox >= out.w || oy >= out.h) continue;
                unsigned char& d = out.a[oy * out.w + ox];
                // Where neighbours overlap the stronger coverage wins; a sum could overflow the
                // byte.
                d = std::max(d, g.c.a[y * g.c.w + x]);
            }
        pen += g.adv;
    }
    if (ascent) *ascent = 1 + asc;
    return out;
}

void write_strip_font(const std::string& path, const StripStyle& st) {
    TrueType tt(st.font);
    const int marker = 4;
    const int h = st.height;
    int asc = tt.ascender(st.px);
    // The baseline moves up when descenders would not fit: height 25, asc 19 and descender 5 give
    // min(19, 20) = 19.
    int baseline = std::min(h - 1 - tt.descender(st.px), 1 + asc);
    struct G {
        Coverage c;
        int left, top, adv;
    };
    std::vector<G> gs;
    int width = marker;
    for (int ch = 33; ch <= 126; ++ch) {
        G g;
        g.c = tt.glyph(static_cast<char>(ch), st.px, &g.left, &g.top, &g.adv);
        // Keep the picture inside its body plus half of each marker run.
        g.adv = std::max(g.adv, 2);
        // (one pixel each side, so that the outline stays in its half of a run).
        if (g.left < -1) g.left = -1;
        // A bitmap may reach one pixel past its advance. With left 0, width 12 and advance 10, the
        // advance grows to 11.
        if (g.left + g.c.w > g.adv + 1) g.adv = g.left + g.c.w - 1;
        width += g.adv + marker;
        gs.push_back(std::move(g));
    }
    // Coverage of the whole strip, then colour it.
    Coverage cov;
    cov.w = width;
    cov.h = h;
    cov.a.assign(static_cast<size_t>(width) * h, 0);
    // Half-open column ranges, one before each glyph and one after the last.
    std::vector<std::pair<int, int>> runs;
    int pos = 0;
    runs.push_back({pos, pos + marker});
    pos += marker;
    // Takes a capital as 0.73 of the size: at 20 pixels that is 14.6, rounded to 15 rows above the
    // baseline.
    int cap_top = baseline - static_cast<int>(std::round(st.px * 0.73));
    for (const G& g : gs) {
        for (int y = 0; y < g.c.h; ++y)
            for (int x = 0; x < g.c.w; ++x) {
                int ox = pos + g.left + x, oy = baseline - g.top + y;
                // Row 0 belongs to the markers, and the last row is kept empty as well.
                if (oy < 1 || oy >= h - 1 || ox < 0 || ox >= width) continue;
                cov.a[oy * width + ox] = std::max(cov.a[oy * width + ox], g.c.a[y * g.c.w + x]);
            }
        pos += g.adv;
        runs.push_back({pos, pos + marker});
        pos += marker;
    }
    qw::RgbImage img;
    img.width = width;
    img.height = h;
    img.channels = 3;
    img.data.assign(static_cast<size_t>(width) * h * 3, 0);
    auto put = [&](int x, int y, int r, int g, int b) {
        unsigned char* p = &img.data[(static_cast<size_t>(y) * width + x) * 3];
        p[0] = static_cast<unsigned char>(r);
        p[1] = static_cast<unsigned char>(g);
        p[2] = static_cast<unsigned char>(b);
    };
    for (int y = 1; y < h - 1; ++y)
        for (int x = 0; x < width; ++x) {
            int a = cov.at(x, y);
            // 0 at the top of a capital and above, 1 at the baseline and below. The lower bound of
            // 1.0 prevents a division by zero.
            double t =
                std::clamp((y - cap_top) / std::max(1.0, double(baseline - cap_top)), 0.0, 1.0);
            int fr = static_cast<int>(st.top.r + (st.bottom.r - st.top.r) * t);
            int fg = static_cast<int>(st.top.g + (st.bottom.g - st.top.g) * t);
            int fb = static_cast<int>(st.top.b + (st.bottom.b - st.top.b) * t);
            // Body pixels blend from the edge colour to the fill: coverage 100 is half way, 200
            // and more is pure fill.
            if (a >= 96) {
                double k = std::min(1.0, a / 200.0);
                put(x, y, static_cast<int>(st.edge.r + (fr - st.edge.r) * k),
                    static_cast<int>(st.edge.g + (fg - st.edge.g) * k),
                    static_cast<int>(st.edge.b + (fb - st.edge.b) * k));
            } else {
                bool near = false;
                // A weaker pixel joins the outline when a body pixel touches it by a side, not
                // just a corner. Coverage::at returns 0 outside the buffer, so borders need no
                // test.
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if ((dx == 0 || dy == 0) && cov.at(x + dx, y + dy) >= 96) near = true;
                if (near || a >= 40) put(x, y, st.edge.r, st.edge.g, st.edge.b);
            }
        }
    for (auto [a, b] : runs)
        for (int x = a; x < b; ++x) put(x, 0, 255, 0, 255);
    std::string err;
    make_dirs(path);
    if (!qw::write_png(path, img, &err)) throw std::runtime_error(err);
}

}  // namespace gfx
