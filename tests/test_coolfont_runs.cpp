// The fixed-cell writer draws each glyph from runs of pixels made once per
// scale and rounding. These tests hold it to the straightforward rule, a
// pixel at a time, written out again here: the same pixels for every glyph of
// the game's font and of fonts of random cells, at every scale the game uses
// and more, with and without rounding, whole and cut at the surface's edges;
// and never a stale glyph after the font has changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "coolfont.h"
#include "surface16.h"
#include "testutil.h"

namespace {

// Surfaces here start dark grey (0x0841), not black.
SurfacePtr make_surface(int w, int h) { return new_surface16(w, h, 0x0841); }

// ---- the straightforward writer: every pixel of every block and wedge set
// on its own, pixels outside the surface skipped.
void set_pixel(SDL_Surface* s, int px, int py, Uint16 c) {
    if (px < 0 || py < 0 || px >= s->w || py >= s->h) return;
    std::memcpy(static_cast<Uint8*>(s->pixels) + py * s->pitch + px * 2, &c, 2);
}

void span(SDL_Surface* s, int x0, int x1, int py, Uint16 c) {
    for (int px = x0; px <= x1; ++px) set_pixel(s, px, py, c);
}

void wedges(SDL_Surface* p, Uint16 c, const Uint8* above, int k, int w, int x0, int y0, int s) {
    const bool up_right = k + 1 < w && above[k + 1];
    const bool up_left = k - 1 >= 0 && above[k - 1];
    const int half = s / 2;
    if (up_right && k == 0) {
        for (int j = 0; j <= s - 2; ++j) span(p, x0 + j + 1, x0 + s - 1, y0 - j, c);
        for (int j = 0; j <= half - 1; ++j) span(p, x0 + s, x0 + s + half - 1 - j, y0 + j, c);
    } else if (up_left && k == w - 1) {
        for (int j = 0; j <= s - 2; ++j) span(p, x0, x0 + s - 2 - j, y0 - j, c);
        for (int j = 0; j <= half - 1; ++j) span(p, x0 - s + half + j, x0 - 1, y0 + j, c);
    } else {
        if (up_right && k != 0) {
            for (int j = 0; j <= s - 2; ++j) span(p, x0 + j + 1, x0 + s - 1, y0 - j, c);
            for (int j = 0; j <= s - 2; ++j) span(p, x0 + s, x0 + 2 * s - 2 - j, y0 + j, c);
        }
        if (up_left && k != 0) {
            for (int j = 0; j <= s - 2; ++j) span(p, x0, x0 + s - 2 - j, y0 - j, c);
            for (int j = 0; j <= s - 2; ++j) span(p, x0 - s + j + 1, x0 - 1, y0 + j, c);
        }
    }
}

void reference_write(SDL_Surface* surface, const Font_Set& font, const char* string, Uint16 x,
                     Uint16 y, Uint16 color, Uint8 size, Uint8 round) {
    const int s = size;
    const size_t length = std::strlen(string);
    for (size_t i = 0; i < length; ++i) {
        const int code = static_cast<unsigned char>(string[i]);
        if (code >= 127) continue;
        const Graphic_Letter& letter = font.letters[code];
        const int w = letter.width;
        Uint8 lastrow[7] = {0}, currentrow[7] = {0};
        for (int r = 0; r < 11; ++r) {
            const Uint8* cells = letter.data + font.y_table[r];
            for (int k = 0; k < w; ++k) {
                if (cells[k] != 'X') {
                    currentrow[k] = 0;
                    continue;
                }
                const int x0 = x + s * k, y0 = y + s * r;
                for (int py = y0; py < y0 + s; ++py) span(surface, x0, x0 + s - 1, py, color);
                if (round) {
                    wedges(surface, color, lastrow, k, w, x0, y0, s);
                    currentrow[k] = 1;
                }
            }
            std::memcpy(lastrow, currentrow, static_cast<size_t>(w));
        }
        x = static_cast<Uint16>(x + s * w + 2);
    }
}
// ----

// The first pixel where the two surfaces differ, or "" when none does.
std::string first_difference(SDL_Surface* a, SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            Uint16 pa, pb;
            std::memcpy(&pa, static_cast<Uint8*>(a->pixels) + y * a->pitch + x * 2, 2);
            std::memcpy(&pb, static_cast<Uint8*>(b->pixels) + y * b->pitch + x * 2, 2);
            if (pa != pb) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "(%d, %d): %04x, expected %04x", x, y, pa, pb);
                return buf;
            }
        }
    return "";
}

// A font of random cells and widths: every pattern of diagonal neighbours
// turns up somewhere.
std::unique_ptr<Font_Set> random_font(unsigned seed) {
    std::mt19937 gen(seed);
    auto f = std::make_unique<Font_Set>();
    f->max_height = 11;
    f->max_width = 7;
    for (int r = 0; r < 11; ++r) f->y_table[r] = static_cast<Uint8>(7 * r);
    for (Graphic_Letter& g : f->letters) {
        g.width = static_cast<Uint8>(gen() % 8);
        for (Uint8& c : g.data) c = (gen() % 5 < 2) ? '0' : (gen() % 7 ? 'X' : '/');
    }
    return f;
}

std::unique_ptr<Font_Set> copy_font(const Font_Set& f) { return std::make_unique<Font_Set>(f); }

// Every code in strings of a few glyphs each, as the game writes them.
std::vector<std::string> all_codes() {
    std::vector<std::string> texts;
    std::string t;
    for (int code = 1; code < 127; ++code) {
        t += static_cast<char>(code);
        if (t.size() == 9) texts.push_back(t), t.clear();
    }
    texts.push_back(t + "\x7f\xc3\xa9");  // codes past the font are skipped
    return texts;
}

class CoolfontRunsTest : public ::testing::Test {
  protected:
    ScratchDir dir;  // no font file here: the font under test is set directly
    Coolfont font;

    // Draws every text with both writers at each place, each scale and
    // rounding, and compares the surfaces.
    void expect_same_as_reference(const Font_Set& f, const std::vector<int>& sizes) {
        font.fontdata = copy_font(f);
        struct Place {
            int x, y;
        };
        const int w = 150, h = 90;
        // Whole, cut at the right, cut at the bottom, from the corner, past the
        // edge altogether, and where the pen's 16-bit position wraps.
        const Place places[] = {{3, 4},    {120, 30}, {10, 75},   {0, 0},
                                {149, 89}, {200, 10}, {65530, 20}};
        for (int size : sizes)
            for (int round : {0, 1})
                for (const Place& p : places)
                    for (const std::string& text : all_codes()) {
                        SurfacePtr got = make_surface(w, h), want = make_surface(w, h);
                        font.put_string2(got.get(), text.c_str(), static_cast<Uint16>(p.x),
                                         static_cast<Uint16>(p.y), 0xF81F, static_cast<Uint8>(size),
                                         static_cast<Uint8>(round));
                        reference_write(want.get(), f, text.c_str(), static_cast<Uint16>(p.x),
                                        static_cast<Uint16>(p.y), 0xF81F, static_cast<Uint8>(size),
                                        static_cast<Uint8>(round));
                        const std::string diff = first_difference(got.get(), want.get());
                        ASSERT_EQ(diff, "") << "size " << size << " round " << round << " at "
                                            << p.x << "," << p.y << " text \"" << text << "\"";
                    }
    }
};

TEST_F(CoolfontRunsTest, RandomFontsDrawExactlyAsPixelByPixel) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        expect_same_as_reference(*random_font(seed), {1, 2, 3, 4, 6, 9});
    }
}

TEST_F(CoolfontRunsTest, TheGamesFontDrawsExactlyAsPixelByPixel) {
    FILE* f = std::fopen((std::string(GAME_DIR) + "/font/fontdata").c_str(), "rb");
    if (!f) GTEST_SKIP() << "no built font in " << GAME_DIR;
    std::unique_ptr<Font_Set> game_font = Coolfont::load_font(f);
    ASSERT_NE(game_font, nullptr);
    expect_same_as_reference(*game_font, {1, 2, 6});
}

TEST_F(CoolfontRunsTest, AChangedOrReplacedFontIsNeverDrawnStale) {
    std::unique_ptr<Font_Set> a = random_font(7);
    font.fontdata = copy_font(*a);
    SurfacePtr got = make_surface(100, 40), want = make_surface(100, 40);
    font.put_string2(got.get(), "ABCabc", 2, 2, 0xFFFF, 2, 1);

    // The same glyphs changed in place, then a whole other font.
    for (Graphic_Letter& g : font.fontdata->letters) {
        g.width = static_cast<Uint8>(7 - g.width % 8);
        for (Uint8& c : g.data) c = (c == 'X') ? '0' : 'X';
    }
    std::unique_ptr<Font_Set> changed = copy_font(*font.fontdata);
    std::unique_ptr<Font_Set> other = random_font(8);
    for (const Font_Set* f : {changed.get(), other.get()}) {
        font.fontdata = copy_font(*f);
        SDL_FillRect(got.get(), nullptr, 0);
        SDL_FillRect(want.get(), nullptr, 0);
        font.put_string2(got.get(), "ABCabc", 2, 2, 0xFFFF, 2, 1);
        reference_write(want.get(), *f, "ABCabc", 2, 2, 0xFFFF, 2, 1);
        EXPECT_EQ(first_difference(got.get(), want.get()), "");
    }
}

}  // namespace
