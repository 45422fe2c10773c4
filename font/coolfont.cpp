#include "coolfont.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "file_read.h"

namespace {

const char* const font_file_name = "font/fontdata";

// A line is read in pieces of at most 80 bytes, the line break included, and
// only its first 13 characters are looked at.
const int line_piece = 80;
const int line_look = 13;

const int glyph_count = 127;
const int glyph_rows = 11;
const int glyph_cols = 7;

bool is_cell(char c) { return c == '0' || c == 'X' || c == '/'; }

// Holds the surface locked while pixels are written straight into it, when
// SDL says the surface needs it.
class PixelLock {
  public:
    explicit PixelLock(SDL_Surface* s) : surface_(s) {
        if (SDL_MUSTLOCK(surface_)) locked_ = SDL_LockSurface(surface_) == 0;
        ok_ = !SDL_MUSTLOCK(surface_) || locked_;
    }
    ~PixelLock() {
        if (locked_) SDL_UnlockSurface(surface_);
    }
    PixelLock(const PixelLock&) = delete;
    PixelLock& operator=(const PixelLock&) = delete;
    bool ok() const { return ok_; }

  private:
    SDL_Surface* surface_;
    bool locked_ = false;
    bool ok_ = false;
};

// The pixels of one glyph as horizontal runs, relative to the top-left
// corner of its first cell: row dy, columns dx0 to dx1 (both included).
struct GlyphRun {
    int dy, dx0, dx1;
};

// Collects the runs of a glyph as the drawing rule produces them.
class RunCollector {
  public:
    explicit RunCollector(std::vector<GlyphRun>* out) : out_(out) {}
    // Columns from x0 to x1 (both included) of row py; an empty range draws nothing.
    void span(int x0, int x1, int py) const {
        if (x0 <= x1) out_->push_back({py, x0, x1});
    }

  private:
    std::vector<GlyphRun>* out_;
};

// The rounding wedges for the lit cell at column k of a glyph w cells wide,
// whose block has its top-left pixel at (x0, y0); above tells which cells of
// the row above are lit. A diagonal pair of blocks becomes one slanted band.
void round_cell(const RunCollector& plot, const Uint8* above, int k, int w, int x0, int y0, int s) {
    const bool up_right = k + 1 < w && above[k + 1];
    const bool up_left = k - 1 >= 0 && above[k - 1];
    const int half = s / 2;
    if (up_right && k == 0) {
        for (int j = 0; j <= s - 2; ++j) plot.span(x0 + j + 1, x0 + s - 1, y0 - j);
        for (int j = 0; j <= half - 1; ++j) plot.span(x0 + s, x0 + s + half - 1 - j, y0 + j);
    } else if (up_left && k == w - 1) {
        for (int j = 0; j <= s - 2; ++j) plot.span(x0, x0 + s - 2 - j, y0 - j);
        for (int j = 0; j <= half - 1; ++j) plot.span(x0 - s + half + j, x0 - 1, y0 + j);
    } else {
        if (up_right && k != 0) {
            for (int j = 0; j <= s - 2; ++j) plot.span(x0 + j + 1, x0 + s - 1, y0 - j);
            for (int j = 0; j <= s - 2; ++j) plot.span(x0 + s, x0 + 2 * s - 2 - j, y0 + j);
        }
        if (up_left && k != 0) {
            for (int j = 0; j <= s - 2; ++j) plot.span(x0, x0 + s - 2 - j, y0 - j);
            for (int j = 0; j <= s - 2; ++j) plot.span(x0 - s + j + 1, x0 - 1, y0 + j);
        }
    }
}

// Every lit cell of the glyph is an s by s block at (s * column, s * row);
// with rounding, a lit cell diagonally below a lit cell gets its wedges.
// The runs come out sorted by row and column, overlaps and neighbours merged.
std::vector<GlyphRun> glyph_runs(const Graphic_Letter& letter, const Uint8* y_table, int s,
                                 bool round) {
    std::vector<GlyphRun> runs;
    const RunCollector plot(&runs);
    const int w = letter.width;
    Uint8 lastrow[glyph_cols] = {0};
    Uint8 currentrow[glyph_cols] = {0};
    for (int r = 0; r < glyph_rows; ++r) {
        const Uint8* cells = letter.data + y_table[r];
        for (int k = 0; k < w; ++k) {
            if (cells[k] != 'X') {
                currentrow[k] = 0;
                continue;
            }
            const int x0 = s * k;
            const int y0 = s * r;
            for (int py = y0; py < y0 + s; ++py) plot.span(x0, x0 + s - 1, py);
            if (round) {
                round_cell(plot, lastrow, k, w, x0, y0, s);
                currentrow[k] = 1;
            }
        }
        memcpy(lastrow, currentrow, static_cast<size_t>(w));
    }
    std::sort(runs.begin(), runs.end(), [](const GlyphRun& a, const GlyphRun& b) {
        return a.dy != b.dy ? a.dy < b.dy : a.dx0 < b.dx0;
    });
    std::vector<GlyphRun> merged;
    for (const GlyphRun& run : runs) {
        if (!merged.empty() && merged.back().dy == run.dy && run.dx0 <= merged.back().dx1 + 1) {
            merged.back().dx1 = std::max(merged.back().dx1, run.dx1);
        } else {
            merged.push_back(run);
        }
    }
    return merged;
}

bool same_glyph(const Graphic_Letter& a, const Graphic_Letter& b) {
    return a.width == b.width && memcmp(a.data, b.data, sizeof a.data) == 0;
}

// The glyph of a character, or null for codes the font has no glyph for
// (127 and above).
const Graphic_Letter* glyph_of(const Font_Set* font, char ch) {
    const int code = static_cast<unsigned char>(ch);
    if (code >= glyph_count) return nullptr;
    return &font->letters[code];
}

}  // namespace

// The runs of every glyph drawn so far, by scale and rounding. An entry
// keeps the glyph it was made from and is made again when the font's glyph
// differs, so a font replaced or changed in place is never drawn stale.
struct Coolfont::GlyphCache {
    struct Entry {
        bool made = false;
        Graphic_Letter from{};
        std::vector<GlyphRun> runs;
    };
    std::map<int, std::vector<Entry>> styles;  // key: 2 * size + round

    const std::vector<GlyphRun>& runs(const Font_Set& font, int code, int size, bool round) {
        std::vector<Entry>& style = styles[2 * size + (round ? 1 : 0)];
        if (style.empty()) style.resize(glyph_count);
        Entry& e = style[code];
        const Graphic_Letter& letter = font.letters[code];
        if (!e.made || !same_glyph(e.from, letter)) {
            e.runs = glyph_runs(letter, font.y_table, size, round);
            e.from = letter;
            e.made = true;
        }
        return e.runs;
    }
};

Coolfont::Coolfont() { init_font(); }

Coolfont::Coolfont(const Coolfont&) { init_font(); }

Coolfont& Coolfont::operator=(const Coolfont&) { return *this; }

Coolfont::~Coolfont() = default;

int Coolfont::init_font() {
    int fd = -1;
    std::string why;
    const FileRead r = open_regular_file(font_file_name, FileKind::font_data, &fd, &why);
    FILE* f = fd >= 0 ? fdopen(fd, "rb") : nullptr;
    if (!f) {
        if (r == FileRead::refused)
            fprintf(stderr, "%s: %s\n", font_file_name, why.c_str());
        else
            fprintf(stderr, "Can't open fontdata file!\n");
        if (fd >= 0) close(fd);
        fontdata.reset();
        return 0;
    }
    // A malformed file has already been reported by the loader.
    fontdata = load_font(f, font_file_name);
    return fontdata ? 1 : 0;
}

std::unique_ptr<Font_Set> Coolfont::load_font(FILE* fontfile, const char* filename) {
    if (!fontfile) return nullptr;
    auto font = std::make_unique<Font_Set>();
    font->max_width = glyph_cols;
    font->max_height = glyph_rows;

    char line[line_piece + 1];
    int code = 0;
    int row = 0;
    bool want_width = true;
    int line_number = 0;
    bool line_done = true;  // the previous piece ended its line
    const char* fault = nullptr;
    bool at_end = false;
    while (code < glyph_count) {
        if (!fgets(line, sizeof line, fontfile)) {
            at_end = true;
            break;
        }
        if (line_done) ++line_number;
        size_t len = strlen(line);
        line_done = len > 0 && line[len - 1] == '\n';
        if (len > static_cast<size_t>(line_look)) line[line_look] = '\0';
        if (line[0] == '#') continue;
        Graphic_Letter& letter = font->letters[code];
        if (want_width) {
            int width = (line[0] >= '0' && line[0] <= '9') ? line[0] - '0' : 0;
            if (width > glyph_cols) {
                fault = "a glyph is wider than 7 cells";
                break;
            }
            letter.width = static_cast<Uint8>(width);
            want_width = false;
            continue;
        }
        int cells = 0;
        for (const char* p = line; *p && cells < glyph_cols; ++p) {
            if (is_cell(*p)) letter.data[row * glyph_cols + cells++] = static_cast<Uint8>(*p);
        }
        if (cells < glyph_cols) {
            fault = "a glyph row has fewer than 7 cells";
            break;
        }
        if (++row == glyph_rows) {
            row = 0;
            ++code;
            want_width = true;
        }
    }
    fclose(fontfile);
    if (at_end) {
        fprintf(stderr,
                "%s: ends after line %d, before the glyph for code %d is complete; no "
                "fixed-cell font loaded\n",
                filename, line_number, code);
        return nullptr;
    }
    if (fault) {
        fprintf(stderr, "%s:%d: %s (glyph for code %d); no fixed-cell font loaded\n", filename,
                line_number, fault, code);
        return nullptr;
    }
    for (int r = 0; r < glyph_rows; ++r) font->y_table[r] = static_cast<Uint8>(glyph_cols * r);
    return font;
}

void Coolfont::put_string2(SDL_Surface* surface, const char* string, Uint16 x, Uint16 y,
                           Uint16 color, Uint8 size, Uint8 round) {
    const Font_Set* font = fontdata.get();
    if (!font || !surface || !string) return;
    // Raw 16-bit pixel values: any other depth would be written past its rows.
    if (!surface->format || surface->format->BytesPerPixel != 2) return;
    PixelLock lock(surface);
    if (!lock.ok()) return;
    if (!glyph_cache) glyph_cache = std::make_unique<GlyphCache>();
    Uint8* const pixels = static_cast<Uint8*>(surface->pixels);
    const int pitch = surface->pitch, sw = surface->w, sh = surface->h;
    const int s = size;
    const Uint16 length = static_cast<Uint16>(strlen(string));
    for (Uint16 i = 0; i < length; ++i) {
        const int code = static_cast<unsigned char>(string[i]);
        if (code >= glyph_count) continue;
        // Pixels outside the surface are skipped: each run is cut to it.
        for (const GlyphRun& run : glyph_cache->runs(*font, code, s, round != 0)) {
            const int py = y + run.dy;
            if (py < 0 || py >= sh) continue;
            const int x0 = std::max(0, x + run.dx0);
            const int x1 = std::min(sw - 1, x + run.dx1);
            if (x0 > x1) continue;
            Uint16* row = reinterpret_cast<Uint16*>(pixels + py * pitch);
            std::fill(row + x0, row + x1 + 1, color);
        }
        x = static_cast<Uint16>(x + s * font->letters[code].width + 2);
    }
}

void Coolfont::put_string(SDL_Surface* surface, const char* string, Uint16 x, Uint16 y,
                          Uint16 color) {
    printf("coolfont:putstring - %s\n", string ? string : "");
    if (!fontdata) return;
    put_string2(surface, string, x, y, color, 1, 0);
    printf("coolfont:putstring - ready to return...\n");
}

Uint32 Coolfont::get_text_width(const char* string, Uint8 size) {
    const Font_Set* font = fontdata.get();
    if (!font || !string) return 0;
    Uint16 total = 0;
    for (const char* p = string; *p; ++p) {
        const Graphic_Letter* letter = glyph_of(font, *p);
        if (!letter) continue;
        total = static_cast<Uint16>(total + size * letter->width + 2);
    }
    return total;
}
