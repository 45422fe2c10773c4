// The display: blits, black rectangles, text routing, sharing between
// copies and the fatal start-up paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "display_choice.h"
#include "failure_of.h"
#include "frame.h"
#include "frame_digest.h"
#include "palette.h"
#include "screen.h"
#include "surface16.h"
#include "testutil.h"

namespace {

// A w by h image whose pixel (x, y) is 0x100 * (y + 1) + x + 1.
SurfacePtr numbered(int w, int h) {
    // The smallest value is 0x101, so no image pixel can be taken for a background cleared to 0.
    // Pixel (3, 2) of a 4 by 3 image is 0x304: the high byte gives the row and the low byte the
    // column, both counted from 1.
    SurfacePtr s = new_surface16(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            set16(s.get(), x, y, static_cast<Uint16>(0x100 * (y + 1) + x + 1));
    return s;
}
// The value numbered() puts at (x, y), for the tests to compare against; the two formulas must
// change together. number(2, 1) is 0x203.
Uint16 number(int x, int y) { return static_cast<Uint16>(0x100 * (y + 1) + x + 1); }

// A fixture font: every glyph 3 cells wide and empty, "A" a 2-wide diagonal.
std::string fixture_font() {
    // Each of the 127 glyphs is one width line and then 11 rows of 7 cells. The loop goes in code
    // order because nothing in the text names the glyph it describes.
    std::string text;
    for (int code = 0; code < 127; ++code) {
        if (code == 'A') {
            text += "2\nX 0 0 0 0 0 0\n0 X 0 0 0 0 0\n";
            // The two inked rows come first, so nine empty ones bring "A" to the same 11 rows as
            // the others.
            for (int r = 2; r < 11; ++r) text += "0 0 0 0 0 0 0\n";
        } else {
            text += "3\n";
            for (int r = 0; r < 11; ++r) text += "0 0 0 0 0 0 0\n";
        }
    }
    return text;
}

// A 24-bit strip-font image saved as BMP under the PNG name the display
// loads (the image loader goes by content). Markers are magenta; "!" is
// body_width wide and white, between runs 2 pixels wide; the bottom-left
// pixel (blue) is transparent.
void write_strip(const std::string& file, int body_width) {
    // The picture is the body with a 2-pixel marker run on each side: 9 wide for a body of 5, 13
    // for a body of 9. Of the 4 rows the top one carries the markers, which leaves three to draw.
    const int w = 2 + body_width + 2;
    const int h = 4;
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 255, 255));
    SDL_Rect left = {0, 0, 2, 1};
    // The cast is needed because braces do not accept a narrowing from int to the Sint16 of
    // SDL_Rect.
    SDL_Rect right = {static_cast<Sint16>(w - 2), 0, 2, 1};
    SDL_FillRect(s, &left, SDL_MapRGB(s->format, 255, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGB(s->format, 255, 0, 255));
    SDL_Rect corner = {0, static_cast<Sint16>(h - 1), 1, 1};
    SDL_FillRect(s, &corner, SDL_MapRGB(s->format, 0, 0, 255));
    SDL_SaveBMP(s, file.c_str());
    SDL_FreeSurface(s);
}

// Gives each test a scratch folder with all three font files in place before a Screen is
// constructed, since the constructor is what loads them. The two strip fonts have bodies of
// different widths, 5 and 9, so that a width alone tells which font was used.
class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        write_file("font/fontdata", fixture_font());
        SDL_Init(SDL_INIT_VIDEO);
        write_strip("font/24P_Arial_NeonYellow.png", 5);
        write_strip("font/24P_Copperplate_Blue.png", 9);
    }

    // Clears the window surface to a colour.
    static void fill(Screen& s, Uint16 colour) { SDL_FillRect(s.get_screen(), nullptr, colour); }

    // As a member it is constructed before SetUp() runs and destroyed after the test, so the
    // relative font/ names land in it and each test may remove or spoil its own copies.
    ScratchDir dir;
};

TEST(FittingScale, TheLargestWholeScaleThatFitsFromOneToEight) {
    // The smaller of the two whole quotients decides: 1920x1080 gives 1920 / 640 = 3 and 1080 /
    // 480 = 2, so 2; 2560x1440 gives 4 and 3, so 3. The result is then held between 1 and 8.
    const struct {
        int area_w, area_h, scale;
    } cases[] = {
        {1920, 1080, 2},                                  // 3 would be 1440 high
        {1280, 960, 2},                                   // exactly twice
        {1279, 960, 1},                                   // a pixel short of twice
        {1280, 959, 1},  {640, 480, 1},   {600, 400, 1},  // even 1 does not fit: 1 all the same
        {0, 0, 1},       {2560, 1440, 3}, {100000, 100000, 8},  // never more than 8
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitting_scale(window_width, window_height, c.area_w, c.area_h), c.scale)
            << c.area_w << "x" << c.area_h;
    EXPECT_EQ(fitting_scale(0, 480, 1920, 1080), 1);  // no picture: scale 1
}

// A Screen is usable in two stages: construction brings the fonts and the window title, but size,
// depth and surface stay zero or null until configure() has run.
TEST_F(ScreenTest, ConstructAndConfigure) {
    Screen s;
    EXPECT_EQ(s.get_width(), 0);
    EXPECT_EQ(s.get_height(), 0);
    EXPECT_EQ(s.get_depth(), 0);
    EXPECT_EQ(s.get_screen(), nullptr);
    EXPECT_NE(s.fontdata, nullptr);
    EXPECT_NE(s.get_yfont(), nullptr);
    EXPECT_NE(s.get_bfont(), nullptr);
    // SDL hands out a pointer to its own copy of the title, so it is not freed here.
    char* title = nullptr;
    SDL_WM_GetCaption(&title, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title, "Project Quendrik");

    EXPECT_EQ(s.configure(640, 480, 16), 1);
    EXPECT_EQ(s.get_width(), 640);
    EXPECT_EQ(s.get_height(), 480);
    EXPECT_EQ(s.get_depth(), 16);
    ASSERT_NE(s.get_screen(), nullptr);
    EXPECT_EQ(s.get_screen()->w, 640);
    EXPECT_EQ(s.get_screen()->h, 480);
    EXPECT_EQ(s.get_screen()->format->BitsPerPixel, 16);
}

TEST_F(ScreenTest, BlitPlacesTheWholeImageAtDestPosition) {
    Screen s;
    s.configure(640, 480, 16);
    fill(s, 0);
    SurfacePtr img = numbered(4, 3);
    EXPECT_EQ(s.blit(img.get(), makerect(10, 20, 1, 1)), 1);  // dest size does not matter
    SDL_Surface* win = s.get_screen();
    // The scan takes in a border one pixel wide around the 4 by 3 image, so an image drawn too
    // large or one pixel off fails as well. Inside, (10, 20) must be 0x101 and (13, 22) 0x304.
    for (int y = 19; y <= 23; ++y) {
        for (int x = 9; x <= 14; ++x) {
            bool in = x >= 10 && x < 14 && y >= 20 && y < 23;
            EXPECT_EQ(get16(win, x, y), in ? number(x - 10, y - 20) : 0) << x << "," << y;
        }
    }
}

TEST_F(ScreenTest, BlitsAreClippedToTheWindow) {
    Screen s;
    s.configure(640, 480, 16);
    fill(s, 0);
    SurfacePtr img = numbered(4, 3);
    SDL_Surface* win = s.get_screen();
    // Only the top-left 2 by 2 pixels of the image fit into this corner.
    s.blit(img.get(), makerect(638, 478, 0, 0));
    EXPECT_EQ(get16(win, 638, 478), number(0, 0));
    EXPECT_EQ(get16(win, 639, 479), number(1, 1));
    // A negative position must skip into the source, not move the image. Two columns and one row
    // are lost, so window pixel (0, 0) shows image pixel (2, 1) and a 2 by 2 piece is left; (2, 0)
    // and (0, 2) lie just outside it.
    s.blit(img.get(), makerect(-2, -1, 0, 0));
    EXPECT_EQ(get16(win, 0, 0), number(2, 1));
    EXPECT_EQ(get16(win, 1, 1), number(3, 2));
    EXPECT_EQ(get16(win, 2, 0), 0);
    EXPECT_EQ(get16(win, 0, 2), 0);
}

TEST_F(ScreenTest, PartBlitsTakeTheSourceRectangle) {
    Screen s;
    s.configure(640, 480, 16);
    SurfacePtr img = numbered(4, 4);
    SDL_Surface* win = s.get_screen();
    struct Case {
        const char* name;
        int (*blit)(Screen&, SDL_Surface*);
        int x, y;
    };
    // Lambdas without captures turn into plain function pointers, which is why the screen and the
    // image come in as arguments. x and y are where the 2 by 2 part must appear.
    const Case cases[] = {
        {"blit_part",
         [](Screen& sc, SDL_Surface* i) {
             // The destination's 100 by 100 must not matter: the source rectangle alone sets how
             // much is copied.
             return sc.blit_part(i, makerect(1, 1, 2, 2), makerect(5, 6, 100, 100));
         },
         5, 6},
        {"draw",
         [](Screen& sc, SDL_Surface* i) {
             return sc.draw(i, makerect(1, 1, 2, 2), makerect(5, 6, 100, 100));
         },
         5, 6},
        // The map goes to the top-left corner whatever the source position.
        {"blit_map",
         [](Screen& sc, SDL_Surface* i) { return sc.blit_map(i, makerect(1, 1, 2, 2)); }, 0, 0},
    };
    for (const Case& c : cases) {
        // Cleared for each case, or the pixels of the one before could pass for its result.
        fill(s, 0);
        EXPECT_EQ(c.blit(s, img.get()), 1) << c.name;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                // The part starts at (1, 1) in the image, hence the + 1 below: its first window
                // pixel must be number(1, 1), 0x202.
                bool in = x >= c.x && x < c.x + 2 && y >= c.y && y < c.y + 2;
                EXPECT_EQ(get16(win, x, y), in ? number(x - c.x + 1, y - c.y + 1) : 0)
                    << c.name << " " << x << "," << y;
            }
        }
    }
}

// The return value is 1 on failure just as on success, so a caller cannot tell them apart by it;
// the line on standard output is the only sign.
TEST_F(ScreenTest, FailedBlitsReportAndReturnOne) {
    Screen s;
    s.configure(640, 480, 16);
    SDL_Rect r = makerect(0, 0, 4, 4);
    struct Case {
        const char* message;
        int (*blit)(Screen&, SDL_Rect);
    };
    // A null source makes each call fail; the window itself is configured, so nothing else is
    // missing.
    const Case cases[] = {
        {"darn, Screen::draw ", [](Screen& sc, SDL_Rect q) { return sc.draw(nullptr, q, q); }},
        {"darn, Screen::blit ", [](Screen& sc, SDL_Rect q) { return sc.blit(nullptr, q); }},
        {"darn, Screen::blit_part ",
         [](Screen& sc, SDL_Rect q) { return sc.blit_part(nullptr, q, q); }},
        {"darn, Screen::blankblit ",
         [](Screen& sc, SDL_Rect q) { return sc.blankblit(nullptr, q); }},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.blit(s, r), 1);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.rfind(c.message, 0), 0u) << out;
        // The extra 1 stands for the newline: a line of prefix and newline alone, with no reason
        // between them, would fail.
        EXPECT_GT(out.size(), strlen(c.message) + 1) << "the library's reason follows: " << out;
        EXPECT_EQ(out.back(), '\n');
    }
}

TEST_F(ScreenTest, BlitMapNamesTheMissingSurface) {
    Screen unconfigured;
    SurfacePtr img = numbered(2, 2);
    // Both streams are captured because the report is split: the null surfaces are named on
    // standard error, destination first, and the failed blit goes to standard output.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(unconfigured.blit_map(nullptr, makerect(0, 0, 2, 2)), 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Screen::blit_map dest surface is null!!!\n"
              "Screen::blit_map source surface is null!!!\n");
    EXPECT_EQ(out.rfind("darn, Screen::blit_map ", 0), 0u) << out;

    // With a real image only the destination is null, so the line about the source must be gone.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    unconfigured.blit_map(img.get(), makerect(0, 0, 2, 2));
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Screen::blit_map dest surface is null!!!\n");
    EXPECT_EQ(out.rfind("darn, Screen::blit_map ", 0), 0u) << out;
}

TEST_F(ScreenTest, BlankblitBlackensAllOfDest) {
    Screen s;
    s.configure(640, 480, 16);
    // A white ground, so that pixels blackened by the call differ from pixels it never touched.
    fill(s, 0xFFFF);
    SurfacePtr img = numbered(2, 2);
    EXPECT_EQ(s.blankblit(img.get(), makerect(10, 10, 6, 3)), 1);
    SDL_Surface* win = s.get_screen();
    for (int y = 9; y <= 13; ++y) {
        for (int x = 9; x <= 16; ++x) {
            // The three layers are laid over one another in drawing order, each later test
            // overriding the one before: white window, black 6 by 3 destination, 2 by 2 image. So
            // (11, 11) is number(1, 1), (12, 11) is black and (16, 11) is still white.
            Uint16 want = 0xFFFF;
            if (x >= 10 && x < 16 && y >= 10 && y < 13) want = 0;
            if (x >= 10 && x < 12 && y >= 10 && y < 12) want = number(x - 10, y - 10);
            EXPECT_EQ(get16(win, x, y), want) << x << "," << y;
        }
    }
}

TEST_F(ScreenTest, BlankFillsBlackAndIsClipped) {
    Screen s;
    s.configure(640, 480, 16);
    fill(s, 0xFFFF);
    // The rectangle covers x from -3 to 1 and y from -3 to 0, so only (0, 0) and (1, 0) are in the
    // window.
    s.blank(makerect(-3, -3, 5, 4));
    SDL_Surface* win = s.get_screen();
    EXPECT_EQ(get16(win, 0, 0), 0);
    EXPECT_EQ(get16(win, 1, 0), 0);
    EXPECT_EQ(get16(win, 2, 0), 0xFFFF);
    EXPECT_EQ(get16(win, 0, 1), 0xFFFF);
    // Ten columns and ten rows are left inside the window; column 629 is the last one that must
    // stay white.
    s.blank(makerect(630, 470, 100, 100));
    EXPECT_EQ(get16(win, 639, 479), 0);
    EXPECT_EQ(get16(win, 629, 479), 0xFFFF);
}

TEST_F(ScreenTest, WriteRoundsOnlyAboveScale1) {
    Screen s;
    s.configure(640, 480, 16);
    SDL_Surface* win = s.get_screen();
    // Counts the yellow pixels in a rectangle, each comparison adding 0 or 1. The total catches
    // stray ink that checks of single pixels would miss.
    auto ink = [&](int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += get16(win, x, y) == palette::yellow;
        return n;
    };
    fill(s, 0);
    s.write("A", 10, 10, palette::yellow, 1);
    EXPECT_EQ(ink(0, 0, 40, 40), 2);
    EXPECT_EQ(get16(win, 10, 10), palette::yellow);
    EXPECT_EQ(get16(win, 11, 11), palette::yellow);
    fill(s, 0);
    // At scale 2 the diagonal's cells are 2 by 2 blocks at (10, 10) and (12, 12), 8 pixels that
    // touch only at a corner; the ninth rounds that corner.
    s.write("A", 10, 10, palette::yellow, 2);
    EXPECT_EQ(ink(0, 0, 40, 40), 9);                 // two blocks and one wedge pixel
    EXPECT_EQ(get16(win, 11, 12), palette::yellow);  // beside the lower block's top row
    fill(s, 0);
    s.write("A", 10, 10, 0x10000 | palette::green, 6);  // the colour is cut to 16 bits
    EXPECT_EQ(get16(win, 10, 10), palette::green);
    EXPECT_EQ(get16(win, 16, 15), palette::green);  // the upper wedge, above the lower block
    // Level with the upper block but too far up for the wedge, which fills only the part of the
    // corner near the lower block.
    EXPECT_EQ(get16(win, 16, 11), 0);
    // The widths fit two cells times the scale plus a gap of 2 pixels for each letter: 2 * (2 + 2)
    // = 8 at scale 1 and 2 * (12 + 2) = 28 at scale 6. The gap does not grow with the scale.
    EXPECT_EQ(s.textwidth("AA", 1), 8);
    EXPECT_EQ(s.textwidth("AA", 6), 28);
    EXPECT_EQ(s.textwidth("", 6), 0);
}

TEST_F(ScreenTest, StripTextGoesToItsFont) {
    Screen s;
    s.configure(640, 480, 16);
    // The widths are the body widths given in SetUp(), without the marker runs.
    EXPECT_EQ(s.textwidthsy("!"), 5);
    EXPECT_EQ(s.textwidthsb("!"), 9);
    // Three times 9: a space is as wide as "!" here.
    EXPECT_EQ(s.textwidthsb("! !"), 27);
    fill(s, 0);
    s.writesb("!", 100, 50);
    SDL_Surface* win = s.get_screen();
    // The picture runs from the middle of the left run (one pixel before the
    // pen) to the middle of the right one; the marker row and the
    // transparent corner colour never show.
    EXPECT_EQ(get16(win, 98, 50), 0);
    // The body covers columns 100 to 108, and one pixel of each run is drawn beside it, so the
    // white goes from 99 to 109. Downwards it goes from 50 to 52, the three rows under the
    // markers.
    EXPECT_EQ(get16(win, 99, 50), 0xFFFF);
    EXPECT_EQ(get16(win, 109, 50), 0xFFFF);
    EXPECT_EQ(get16(win, 110, 50), 0);
    EXPECT_EQ(get16(win, 100, 49), 0);
    EXPECT_EQ(get16(win, 100, 52), 0xFFFF);
    EXPECT_EQ(get16(win, 100, 53), 0);
    fill(s, 0);
    s.writesy("!", 100, 50);
    // With the body of 5 the last white column is 105, which shows that this call used the other
    // font.
    EXPECT_EQ(get16(win, 105, 50), 0xFFFF);
    EXPECT_EQ(get16(win, 106, 50), 0);
}

TEST_F(ScreenTest, MissingStripFontsDrawNothingAndMeasureZero) {
    // The files must go before the Screen is constructed, and the capture must start before it
    // too, since the constructor loads the fonts and reports the missing ones.
    remove("font/24P_Arial_NeonYellow.png");
    remove("font/24P_Copperplate_Blue.png");
    testing::internal::CaptureStderr();
    Screen s;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("font/24P_Arial_NeonYellow.png"), std::string::npos) << err;
    EXPECT_NE(err.find("font/24P_Copperplate_Blue.png"), std::string::npos) << err;
    EXPECT_EQ(s.get_yfont(), nullptr);
    EXPECT_EQ(s.get_bfont(), nullptr);
    s.configure(640, 480, 16);
    fill(s, 0);
    // The font pointers are null here, so these calls must cope with that themselves; callers do
    // not check first.
    s.writesy("!!!", 0, 0);
    s.writesb("!!!", 0, 0);
    EXPECT_EQ(s.textwidthsy("!!!"), 0);
    EXPECT_EQ(s.textwidthsb("!!!"), 0);
    SDL_Surface* win = s.get_screen();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x) EXPECT_EQ(get16(win, x, y), 0);
}

TEST_F(ScreenTest, AssignmentSharesSurfaceAndStripFonts) {
    Screen display;
    display.configure(640, 480, 16);
    Screen copy;
    // Kept from before the assignment, to show afterwards that this font set was neither replaced
    // nor shared.
    const Font_Set* own_font = copy.fontdata.get();
    copy = display;
    EXPECT_EQ(copy.get_screen(), display.get_screen());
    EXPECT_EQ(copy.get_width(), 640);
    EXPECT_EQ(copy.get_height(), 480);
    EXPECT_EQ(copy.get_depth(), 16);
    EXPECT_EQ(copy.get_yfont(), display.get_yfont());
    EXPECT_EQ(copy.get_bfont(), display.get_bfont());
    EXPECT_EQ(copy.fontdata.get(), own_font);  // the fixed-cell font is never shared
    // Text written through the copy shows on the program's window.
    fill(display, 0);
    copy.write("A", 3, 4, palette::yellow, 1);
    copy.writesb("!", 100, 50);
    EXPECT_EQ(get16(display.get_screen(), 3, 4), palette::yellow);
    EXPECT_EQ(get16(display.get_screen(), 100, 50), 0xFFFF);
}

TEST_F(ScreenTest, SelfAssignmentChangesNothing) {
    Screen display;
    display.configure(640, 480, 16);
    // Going through a reference makes this a self-assignment that compilers do not warn about.
    Screen& same = display;
    SDL_Surface* surface = display.get_screen();
    const SFont_Font* y = display.get_yfont();
    const Font_Set* f = display.fontdata.get();
    display = same;
    EXPECT_EQ(display.get_screen(), surface);
    EXPECT_EQ(display.get_yfont(), y);
    EXPECT_EQ(display.fontdata.get(), f);
    EXPECT_EQ(display.get_width(), 640);
    // Measuring uses the font itself, so this also shows that the assignment did not release it,
    // which equal pointers alone would not.
    EXPECT_EQ(display.textwidthsy("!"), 5);
}

TEST_F(ScreenTest, SharedFontsOutliveTheScreenTheyCameFrom) {
    // Declared outside the block so that it outlives both screens in it and ends up as the last
    // holder of their strip fonts.
    Screen holder;
    {
        Screen display;
        display.configure(640, 480, 16);
        holder = display;
        Screen copied(display);  // a copy shares them too
        EXPECT_EQ(copied.get_bfont(), display.get_bfont());
        EXPECT_EQ(copied.get_screen(), display.get_screen());
        EXPECT_EQ(copied.get_width(), 640);
    }
    // The window surface is SDL's and the fonts stay with their last holder.
    ASSERT_NE(holder.get_screen(), nullptr);
    EXPECT_EQ(holder.textwidthsb("!"), 9);
    fill(holder, 0);
    holder.writesb("!", 100, 50);
    EXPECT_EQ(get16(holder.get_screen(), 100, 50), 0xFFFF);
}

// The window shows the picture at a whole-number scale: each picture pixel
// an exact N by N block; fullscreen, at the largest scale that fits, centred
// on black. (On the dummy driver the desktop is 1024 by 768.)
TEST_F(ScreenTest, ThePictureIsShownAsExactBlocksAtEachScale) {
    Screen s;
    DisplayChoice c;
    c.scale = 1;
    s.configure(640, 480, 16, c);
    SDL_Surface* pic = s.get_screen();
    // Neighbouring pixels get different values, so a picture shifted or scaled wrongly shows up.
    // The pitch is in bytes, hence the division by 2 to step through 16-bit pixels.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            static_cast<Uint16*>(pic->pixels)[y * pic->pitch / 2 + x] =
                static_cast<Uint16>(x * 7 + y * 131);
    struct Case {
        int scale;
        bool fullscreen;
        int w, h, shown_at, ox, oy;
    };
    // In the last case scale 3 is asked for, but 1024x768 holds 640x480 only once, so it is shown
    // at 1 with borders of (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144. In a window the scale
    // asked for is kept, even at 1920x1440.
    const Case cases[] = {
        {1, false, 640, 480, 1, 0, 0},     {2, false, 1280, 960, 2, 0, 0},
        {3, false, 1920, 1440, 3, 0, 0},   {0, false, 640, 480, 1, 0, 0},  // the largest that fits
        {3, true, 1024, 768, 1, 192, 144},
    };
    for (const Case& k : cases) {
        c.scale = k.scale;
        c.fullscreen = k.fullscreen;
        s.set_display_choice(c);
        s.update_screen();
        // Fetched anew in each round, because changing the video mode can replace SDL's window
        // surface and leave an older pointer stale.
        SDL_Surface* win = SDL_GetVideoSurface();
        ASSERT_NE(win, nullptr);
        ASSERT_EQ(win->format->BitsPerPixel, 16);
        EXPECT_EQ(win->w, k.w) << k.scale;
        EXPECT_EQ(win->h, k.h) << k.scale;
        EXPECT_EQ(s.get_scale(), k.shown_at) << k.scale;
        SDL_Rect place = s.picture_place();
        EXPECT_EQ(place.x, k.ox);
        EXPECT_EQ(place.y, k.oy);
        // The choice is kept as it was asked for, even where the scale shown had to be smaller.
        EXPECT_EQ(s.get_display_choice(), c);
        EXPECT_EQ(s.get_screen(), pic);  // everything still draws on the same picture
        // Mismatches are counted and checked once, as a wrong scale could otherwise print a
        // failure for each of up to 2.7 million pixels.
        int wrong = 0;
        for (int y = 0; y < win->h; ++y)
            for (int x = 0; x < win->w; ++x) {
                // Maps a window pixel back to its picture pixel: at scale 3, columns 1917 to 1919
                // all give 639. Left of or above the picture the quotient can be 0 or negative,
                // which px < 640 lets through, so the next line also compares x and y with the
                // offsets.
                const int px = (x - k.ox) / k.shown_at, py = (y - k.oy) / k.shown_at;
                const bool inside = x >= k.ox && y >= k.oy && px < 640 && py < 480;
                const Uint16 want = inside ? get16(pic, px, py) : 0;
                if (get16(win, x, y) != want) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "scale " << k.scale << (k.fullscreen ? " fullscreen" : "");
    }
    // Toggling comes back to the window at the scale it had.
    c.scale = 2;
    c.fullscreen = false;
    s.set_display_choice(c);
    // Going fullscreen must leave the chosen scale of 2 alone, or the second toggle could not
    // bring back a window of 1280 by 960.
    s.toggle_fullscreen();
    EXPECT_TRUE(s.get_display_choice().fullscreen);
    EXPECT_EQ(SDL_GetVideoSurface()->w, 1024);
    s.toggle_fullscreen();
    EXPECT_FALSE(s.get_display_choice().fullscreen);
    EXPECT_EQ(SDL_GetVideoSurface()->w, 1280);
    EXPECT_EQ(SDL_GetVideoSurface()->h, 960);
}

// update_rect presents only its part, scaled.
TEST_F(ScreenTest, APartOfThePictureIsPresentedScaled) {
    Screen s;
    DisplayChoice c;
    c.scale = 2;
    s.configure(640, 480, 16, c);
    SDL_Surface* win = SDL_GetVideoSurface();
    // Fills the picture only; the window stays black until a part is presented, and that is what
    // the checks beside the part rely on.
    SDL_FillRect(s.get_screen(), nullptr, 0xFFFF);
    // At scale 2 the part covers window columns 20 to 29 and rows 40 to 47.
    s.update_rect(makerect(10, 20, 5, 4));
    EXPECT_EQ(get16(win, 20, 40), 0xFFFF);
    EXPECT_EQ(get16(win, 29, 47), 0xFFFF);
    EXPECT_EQ(get16(win, 30, 47), 0);  // beside it: not presented
    EXPECT_EQ(get16(win, 29, 48), 0);
    EXPECT_EQ(get16(win, 19, 40), 0);
    s.update_rect(makerect(630, 470, 50, 50));  // cut at the picture's edge
    EXPECT_EQ(get16(win, 1279, 959), 0xFFFF);
}

TEST_F(ScreenTest, EveryPresentedPictureLeavesItsDigest) {
    Screen s;
    s.configure(64, 48, 16);
    std::string error;
    ASSERT_TRUE(record_frame_digests("frames", &error)) << error;
    fill(s, 0);
    // Taken before the picture is presented, while it holds just what the recorder is about to
    // see.
    const std::uint64_t black = picture_digest(s.get_screen());
    s.update_screen();
    set16(s.get_screen(), 63, 47, 1);  // one pixel, in the last corner
    const std::uint64_t marked = picture_digest(s.get_screen());
    EXPECT_NE(marked, black);
    // The changed pixel (63, 47) is outside this part, so the recorded digest can match only if
    // the whole picture went into it.
    s.update_rect(makerect(0, 0, 4, 4));  // a part presented: the whole picture's digest
    // Ends the recording before the last present, so the file holds its heading and the frames 0
    // and 1 and no third frame.
    ASSERT_TRUE(record_frame_digests("", &error));
    s.update_screen();  // no longer recorded
    char line[3][64];
    std::snprintf(line[0], sizeof line[0], "quendrik-frame-digests 1\n");
    // Digests are written as 16 hex digits with leading zeros. The cast fits the argument to %llx,
    // as std::uint64_t is another type on some platforms.
    std::snprintf(line[1], sizeof line[1], "0 %016llx\n", static_cast<unsigned long long>(black));
    std::snprintf(line[2], sizeof line[2], "1 %016llx\n", static_cast<unsigned long long>(marked));
    EXPECT_EQ(read_file("frames"), std::string(line[0]) + line[1] + line[2]);

    // The padding at the end of a row is not part of the picture; a pixel is.
    SurfacePtr narrow = new_surface16(3, 2, 0x1234);
    SurfacePtr padded = new_surface16(5, 2, 0x1234);
    // Column 4 becomes padding once the width is cut to 3; its value differs from the picture's so
    // that a digest reading past the width would change.
    for (int y = 0; y < 2; ++y) set16(padded.get(), 4, y, 0x7777);
    padded->w = 3;  // narrow's pixels, with other padding after each row
    EXPECT_EQ(picture_digest(padded.get()), picture_digest(narrow.get()));
    set16(padded.get(), 0, 1, 0x1235);
    EXPECT_NE(picture_digest(padded.get()), picture_digest(narrow.get()));
    // Puts the true width back before the surface is freed.
    padded->w = 5;

    EXPECT_FALSE(record_frame_digests("no/such/folder/frames", &error));
    EXPECT_EQ(error.rfind("cannot write the frame digests to no/such/folder/frames: ", 0), 0u)
        << error;
}

// A strip font that cannot be read is said in one line and leaves the game
// going: the text in it draws nothing.
TEST_F(ScreenTest, AStripFontThatCannotBeReadIsSaidAndTheGameGoesOn) {
    // The two fonts fail in different ways, one file missing and the other present but unreadable
    // as an image; both must end in a null font.
    std::remove("font/24P_Copperplate_Blue.png");
    write_file("font/24P_Arial_NeonYellow.png", "not a picture");
    testing::internal::CaptureStderr();
    // The status of -1 stands for no fatal exit, which is what the check after the run looks for.
    FatalExit f{"", -1};
    {
        f = failure_of([] {
            Screen s;
            EXPECT_EQ(s.get_yfont(), nullptr);
            EXPECT_EQ(s.get_bfont(), nullptr);
        });
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.status, -1) << f.message;
    // The whole output must match, so exactly two lines are allowed, in loading order: yellow,
    // then blue. The dots of the names are escaped to match only themselves.
    EXPECT_TRUE(whole_match(err,
                            "Can't load font image "
                            "font/24P_Arial_NeonYellow\\.png: [^\n]+\n"
                            "Can't load font image "
                            "font/24P_Copperplate_Blue\\.png: [^\n]+\n"))
        << err;
}

TEST_F(ScreenTest, StartFailureEndsWithStatus1) {
    // In this style the child starts the test program afresh instead of going on from a bare fork,
    // which suits code that may have threads running, as SDL can.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(end_as_the_game([&] {
                    // SetUp() has already started the video system, and SDL_Init would leave a
                    // running one as it is. It must be shut down first, or the driver named next
                    // would never be looked up. All this happens in the child, so other tests keep
                    // their driver.
                    SDL_Quit();
                    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
                    Screen s;
                }),
                ::testing::ExitedWithCode(1), "^Unable to init SDL: .*\n$");
}

TEST_F(ScreenTest, VideoModeFailureEndsWithStatus1) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(end_as_the_game([&] {
                    // Construction succeeds here, so the exit comes from configure(): 64 by 48
                    // works at 16 bits in the digest test, and the depth of 7 is what makes it
                    // fail.
                    Screen s;
                    s.configure(64, 48, 7);
                }),
                ::testing::ExitedWithCode(1), "^Unable to set 640x480 video: .+\n$");
}

}  // namespace
