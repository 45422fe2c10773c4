// Background cells, the view and the background renderer: the loader's
// setter order, the geometry published in the hero record, the view's three
// zones on both axes (play's rule), building the map image from cells and
// drawing the view.
#include <gtest/gtest.h>

#include <vector>

#include "bgdraw.h"
#include "bgentity.h"
#include "failure_of.h"
#include "frame.h"
#include "geometry.h"
#include "media_fixtures.h"
#include "misc.h"
#include "screen.h"
#include "testutil.h"
#include "tiles.h"
#include "view.h"

namespace {

// Colours that 5-6-5 pixels hold exactly.
const qw::Rgb kColours[] = {{248, 0, 0},   {0, 252, 0},   {0, 0, 248},
                            {248, 252, 0}, {0, 252, 248}, {248, 0, 248}};
const qw::Rgb kGrey{128, 128, 128};

// The pitch counts bytes and a row may be padded beyond its width, so it is halved to step in
// 16-bit pixels. The surface must therefore be 16 bits deep, and x and y must lie inside it, since
// nothing here checks them.
Uint16 pixel(SDL_Surface* s, int x, int y) {
    return static_cast<const Uint16*>(s->pixels)[y * (s->pitch / 2) + x];
}

// The colour is mapped through the format of the surface being read, so a comparison with pixel()
// does not depend on how that surface lays out its red, green and blue bits. The cast keeps the 16
// bits that such a pixel has.
Uint16 mapped(SDL_Surface* s, qw::Rgb c) {
    return static_cast<Uint16>(SDL_MapRGB(s->format, c.r, c.g, c.b));
}

// Fills a cell the way the level loader does for one background line.
void fill_cell(BGEntity& cell, Tiles& tiles, int x, int y, int index, int wflag, int hitpoints) {
    // The descriptor goes in before the properties, because set_tile_props writes into the
    // descriptor the cell holds at that moment. In the opposite order the flag and the hit points
    // would land in one that is then replaced.
    cell.set_tileinfo(process_tile(index, wflag, "dummy"));
    cell.set_tile_props(wflag, hitpoints);
    cell.set_tiledata(tiles.get_tiledata(index));
    cell.set_index(index);
    cell.set_location(x, y);
}

// A catalogue whose kinds 0 to 5 are 48 by 48 images: the top-left 32 by 32
// square in kColours[i], the rest grey.
void load_colour_kinds(Tiles& tiles) {
    // Collects one catalogue line for each kind, a number and an image path without its ending.
    // Kind 2, for instance, gives "2 data/tiles/c2" while the image itself is written to
    // data/tiles/c2.gif.
    std::string file;
    for (int i = 0; i < 6; ++i) {
        std::string name = "data/tiles/c" + std::to_string(i);
        write_flat_gif(name + ".gif", 48, 48, kGrey, 32, kColours[i]);
        file += std::to_string(i) + " " + name + "\n";
    }
    // The images already exist when the catalogue is written and loaded. The paths are relative,
    // so the callers create their ScratchDir before they come here.
    write_file("tilefile", file);
    tiles.load_tileimages("tilefile");
}

// A width by height grid; the kind of cell (x, y) is kind_of(x, y).
template <typename F>
std::vector<BGEntity> make_grid(Tiles& tiles, int width, int height, F kind_of) {
    // Cells lie row by row, so cell (x, y) is at y * width + x; in a 3 by 2 grid, cell (2, 1) is
    // number 5. The cast comes before the multiplication so that the product is formed in size_t
    // and not in int.
    std::vector<BGEntity> cells(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            fill_cell(cells[static_cast<size_t>(y) * width + x], tiles, x, y, kind_of(x, y), 1, 0);
    // Each cell was made walkable with 0 hit points, because the drawing tests depend on the image
    // kinds alone.
    return cells;
}

}  // namespace

// A cell is usable before the loader has touched it: it has a descriptor from the start but no
// image. Its size therefore reads 0, and setting a location does not change that.
TEST(BGEntity, NewCellIsEmpty) {
    BGEntity cell;
    EXPECT_EQ(cell.get_index(), 0);
    EXPECT_EQ(cell.is_onscreen(), 0);
    EXPECT_EQ(cell.get_name(), "");
    EXPECT_EQ(cell.get_tiledata(), nullptr);
    EXPECT_NE(cell.get_tileinfo(), nullptr);
    EXPECT_EQ(cell.get_tilesize(), 0);
    cell.set_location(2, 3);
    EXPECT_EQ(cell.get_box().x, 2);
    EXPECT_EQ(cell.get_box().w, 0);
    cell.set_onscreen(1);
    EXPECT_EQ(cell.is_onscreen(), 1);
    cell.set_name("other");
    EXPECT_EQ(cell.get_name(), "other");
}

TEST(BGEntity, LoaderOrderGivesWalkabilityDamageNameAndBox) {
    ScratchDir dir;
    // The image is 40 by 24, so neither side equals tile_size. A box that took its size from the
    // cell grid instead of from the image would fail here.
    write_flat_gif("data/tiles/floor0.gif", 40, 24, kGrey);
    write_flat_gif("data/TEMP.gif", tile_size, tile_size, kGrey);
    write_file("tilefile", "0 data/tiles/floor0\n20 data/TEMP\n");
    Tiles tiles;
    tiles.load_tileimages("tilefile");

    // Kind 0 appears with both flags and the same 7 hit points, which shows that the damage is
    // kept whether or not the cell can be walked on. Kind 20 leaves a gap after 0, so the lookup
    // must go by the number in the catalogue and not by the line's position.
    const struct {
        int index, wflag, hitpoints;
        const char* name;
        int w;
    } cases[] = {
        {0, 0, 7, "data/tiles/floor0", 40},
        {0, 1, 7, "data/tiles/floor0", 40},
        {20, 1, 0, "data/TEMP", 32},
        {20, 0, 3, "data/TEMP", 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " walk " + std::to_string(c.wflag));
        BGEntity cell;
        fill_cell(cell, tiles, 3, 5, c.index, c.wflag, c.hitpoints);
        EXPECT_EQ(cell.is_walkable(), c.wflag);
        EXPECT_EQ(cell.get_damage(), c.hitpoints);
        EXPECT_EQ(cell.get_tileinfo()->first_prop, c.wflag);
        EXPECT_EQ(cell.get_tileinfo()->second_prop, c.hitpoints);
        EXPECT_EQ(cell.get_index(), c.index);
        EXPECT_EQ(cell.get_name(), c.name);
        EXPECT_EQ(cell.get_tiledata(), tiles.get_tiledata(c.index));
        EXPECT_EQ(cell.get_tilesize(), c.w);
        // The box mixes units: x and y are the cell's column and row exactly as given, 3 and 5,
        // while w and h are the image's size in pixels.
        SDL_Rect box = cell.get_box();
        EXPECT_EQ(box.x, 3);
        EXPECT_EQ(box.y, 5);
        EXPECT_EQ(box.w, c.w);
        EXPECT_EQ(box.h, c.index == 0 ? 24 : 32);
    }
}

TEST(BGEntity, CellOwnsTheDescriptorItIsGiven) {
    BGEntity cell;
    std::unique_ptr<tile_info> d = process_tile(50, 0, "dummy");
    // The address is noted before the move, since d is null afterwards. It serves to show that the
    // cell keeps this very object and not a copy of it.
    tile_info* raw = d.get();
    cell.set_tileinfo(std::move(d));
    EXPECT_EQ(cell.get_tileinfo(), raw);
    EXPECT_STREQ(cell.get_tileinfo()->first_string, "walkable");
    cell.set_tile_props(1, 7);
    // Reading through the old pointer shows that the properties are written into the descriptor
    // that was handed over.
    EXPECT_EQ(raw->first_prop, 1);
    EXPECT_EQ(raw->second_prop, 7);
    EXPECT_EQ(cell.get_damage(), 7);
    std::vector<BGEntity> grid;
    grid.push_back(std::move(cell));  // a grid may hold cells by value
    // Moving the cell hands its descriptor on at the same address, so pointers to the descriptor
    // survive the move. From here on the moved-from cell is not read again.
    EXPECT_EQ(grid[0].get_tileinfo(), raw);
}

class Viewport : public ::testing::Test {
  protected:
    // The view of a mw by mh cell map with the hero at map pixel (ax, ay).
    void view(int mw, int mh, int ax, int ay) {
        // The hero is first put on cell 0, 0 and then given a position in pixels. Cell coordinates
        // could reach only multiples of 32, and the zone borders have to be tested one pixel
        // apart. update_view comes last because it works from the position in the record.
        set_play_area(&rec, 640, 480, mw, mh, tile_size, 0, 0);
        rec.drux_ax = ax;
        rec.drux_ay = ay;
        update_view(&rec);
    }
    drux_info rec{};
};

TEST_F(Viewport, SetPlayAreaPublishesTheGeometry) {
    // The last two arguments are the hero's column and row. Column 3 and row 4 become map pixels
    // 96 and 128, and his centre lies half a cell further, at 112 and 144.
    set_play_area(&rec, 640, 480, 40, 30, tile_size, 3, 4);
    EXPECT_EQ(rec.tilesize, tile_size);
    EXPECT_EQ(rec.win_width, 640);
    EXPECT_EQ(rec.win_height, 480);
    EXPECT_EQ(rec.center_x, 320);
    EXPECT_EQ(rec.center_y, 240);
    EXPECT_EQ(rec.map_width_in_tiles, 40);
    EXPECT_EQ(rec.map_height_in_tiles, 30);
    EXPECT_EQ(rec.map_width, 1280);
    EXPECT_EQ(rec.map_height, 960);
    EXPECT_EQ(rec.drux_ax, 96);
    EXPECT_EQ(rec.drux_ay, 128);
    EXPECT_EQ(rec.drux_center_ax, 112);
    EXPECT_EQ(rec.drux_center_ay, 144);
    EXPECT_EQ(rec.win_width_in_tiles, 20);
    EXPECT_EQ(rec.win_height_in_tiles, 15);

    // A window that is not a whole number of cells counts the part cell too: 650 / 32 is 20.3 and
    // gives 21, while 481 / 32 is just over 15 and gives 16.
    set_play_area(&rec, 650, 481, 10, 10, tile_size, 0, 0);
    EXPECT_EQ(rec.win_width_in_tiles, 21);
    EXPECT_EQ(rec.win_height_in_tiles, 16);
    EXPECT_EQ(rec.center_x, 325);

    // Takes a cell, not pixels: column 7 becomes 224 and row 2 becomes 64.
    place_hero(&rec, 7, 2);
    EXPECT_EQ(rec.drux_ax, 224);
    EXPECT_EQ(rec.drux_ay, 64);
}

// The first line of numbers is the input: map size in cells and hero position in map pixels. The
// second is the window's origin on the map and the hero's place in the window. The third is the
// range of columns and rows in view, with the stop one past the last, and the offset of the first
// cell, which is 0 or negative.
struct ViewCase {
    const char* what;
    int mw, mh, ax, ay;
    int win_ax, win_ay, drux_x, drux_y;
    int tsx, tex, tsy, tey, offx, offy;
};

TEST_F(Viewport, ZonesOnBothAxes) {
    // With w the window's width and the hero's centre at ax + 16, the left zone holds up to w / 2
    // and the far zone starts at the map's width less w / 2. On 1280 pixels, 304 gives centre 320
    // and is still left, while 944 gives 960 and is already far. On the tiny map both conditions
    // hold for the far corner, and left wins. The vertical axis follows the same rule by itself.
    const ViewCase cases[] = {
        // 40 by 30 cells: 1280 by 960 pixels.
        {"top-left corner", 40, 30, 0, 0, 0, 0, 0, 0, 0, 20, 0, 15, 0, 0},
        {"middle, column 20 row 15", 40, 30, 640, 480, 336, 256, 304, 224, 10, 31, 8, 23, -16, 0},
        {"far corner, column 39 row 29", 40, 30, 1248, 928, 640, 480, 608, 448, 20, 40, 15, 30, 0,
         0},
        {"centre on half a window is still left", 40, 30, 304, 224, 0, 0, 304, 224, 0, 20, 0, 15, 0,
         0},
        {"one pixel into the middle", 40, 30, 305, 225, 1, 1, 304, 224, 0, 21, 0, 16, -1, -1},
        {"one pixel before far", 40, 30, 943, 703, 639, 479, 304, 224, 19, 40, 14, 30, -31, -31},
        {"centre half a window from the edge is far", 40, 30, 944, 704, 640, 480, 304, 224, 20, 40,
         15, 30, 0, 0},
        {"left across, far down", 40, 30, 64, 900, 0, 480, 64, 420, 0, 20, 15, 30, 0, 0},
        {"middle across, left down", 40, 30, 500, 10, 196, 0, 304, 10, 6, 27, 0, 15, -4, 0},
        // 15 by 10 cells, narrower and lower than the window: 480 by 320.
        {"small map, left zone", 15, 10, 0, 0, 0, 0, 0, 0, 0, 20, 0, 15, 0, 0},
        {"small map, far zone", 15, 10, 448, 288, -160, -160, 608, 448, -5, 15, -5, 10, 0, 0},
        // 10 by 8 cells: the hero's centre never passes half a window.
        {"tiny map, far corner stays left", 10, 8, 288, 224, 0, 0, 288, 224, 0, 20, 0, 15, 0, 0},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.what);
        view(c.mw, c.mh, c.ax, c.ay);
        EXPECT_EQ(rec.win_ax, c.win_ax);
        EXPECT_EQ(rec.win_ay, c.win_ay);
        EXPECT_EQ(rec.drux_x, c.drux_x);
        EXPECT_EQ(rec.drux_y, c.drux_y);
        EXPECT_EQ(rec.drux_center_ax, c.ax + 16);
        EXPECT_EQ(rec.drux_center_ay, c.ay + 16);
        // The range grows by one cell when the origin cuts a cell. Origin 256 starts at row 8 and
        // stops at 23, which is 15 rows; origin 336 starts at column 10 with offset -16 and stops
        // at 31, which is 21 columns. An origin of -160 gives the start -5.
        EXPECT_EQ(rec.tile_start_x, c.tsx);
        EXPECT_EQ(rec.tile_stop_x, c.tex);
        EXPECT_EQ(rec.tile_start_y, c.tsy);
        EXPECT_EQ(rec.tile_stop_y, c.tey);
        EXPECT_EQ(rec.tile_ax_in_win, c.offx);
        EXPECT_EQ(rec.tile_ay_in_win, c.offy);
    }
}

// Here the far zone begins at the same centre where the left zone ends, 640 - 320 = 320, so no
// middle is left between them. The far origin is 640 - 640 = 0, the same as the left one, so
// crossing over does not move the view.
TEST_F(Viewport, MapAsLargeAsTheWindowNeverScrolls) {
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 20; ++x) {
            view(20, 15, tile_size * x, tile_size * y);
            ASSERT_EQ(rec.win_ax, 0) << x << "," << y;
            ASSERT_EQ(rec.win_ay, 0) << x << "," << y;
            ASSERT_EQ(rec.drux_x, tile_size * x);
            ASSERT_EQ(rec.drux_y, tile_size * y);
            ASSERT_EQ(rec.tile_stop_x, 20);
            ASSERT_EQ(rec.tile_stop_y, 15);
        }
    }
}

TEST_F(Viewport, MiddleZoneScrollsPixelByPixelWithTheHeroCentred) {
    // These are the positions strictly between the two borders: 304 is the last of the left zone
    // and 944 the first of the far one.
    for (int ax = 305; ax < 944; ++ax) {
        view(40, 30, ax, 0);
        ASSERT_EQ(rec.win_ax, ax + 16 - 320);
        ASSERT_EQ(rec.drux_x, 304);
        // Ties the three values together: the first column's map position less its offset must
        // give the origin. For ax 500 that is 6 * 32 + 4 = 196, which is also 500 + 16 - 320.
        ASSERT_EQ(rec.tile_start_x * tile_size - rec.tile_ax_in_win, rec.win_ax);
    }
}

// The tests share one order of calls: area(), then set_background, then show(). The record carries
// the geometry and the hero, and the renderer holds the map image that show() copies to the
// window.
class Drawing : public ::testing::Test {
  protected:
    void SetUp() override {
        // The depth of 16 is needed by pixel(), which reads the window as 16-bit values.
        screen.configure(640, 480, 16);
        // A failed assertion in SetUp keeps the test body from running, so the tests need not
        // check the window again.
        ASSERT_NE(screen.get_screen(), nullptr);
        load_colour_kinds(tiles);
        bg.set_display(screen);
    }
    // The level's play area, as the game sets it, and the map renderer's cell size.
    void area(int mw, int mh, int cx, int cy) {
        // The record and the renderer each hold their own cell size, so both are set here. The
        // renderer needs its one before set_background, which works out the map's size in pixels
        // from it.
        set_play_area(&rec, 640, 480, mw, mh, tile_size, cx, cy);
        bg.set_tilesize(tile_size);
    }
    // The view placed for the hero and drawn.
    void show() { show(bg); }
    void show(BGDraw& b) {
        // update_view has to run first, because it computes the origin that draw_view is given.
        // After moving the hero, a draw without it would use the former origin.
        update_view(&rec);
        b.draw_view(rec.win_ax, rec.win_ay);
    }
    SDL_Surface* win() { return screen.get_screen(); }
    Uint16 colour(int i) { return mapped(win(), kColours[i]); }

    ScratchDir dir;
    Screen screen;
    Tiles tiles;
    drux_info rec{};
    BGDraw bg;
};

TEST_F(Drawing, MapIsBuiltFromTheTopLeftSquareOfEachCellsImage) {
    // Six different kinds in a 3 by 2 grid, stored row by row.
    std::vector<BGEntity> cells = make_grid(tiles, 3, 2, [](int x, int y) { return y * 3 + x; });
    area(3, 2, 0, 0);
    bg.set_background(cells.data(), 3, 2, 16);
    SDL_Surface* map = bg.get_map();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->w, 96);
    EXPECT_EQ(map->h, 64);
    EXPECT_EQ(map->format->BitsPerPixel, 16);
    const Uint16 grey = mapped(map, kGrey);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            Uint16 want = mapped(map, kColours[y * 3 + x]);
            // The first and last pixel of the cell and one inside it are read, so an image placed
            // a pixel off would show up at one of the corners.
            EXPECT_EQ(pixel(map, tile_size * x, tile_size * y), want);
            EXPECT_EQ(pixel(map, tile_size * x + 31, tile_size * y + 31), want);
            EXPECT_EQ(pixel(map, tile_size * x + 16, tile_size * y + 5), want);
        }
    }
    // The images are 48 by 48 and grey outside their top-left square. No grey anywhere on the map
    // means that nothing beyond the 32 by 32 square is left on it, even at the right and bottom
    // edges.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) ASSERT_NE(pixel(map, x, y), grey) << x << "," << y;
}

TEST_F(Drawing, CellWithoutAnImageIsReportedAndTheRestIsBuilt) {
    std::vector<BGEntity> cells = make_grid(tiles, 2, 2, [](int x, int) { return x; });
    BGEntity empty;  // a kind the catalogue never filled
    // Index 100 is not in the catalogue, which lists 0 to 5, so this cell gets no image.
    fill_cell(empty, tiles, 1, 1, 100, 1, 0);
    cells[3] = std::move(empty);
    area(2, 2, 0, 0);
    testing::internal::CaptureStdout();
    bg.set_background(cells.data(), 2, 2, 16);
    // Pushes out what the C library still holds in its buffer before the captured text is read.
    fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    // A search from the end that may start only at position 0 is a test for a prefix. The rest of
    // the line is left open, and the count of line ends below shows that a single report was made
    // for the one bad cell.
    EXPECT_EQ(out.rfind("darn, BGDraw::set_background ", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    SDL_Surface* map = bg.get_map();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(pixel(map, 0, 0), mapped(map, kColours[0]));
    EXPECT_EQ(pixel(map, 32, 0), mapped(map, kColours[1]));
    EXPECT_EQ(pixel(map, 0, 32), mapped(map, kColours[0]));
}

// The view for a hero in the middle of a 40 by 30 checkerboard map.
TEST_F(Drawing, ViewShowsTheMapFromTheWindowOrigin) {
    std::vector<BGEntity> cells =
        make_grid(tiles, 40, 30, [](int x, int y) { return (x + y) % 2; });
    area(40, 30, 20, 15);
    bg.set_background(cells.data(), 40, 30, 16);
    show();
    // The hero's centre is at 640 + 16 and 480 + 16. Less half the window, that gives 336 and 256.
    ASSERT_EQ(rec.win_ax, 336);
    ASSERT_EQ(rec.win_ay, 256);
    // Window x 0 is map x 336: column 10 up to window x 15, then column 11.
    EXPECT_EQ(pixel(win(), 0, 0), colour(0));  // cell 10,8
    EXPECT_EQ(pixel(win(), 15, 0), colour(0));
    EXPECT_EQ(pixel(win(), 16, 0), colour(1));  // cell 11,8
    EXPECT_EQ(pixel(win(), 0, 31), colour(0));
    EXPECT_EQ(pixel(win(), 0, 32), colour(1));  // cell 10,9
    // The last window pixel is map pixel 975, 735, which is column 30, row 22. The sum is even, so
    // the colour is that of kind 0.
    EXPECT_EQ(pixel(win(), 639, 479), colour(0));

    place_hero(&rec, 0, 0);
    // The same map image serves for the new position, so moving the hero needs no second
    // set_background.
    show();
    EXPECT_EQ(rec.win_ax, 0);
    EXPECT_EQ(pixel(win(), 0, 0), colour(0));
    EXPECT_EQ(pixel(win(), 32, 0), colour(1));
    EXPECT_EQ(pixel(win(), 31, 31), colour(0));
}

TEST_F(Drawing, SmallMapInTheFarZoneSitsAtTheWindowsFarSide) {
    std::vector<BGEntity> big =
        make_grid(tiles, 40, 30, [](int x, int y) { return 2 + (x + y) % 2; });
    area(40, 30, 0, 0);
    // The big map uses kinds 2 and 3 and the small one kinds 0 and 1, so anything left over from
    // the first drawing could not be taken for part of the second.
    bg.set_background(big.data(), 40, 30, 16);
    show();
    ASSERT_EQ(pixel(win(), 100, 100), colour(2));  // the screen is full of the big map

    std::vector<BGEntity> cells =
        make_grid(tiles, 15, 10, [](int x, int y) { return (x + y) % 2; });
    area(15, 10, 14, 9);
    bg.set_background(cells.data(), 15, 10, 16);
    show();
    // The map is 480 by 320 and the origin is map size less window size: 480 - 640 and 320 - 480,
    // both -160. The map thus starts at window pixel 160, 160.
    ASSERT_EQ(rec.win_ax, -160);
    ASSERT_EQ(rec.win_ay, -160);
    EXPECT_EQ(pixel(win(), 100, 100), 0);  // left of and above the map: black
    EXPECT_EQ(pixel(win(), 159, 400), 0);
    EXPECT_EQ(pixel(win(), 400, 159), 0);
    EXPECT_EQ(pixel(win(), 160, 160), colour(0));  // the map's cell 0,0
    EXPECT_EQ(pixel(win(), 192, 160), colour(1));
    EXPECT_EQ(pixel(win(), 639, 479), colour(1));  // cell 14,9
    // The hero's window position is over his own cell.
    EXPECT_EQ(rec.drux_x + rec.win_ax, 14 * tile_size);
    EXPECT_EQ(rec.drux_y + rec.win_ay, 9 * tile_size);

    // Back in the left zone the origin is 0, 0, so the small map moves to the other corner and the
    // black area is now right of 480 and below 320.
    place_hero(&rec, 0, 0);
    show();
    EXPECT_EQ(pixel(win(), 0, 0), colour(0));
    EXPECT_EQ(pixel(win(), 500, 100), 0);  // right of the map: black
    EXPECT_EQ(pixel(win(), 100, 400), 0);  // below it
}

TEST_F(Drawing, CopiesShareTheMapAndDeleteMapReleasesItForAll) {
    BGDraw early = bg;  // a copy from before any map: it sees the maps built later
    std::vector<BGEntity> cells = make_grid(tiles, 2, 2, [](int, int) { return 4; });
    area(2, 2, 0, 0);
    bg.set_background(cells.data(), 2, 2, 16);
    show();
    ASSERT_NE(bg.get_map(), nullptr);
    EXPECT_EQ(early.get_map(), bg.get_map());

    BGDraw copy = bg;  // as the entity list takes it once the level is built
    EXPECT_EQ(copy.get_map(), bg.get_map());
    screen.blank(makerect(0, 0, 640, 480));
    // One cell to the right, set directly in pixels. The map is only 64 pixels wide, so the hero
    // stays in the left zone and his window position equals his map position.
    rec.drux_ax = 32;
    show(copy);  // draws through the same display and record
    EXPECT_EQ(pixel(win(), 0, 0), colour(4));
    EXPECT_EQ(pixel(win(), 63, 63), colour(4));
    EXPECT_EQ(pixel(win(), 64, 0), 0);
    EXPECT_EQ(rec.drux_x, 32);

    // The renderers share one holder of the map, so a release through one of them is seen by the
    // others as null and not as a pointer to a freed surface.
    bg.delete_map();
    EXPECT_EQ(bg.get_map(), nullptr);
    EXPECT_EQ(copy.get_map(), nullptr);
    EXPECT_EQ(early.get_map(), nullptr);
    // No map: the window is cleared and the copy reports the missing source.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // Drawing without a map is a reported error and not a fatal one. The window is cleared all the
    // same, which the black pixel below proves, since it had the colour of kind 4 before.
    show(copy);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Screen::blit_map source surface is null!!!\n");
    EXPECT_EQ(out.rfind("darn, Screen::blit_map ", 0), 0u) << out;
    EXPECT_EQ(pixel(win(), 0, 0), 0);
    EXPECT_EQ(rec.win_ax, 0);
}

TEST_F(Drawing, TallestMapThatFitsIsBuilt) {
    // 1023 rows of 32 pixels: 32736, the last whole row under 32768.
    std::vector<BGEntity> cells = make_grid(tiles, 1, 1023, [](int, int y) { return y % 6; });
    // The hero stands in the last row, at pixel 32704, so the far zone is computed close to the
    // upper limit: origin 32256 and window position 448.
    area(1, 1023, 0, 1022);
    bg.set_background(cells.data(), 1, 1023, 16);
    ASSERT_NE(bg.get_map(), nullptr);
    EXPECT_EQ(bg.get_map()->h, 32736);
    EXPECT_EQ(pixel(bg.get_map(), 0, 32735), mapped(bg.get_map(), kColours[1022 % 6]));
    show();
    EXPECT_EQ(rec.win_ay, 32736 - 480);
    EXPECT_EQ(rec.drux_y, 448);
    EXPECT_EQ(pixel(win(), 0, 479), colour(1022 % 6));
    // The origin 32256 is row 1008, which is 14 rows above the last, as 15 rows fit in the window.
    EXPECT_EQ(pixel(win(), 0, 0), colour((1022 - 14) % 6));
}

TEST_F(Drawing, WidestMapThatFitsIsBuilt) {
    // 511 columns of 32 pixels: 16352, the last whole column under 16384.
    std::vector<BGEntity> cells = make_grid(tiles, 511, 1, [](int x, int) { return x % 6; });
    area(511, 1, 510, 0);
    bg.set_background(cells.data(), 511, 1, 16);
    ASSERT_NE(bg.get_map(), nullptr);
    EXPECT_EQ(bg.get_map()->w, 16352);
    // The last pixel belongs to column 510, so the right edge of the map has been filled as well.
    EXPECT_EQ(pixel(bg.get_map(), 16351, 0), mapped(bg.get_map(), kColours[510 % 6]));
}

TEST(BGDrawRefused, MapBeyond32767PixelsIsRefused) {
    // Width and height have limits of their own. 512 cells make 16384 pixels and are refused as a
    // width, while the same size would pass as a height. Each pair of 512 by 1 and 1 by 1024 is
    // one cell over what the two tests above accept.
    const struct {
        int w, h;
        const char* line;
    } cases[] = {
        {512, 1, "Map of 512 by 1 cells is too large: 16384 by 32 pixels, at most 16383 by 32767"},
        {1024, 1,
         "Map of 1024 by 1 cells is too large: 32768 by 32 pixels, at most 16383 by 32767"},
        {1, 1024,
         "Map of 1 by 1024 cells is too large: 32 by 32768 pixels, at most 16383 by 32767"},
        {5000, 5000,
         "Map of 5000 by 5000 cells is too large: 160000 by 160000 pixels, at most 16383 by 32767"},
    };
    for (const auto& c : cases) {
        BGDraw bg;
        bg.set_tilesize(tile_size);
        // One cell stands for grids of up to 25 million. That is enough only because the size is
        // refused before the cells are read; a check placed after the first pass over them would
        // run past the end.
        std::vector<BGEntity> cells(1);
        const FatalExit f = failure_of([&] { bg.set_background(cells.data(), c.w, c.h, 16); });
        EXPECT_EQ(f.message, c.line);
        EXPECT_EQ(f.status, 1) << c.line;
        EXPECT_EQ(f.read_pause_ms, 0u) << c.line;
    }
}

TEST(BGDrawRefused, MapImageThatCannotBeMadeEndsWithStatus1) {
    BGDraw bg;
    bg.set_tilesize(tile_size);
    // Four cells match the 2 by 2 grid and 64 by 64 pixels are within the limits, so the size
    // check passes and the failure comes from making the surface.
    std::vector<BGEntity> cells(4);
    // No surface has 99 bits per pixel: the library refuses to make it.
    const FatalExit f = failure_of([&] { bg.set_background(cells.data(), 2, 2, 99); });
    // The text after the colon is the library's own, so the pattern asks just that there is some.
    EXPECT_TRUE(line_is(f, "Unable to set background map surface: [^\n]+")) << f.message;
    EXPECT_EQ(f.status, 1);
    // This failure leaves the message up for two seconds, unlike the refused size, which ends
    // without a pause.
    EXPECT_EQ(f.read_pause_ms, 2000u);
}
