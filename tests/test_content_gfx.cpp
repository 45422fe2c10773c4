// The image writers and the generated pictures, read back through the image
// loader the game itself uses.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "SFont.h"
#include "coolfont.h"
#include "geometry.h"
#include "gif_writer.h"
#include "misc.h"
#include "png_writer.h"
#include "testutil.h"
#include "tile_kinds.h"
#include "tiles.h"

namespace {

// unique_ptr does not call its deleter on a null pointer, so a failed load needs no special case,
// and a test that leaves early through an ASSERT still releases its pictures.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Gives an empty pointer when the file is missing or unreadable. Callers must test it before use;
// they do so with ASSERT_TRUE and print IMG_GetError() for the reason.
SurfacePtr load(const std::string& path) { return SurfacePtr(IMG_Load(path.c_str())); }

// The colour of pixel (x, y) of an 8-bit palette surface.
SDL_Color palette_colour(SDL_Surface* s, int x, int y) {
    // Rows are pitch bytes apart, and the pitch may be larger than the width. If a 5-pixel row
    // were padded to 8 bytes, pixel (2, 2) would be byte 2 * 8 + 2 = 18, not 12.
    Uint8 index = static_cast<Uint8*>(s->pixels)[y * s->pitch + x];
    return s->format->palette->colors[index];
}

// Returns the stored value, not a colour: for an 8-bit surface that is the palette index. It can
// be compared with the same surface's colorkey or with an SDL_MapRGB result for its format. Values
// from two surfaces are not comparable; put them through SDL_GetRGB first, as rows_differ does.
Uint32 raw_pixel(SDL_Surface* s, int x, int y) {
    // p counts bytes, so x is scaled by BytesPerPixel while pitch is in bytes already.
    const Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
        case 1:
            return *p;
        case 2:
            return *reinterpret_cast<const Uint16*>(p);
        case 3:
            // There is no 3-byte integer to read through, so the value is put together with the
            // lowest address in the lowest bits, the order SDL uses on little-endian machines.
            return p[0] | (p[1] << 8) | (p[2] << 16);
        default:
            return *reinterpret_cast<const Uint32*>(p);
    }
}

// A 5x3 picture with three colours; the last one is see-through.
qw::IndexedImage sample_gif(int transparent) {
    qw::IndexedImage img;
    img.width = 5;
    img.height = 3;
    // Valid indices are 0 to 2. The tests pass -1 for a picture without a see-through colour, 2
    // for the magenta entry, and 3 to get a key that lies just past the palette.
    img.palette = {{10, 20, 30}, {200, 100, 50}, {255, 0, 255}};
    // Row by row: 0 1 2 1 0, then 2 2 2 2 2, then 1 1 0 1 1. The pixels probed below depend on
    // this layout.
    img.pixels = {0, 1, 2, 1, 0, 2, 2, 2, 2, 2, 1, 1, 0, 1, 1};
    img.transparent = transparent;
    return img;
}

TEST(GifWriter, RoundTripsThroughTheImageLoader) {
    ScratchDir dir;
    for (int transparent : {-1, 2}) {
        SCOPED_TRACE(transparent);
        std::string err;
        ASSERT_TRUE(qw::write_gif("a.gif", sample_gif(transparent), &err)) << err;
        SurfacePtr s = load("a.gif");
        ASSERT_TRUE(s) << IMG_GetError();
        EXPECT_EQ(s->w, 5);
        EXPECT_EQ(s->h, 3);
        ASSERT_EQ(s->format->BitsPerPixel, 8);
        // Pixel (1, 0) has index 1, so the second palette entry must come back.
        SDL_Color c = palette_colour(s.get(), 1, 0);
        EXPECT_EQ(c.r, 200);
        EXPECT_EQ(c.g, 100);
        EXPECT_EQ(c.b, 50);
        // Pixel (2, 2) is element 2 * 5 + 2 = 12, index 0. Reading from the last row also shows up
        // any error in how rows are laid out.
        c = palette_colour(s.get(), 2, 2);
        EXPECT_EQ(c.r, 10);
        EXPECT_EQ(c.b, 30);
        // Checked both ways: a picture written with -1 must not gain a colour key.
        EXPECT_EQ((s->flags & SDL_SRCCOLORKEY) != 0, transparent >= 0);
        if (transparent >= 0) {
            // The key is a palette index here, so it is compared with the raw value of (2, 0), a
            // pixel that holds index 2.
            EXPECT_EQ(s->format->colorkey, raw_pixel(s.get(), 2, 0));
        }
    }
}

// A picture the builder writes can be shared: its mode is the one the umask
// gives, as for any other file (giflib alone would make it 0600).
TEST(GifWriter, APictureHasTheModeTheUmaskGives) {
    ScratchDir dir;
    for (mode_t mask : {022, 027}) {
        // umask belongs to the whole process. The old value is put back before any ASSERT can
        // leave the test, or later tests would create their files under the wrong mask.
        const mode_t old = umask(mask);
        std::string err;
        const bool written = qw::write_gif("m.gif", sample_gif(-1), &err);
        umask(old);
        ASSERT_TRUE(written) << err;
        struct stat st;
        ASSERT_EQ(stat("m.gif", &st), 0);
        // Mask 022 must give 0644 and mask 027 must give 0640. The & 0777 drops the file-type bits
        // that st_mode also carries.
        EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask) << std::oct << mask;
        // The second mask has to act on a newly created file; one left over from the first round
        // would already have a mode.
        std::remove("m.gif");
    }
}

TEST(GifWriter, RejectsMalformedPictures) {
    ScratchDir dir;
    qw::IndexedImage bad_index = sample_gif(-1);
    // Each picture below breaks one rule only, so one missing check in the writer cannot hide
    // behind another. Index 7 has no entry in the 3-colour palette.
    bad_index.pixels[3] = 7;
    qw::IndexedImage short_pixels = sample_gif(-1);
    // Leaves 14 pixels for a 5x3 picture that needs 15.
    short_pixels.pixels.pop_back();
    qw::IndexedImage no_palette = sample_gif(-1);
    no_palette.palette.clear();
    qw::IndexedImage bad_key = sample_gif(3);
    for (const qw::IndexedImage* img : {&bad_index, &short_pixels, &no_palette, &bad_key}) {
        std::string err;
        EXPECT_FALSE(qw::write_gif("b.gif", *img, &err));
        EXPECT_NE(err.find("b.gif"), std::string::npos) << err;
    }
    std::string err;
    // The picture itself is good here. The failure comes from the path, since the scratch
    // directory has no such folder, and the message must still name the file.
    EXPECT_FALSE(qw::write_gif("no/such/dir/c.gif", sample_gif(-1), &err));
    EXPECT_NE(err.find("c.gif"), std::string::npos);
}

TEST(PngWriter, RoundTripsThroughTheImageLoader) {
    ScratchDir dir;
    for (int channels : {3, 4}) {
        SCOPED_TRACE(channels);
        qw::RgbImage img;
        img.width = 4;
        img.height = 2;
        img.channels = channels;
        // Everything else is zero: black with three channels, fully transparent black with four.
        img.data.assign(static_cast<size_t>(4 * 2 * channels), 0);
        // Pixel (3, 1) is orange and fully opaque.
        Uint8* p = &img.data[(1 * 4 + 3) * channels];
        // p points at pixel 7, the last of the eight: byte 21 with three channels, byte 28 with
        // four. A wrong row length or channel count would move it.
        p[0] = 250;
        p[1] = 120;
        p[2] = 5;
        if (channels == 4) p[3] = 255;
        std::string err;
        ASSERT_TRUE(qw::write_png("a.png", img, &err)) << err;
        SurfacePtr s = load("a.png");
        ASSERT_TRUE(s) << IMG_GetError();
        EXPECT_EQ(s->w, 4);
        EXPECT_EQ(s->h, 2);
        Uint8 r, g, b;
        // The loader may choose a different pixel layout for three and four channels, so the
        // colour is taken through the surface's own format.
        SDL_GetRGB(raw_pixel(s.get(), 3, 1), s->format, &r, &g, &b);
        EXPECT_EQ(r, 250);
        EXPECT_EQ(g, 120);
        EXPECT_EQ(b, 5);
    }
    qw::RgbImage bad;
    bad.width = 2;
    bad.height = 2;
    bad.channels = 3;
    // A 2x2 picture with three channels needs 12 bytes and gets 5. The null error pointer also
    // checks that a caller who wants no message may pass none.
    bad.data.assign(5, 0);
    EXPECT_FALSE(qw::write_png("c.png", bad, nullptr));
}

// ---- The generated tree in GAME_DIR --------------------------------------

const std::string kGame = GAME_DIR;

struct Record {
    tilefile_record rec;
    // Counted from 1, for failure messages only.
    int line = 0;
};

// The catalogue as the game reads it.
std::vector<Record> read_catalogue() {
    // A tilefile that cannot be opened gives an empty list and no failure here, because the first
    // getline already fails. Tests that loop over the result must therefore assert that it is not
    // empty, or they would pass without checking a thing.
    std::ifstream in(kGame + "/tilefile");
    std::vector<Record> out;
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
        // Counted before the line is classified, so lines that are not records still move the
        // number on and it matches what an editor shows.
        ++n;
        Record r;
        r.line = n;
        TileLineKind k = classify_tilefile_line(text, &r.rec);
        // EXPECT and not ASSERT: gtest allows ASSERT only in functions that return void. A bad
        // line is reported and left out, and reading goes on.
        EXPECT_NE(k, TILELINE_BAD) << "tilefile:" << n << ": " << text;
        if (k == TILELINE_RECORD) out.push_back(r);
    }
    return out;
}

// A repeated index is reported as a failure, and the later record then replaces the earlier one in
// the map.
std::map<int, Record> catalogue_by_index() {
    std::map<int, Record> m;
    for (const Record& r : read_catalogue()) {
        EXPECT_EQ(m.count(r.rec.index), 0u) << "index " << r.rec.index << " given twice";
        m[r.rec.index] = r;
    }
    return m;
}

TEST(GeneratedTiles, EveryAllocatedKindIsInTheCatalogue) {
    // content/TILES.md: index ranges and the catalogue flag each must carry.
    struct Range {
        // Both ends are included, so a single kind is written with first equal to last.
        int first, last, flag;
    };
    // Kinds 20 to 51 are two sets of 16 wall pictures, starting at 20 and 36, with one picture per
    // neighbour mask. Only the first four monsters and the hero carry flag 1.
    const Range ranges[] = {{0, 9, 0},
                            {20, 51, 0},
                            {60, 64, 0},
                            {70, 85, 0},
                            {tile_kind::monster_first, tile_kind::monster_first + 3, 1},
                            {tile_kind::monster_first + 4, tile_kind::monster_last, 0},
                            {tile_kind::key, tile_kind::trap_last, 0},
                            {tile_kind::hero, tile_kind::hero, 1}};
    std::map<int, Record> cat = catalogue_by_index();
    ASSERT_FALSE(cat.empty()) << "no records in " << kGame << "/tilefile";
    for (const Range& r : ranges)
        for (int i = r.first; i <= r.last; ++i) {
            SCOPED_TRACE(i);
            // Must stop here when the kind is missing: cat[i] below would quietly insert an empty
            // record and the later checks would report nonsense.
            ASSERT_EQ(cat.count(i), 1u) << "kind " << i << " missing";
            const tilefile_record& rec = cat[i].rec;
            EXPECT_EQ(rec.flag, r.flag);
            // rfind with position 0 can match only at the start, so this is a prefix test.
            EXPECT_EQ(rec.name.rfind("data/tiles/", 0), 0u) << rec.name;
            std::unique_ptr<tile_info> d = process_tile(i, rec.flag, rec.name.c_str());
            // The limit covers the name and its suffix together. "data/tiles/" takes 11 of the 39
            // characters, which leaves 28 for the rest of the name and the longest suffix.
            for (int k = 0; k < d->num_images; ++k)
                EXPECT_LE((rec.name + d->suffix[k]).size(), 39u) << rec.name << d->suffix[k];
        }
}

// Counts the pixels of a surface that are not its colour key.
int opaque_pixels(SDL_Surface* s) {
    // On a surface without a colour key every pixel counts, so a 32x32 background gives 1024.
    int n = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (!(s->flags & SDL_SRCCOLORKEY) || raw_pixel(s, x, y) != s->format->colorkey) ++n;
    return n;
}

TEST(GeneratedTiles, EveryImageLoadsAt32x32SpritesWithAColourKey) {
    std::vector<Record> cat = read_catalogue();
    ASSERT_FALSE(cat.empty());
    int images = 0;
    for (const Record& r : cat) {
        std::unique_ptr<tile_info> d = process_tile(r.rec.index, r.rec.flag, r.rec.name.c_str());
        // Backgrounds fill their cell and must have no colour key; all other kinds must have one.
        // The comparison further down fails in either direction.
        bool sprite = !tile_kind::is_background(r.rec.index);
        for (int k = 0; k < d->num_images; ++k) {
            std::string file = r.rec.name + d->suffix[k];
            SCOPED_TRACE("tilefile:" + std::to_string(r.line) + " " + file);
            SurfacePtr s = load(kGame + "/" + file);
            ASSERT_TRUE(s) << IMG_GetError();
            EXPECT_EQ(s->w, tile_size);
            EXPECT_EQ(s->h, tile_size);
            EXPECT_EQ((s->flags & SDL_SRCCOLORKEY) != 0, sprite);
            int opaque = opaque_pixels(s.get());
            EXPECT_GT(opaque, 20) << "next to nothing to see";
            bool character = tile_kind::is_monster(r.rec.index) || r.rec.index == tile_kind::hero;
            if (character) {
                // At 32x32 this is 768 of 1024 pixels, so at least a quarter of the cell must show
                // what lies behind the creature.
                EXPECT_LT(opaque, tile_size * tile_size * 3 / 4)
                    << "a creature that hides its whole cell";
            }
            ++images;
        }
    }
    // A lower bound of 435 pictures, so a catalogue that has lost many records cannot pass just
    // because the few that remain are good.
    EXPECT_GE(images, 16 * 24 + 51);
}

// The game's own catalogue reader loads the tree (it ends the program when an
// image is missing).
TEST(GeneratedTiles, TheGameLoadsTheCatalogue) {
    std::string old;
    {
        // With a null buffer getcwd allocates one itself, which is why it is freed after the copy
        // into the string.
        char* cwd = getcwd(nullptr, 0);
        old = cwd ? cwd : "/";
        free(cwd);
    }
    // Names in the catalogue are relative, such as "data/tiles/...", so the loader has to run from
    // inside the game tree.
    ASSERT_EQ(chdir(kGame.c_str()), 0);
    Tiles tiles;
    tiles.load_tileimages("tilefile");
    // Goes back before the probes, so a failing probe does not leave the following tests in the
    // wrong directory.
    ASSERT_EQ(chdir(old.c_str()), 0);
    struct Probe {
        int index, last_image;
    };
    // last_image counts from 0: asking the hero for 50 needs 51 loaded pictures. Probing the high
    // end shows an animation that was cut short, which frame 0 would not.
    const Probe probes[] = {{0, 0},
                            {35, 0},
                            {tile_kind::monster_first, 26},
                            {tile_kind::monster_last, 23},
                            {tile_kind::teleporter, 2},
                            {tile_kind::exit, 1},
                            {tile_kind::door_last, 2},
                            {tile_kind::hero, 50}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.index);
        ASSERT_NE(tiles.get_frame(p.index, p.last_image), nullptr);
        EXPECT_EQ(tiles.get_frame(p.index, p.last_image)->w, tile_size);
    }
}

// Pixel rows [y0, y1] of two pictures differ somewhere.
bool rows_differ(SDL_Surface* a, SDL_Surface* b, int y0, int y1) {
    // Colours are compared, not raw values, because two files can order their palettes
    // differently. The loop runs over a's width and reads b at the same places, so b must be at
    // least as large; the callers pass tiles of one size.
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < a->w; ++x) {
            Uint8 ra, ga, ba, rb, gb, bb;
            SDL_GetRGB(raw_pixel(a, x, y), a->format, &ra, &ga, &ba);
            SDL_GetRGB(raw_pixel(b, x, y), b->format, &rb, &gb, &bb);
            if (ra != rb || ga != gb || ba != bb) return true;
        }
    return false;
}

// Empty when the kind is not in the catalogue, when it has fewer pictures than asked for, or when
// the file does not load. Callers assert on the result, so all three count as failures.
SurfacePtr image_of(const std::map<int, Record>& cat, int index, int image) {
    auto it = cat.find(index);
    if (it == cat.end()) return nullptr;
    const tilefile_record& rec = it->second.rec;
    std::unique_ptr<tile_info> d = process_tile(index, rec.flag, rec.name.c_str());
    if (image >= d->num_images) return nullptr;
    return load(kGame + "/" + rec.name + d->suffix[image]);
}

// A wall shows its lit face only where the cell to the south is open, and
// its rim only on the sides where it ends, so rooms read clearly.
TEST(GeneratedTiles, WallsFollowTheirNeighbourMask) {
    std::map<int, Record> cat = catalogue_by_index();
    struct Side {
        // The bit this side has in the neighbour mask; set means there is wall on that side.
        int bit;
        int y0, y1;  // rows that must change when the neighbour on that side is wall
        const char* name;
    };
    const Side sides[] = {{1, 0, 1, "north"}, {4, 24, 31, "south"}};
    for (int base : {20, 36})
        for (const Side& side : sides)
            for (int mask = 0; mask < 16; ++mask) {
                // Each pair is met once, from the mask without the bit. Mask 0 on the south side
                // of base 20 compares kinds 20 and 24; mask 4 would only find the same pair again.
                // That leaves eight pairs per side and base.
                if (mask & side.bit) continue;
                SCOPED_TRACE("wall " + std::to_string(base) + " mask " + std::to_string(mask) +
                             " " + side.name);
                SurfacePtr open = image_of(cat, base + mask, 0);
                SurfacePtr closed = image_of(cat, base + (mask | side.bit), 0);
                ASSERT_TRUE(open && closed);
                EXPECT_TRUE(rows_differ(open.get(), closed.get(), side.y0, side.y1));
            }
}

// The facings and walking frames are drawn, not copied: every monster and
// the hero look different facing north and south, step between frames, and
// the hero's attack frames differ from his walk.
TEST(GeneratedTiles, CreaturesTurnWalkAndStrike) {
    std::map<int, Record> cat = catalogue_by_index();
    struct Pair {
        // Picture numbers, used as positions in the suffix list that process_tile gives for the
        // kind.
        int a, b;
        const char* what;
    };
    const Pair creature_pairs[] = {
        {0, 12, "north and south"}, {6, 18, "east and west"}, {12, 14, "walking frames 1 and 3"}};
    const Pair hero_pairs[] = {{12, 36, "walking and striking"}, {36, 38, "attack frames 1 and 3"}};
    std::vector<int> kinds;
    for (int i = tile_kind::monster_first; i <= tile_kind::monster_last; ++i) kinds.push_back(i);
    kinds.push_back(tile_kind::hero);
    for (int index : kinds) {
        // Each kind starts from the shared pairs. The ones that use pictures 36 and 38 are added
        // for the hero alone, since image_of returns an empty pointer for a picture a kind does
        // not have.
        std::vector<Pair> pairs(std::begin(creature_pairs), std::end(creature_pairs));
        if (index == tile_kind::hero)
            pairs.insert(pairs.end(), std::begin(hero_pairs), std::end(hero_pairs));
        for (const Pair& p : pairs) {
            SCOPED_TRACE(std::to_string(index) + ": " + p.what);
            SurfacePtr a = image_of(cat, index, p.a), b = image_of(cat, index, p.b);
            ASSERT_TRUE(a && b);
            // Rows 0 to 31 are the whole tile, so a difference of one pixel anywhere is enough.
            EXPECT_TRUE(rows_differ(a.get(), b.get(), 0, 31));
        }
    }
}

TEST(GeneratedTiles, PlaceholderLoads) {
    SurfacePtr s = load(kGame + "/data/TEMP.gif");
    ASSERT_TRUE(s) << IMG_GetError();
    EXPECT_EQ(s->w, tile_size);
    EXPECT_EQ(s->h, tile_size);
}

TEST(GeneratedMenu, PicturesLoadAndFitTheirPlaces) {
    // The order matters: i sets the height on the screen at which each button is checked.
    const char* buttons[] = {"new", "options", "quit", "resume"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(buttons[i]);
        std::string base = kGame + "/data/menu/menu_" + buttons[i];
        SurfacePtr normal = load(base + "_1.gif"), lit = load(base + "_2.gif");
        ASSERT_TRUE(normal) << IMG_GetError();
        ASSERT_TRUE(lit) << IMG_GetError();
        // The two states are drawn at the same place, so a difference in size would leave part of
        // one showing or make the button jump.
        EXPECT_EQ(normal->w, lit->w);
        EXPECT_EQ(normal->h, lit->h);
        // Buttons stand at x 300, y 50 + 100 i, and must not overlap.
        EXPECT_LE(300 + lit->w, 640);
        // Buttons start 100 pixels apart, so a taller one would run into the next. The fourth
        // starts at y 350.
        EXPECT_LE(lit->h, 100);
        EXPECT_LE(50 + 100 * i + lit->h, 480);
    }
    SurfacePtr title = load(kGame + "/data/menu/title.gif");
    ASSERT_TRUE(title) << IMG_GetError();
    // With its corner at (25, 50) the title may be at most 275 wide and 125 high. It then ends
    // before the buttons at x 300 and above the hero picture at y 175.
    EXPECT_LE(25 + title->w, 300);
    EXPECT_LE(50 + title->h, 175);

    // The hero picture: 8 bits, its top-left pixel is the background.
    SurfacePtr drux = load(kGame + "/data/menu/drux.gif");
    ASSERT_TRUE(drux) << IMG_GetError();
    ASSERT_EQ(drux->format->BitsPerPixel, 8);
    // From (25, 175) there is room for 275 by 305 pixels.
    EXPECT_LE(25 + drux->w, 300);
    EXPECT_LE(175 + drux->h, 480);
    Uint8 bg = static_cast<Uint8*>(drux->pixels)[0];
    // The background is taken from one pixel, so two more corners must hold the same index; a
    // figure reaching into the first corner would otherwise be treated as background.
    EXPECT_EQ(raw_pixel(drux.get(), drux->w - 1, 0), bg);
    EXPECT_EQ(raw_pixel(drux.get(), 0, drux->h - 1), bg);
    int figure = 0;
    // Each comparison adds 0 or 1, so figure counts the pixels that differ from the background.
    for (int y = 0; y < drux->h; ++y)
        for (int x = 0; x < drux->w; ++x) figure += raw_pixel(drux.get(), x, y) != bg;
    EXPECT_GT(figure, drux->w * drux->h / 10);
}

TEST(GeneratedFonts, StripFontsScanTo94Glyphs) {
    struct Case {
        const char* file;
        bool yellow;
    };
    const Case cases[] = {{"font/24P_Arial_NeonYellow.png", true},
                          {"font/24P_Copperplate_Blue.png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SDL_Surface* img = IMG_Load((kGame + "/" + c.file).c_str());
        ASSERT_NE(img, nullptr) << IMG_GetError();
        EXPECT_GE(img->h, 22);
        EXPECT_LE(img->h, 28);
        // Mapped into the picture's own format, so it can be compared directly with raw_pixel.
        Uint32 magenta = SDL_MapRGB(img->format, 255, 0, 255);
        int runs = 0;
        // Only the first pixel of each magenta run in the top row is counted, however wide the run
        // is. 95 separators enclose 94 glyphs, one for each character from '!' (33) to '~' (126).
        for (int x = 0; x < img->w; ++x)
            if (raw_pixel(img, x, 0) == magenta && (x == 0 || raw_pixel(img, x - 1, 0) != magenta))
                ++runs;
        EXPECT_EQ(runs, 95);
        // The bottom-left pixel stands for the background. If it were magenta, background and
        // separators could not be told apart.
        Uint32 key = raw_pixel(img, 0, img->h - 1);
        EXPECT_NE(key, magenta);
        // The glyphs carry the font's colour.
        long r = 0, g = 0, b = 0, n = 0;
        // Starts below row 0, whose magenta marks would spoil the average colour.
        for (int y = 1; y < img->h; ++y)
            for (int x = 0; x < img->w; ++x) {
                Uint32 p = raw_pixel(img, x, y);
                if (p == key) continue;
                Uint8 pr, pg, pb;
                SDL_GetRGB(p, img->format, &pr, &pg, &pb);
                r += pr;
                g += pg;
                b += pb;
                ++n;
            }
        // Asks for more than 1880 glyph pixels, and as an ASSERT it also keeps the divisions below
        // from dividing by zero.
        ASSERT_GT(n, 94 * 20);
        if (c.yellow) {
            // Red and green must each average more than twice the blue: with an average blue of
            // 60, both have to be above 120.
            EXPECT_GT(r / n, 2 * (b / n));
            EXPECT_GT(g / n, 2 * (b / n));
        } else {
            EXPECT_GT(b / n, r / n + 40);
        }
        // The game's reader finds the same glyphs.
        SFont_Font* font = SFont_InitFont(img);
        ASSERT_NE(font, nullptr);
        // The reader stores two positions for each separator, 190 in all.
        EXPECT_EQ(font->NumPos, 2 * 95);
        // The strip has no glyph for the space, as it begins at '!'. The reader gives the space
        // the width of '!'.
        EXPECT_EQ(SFont_TextWidth(font, " "), SFont_TextWidth(font, "!"));
        EXPECT_GT(SFont_TextWidth(font, "W"), SFont_TextWidth(font, "i"));
        SFont_FreeFont(font);
    }
}

TEST(GeneratedFonts, FontdataHasAGlyphForEveryPrintableCharacter) {
    std::string path = kGame + "/font/fontdata";
    std::unique_ptr<Font_Set> font =
        Coolfont::load_font(std::fopen(path.c_str(), "rb"), path.c_str());
    ASSERT_TRUE(font);
    // The space is checked for width alone and stays out of the loop, which demands at least one
    // lit cell.
    EXPECT_GT(font->letters[' '].width, 0);
    for (int c = 33; c <= 126; ++c) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c)));
        const Graphic_Letter& g = font->letters[c];
        ASSERT_GE(g.width, 1);
        ASSERT_LE(g.width, 7);
        int lit = 0, outside = 0;
        for (int r = 0; r < 11; ++r)
            for (int k = 0; k < 7; ++k) {
                // A glyph is stored as 11 rows of 7 cells whatever its width. In a letter of width
                // 3, columns 3 to 6 of each row must stay blank, and a mark there is counted as
                // outside.
                bool on = g.data[7 * r + k] == 'X';
                (k < g.width ? lit : outside) += on;
            }
        EXPECT_GT(lit, 0);
        EXPECT_EQ(outside, 0);
    }
    // Letters that differ look different.
    EXPECT_NE(std::string(reinterpret_cast<const char*>(font->letters['O'].data), 77),
              std::string(reinterpret_cast<const char*>(font->letters['Q'].data), 77));
}

// ---- The builder itself ----------------------------------------------------

const std::string kQgfx = kGame + "/../tools/gfx/qgfx";

struct QgfxRun {
    // The exit code, or -1 when the builder did not end by a normal exit.
    int status;
    std::string err;
};

// Runs the builder on sources in `src`, writing into `out`.
QgfxRun run_qgfx(const std::string& src, const std::string& out) {
    // The quotes keep paths with spaces whole. Messages go to qgfx.err in the current directory,
    // so callers need a ScratchDir; each run overwrites the last one's text.
    std::string cmd = "'" + kQgfx + "' '" + src + "' '" + out + "' '" + out + "' 2>qgfx.err";
    int st = std::system(cmd.c_str());
    std::ifstream in("qgfx.err");
    std::stringstream ss;
    ss << in.rdbuf();
    // std::system returns a wait status, not an exit code, and WEXITSTATUS has a meaning only when
    // WIFEXITED holds.
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, ss.str()};
}

int count_lines(const std::string& path) {
    std::ifstream in(path);
    int n = 0;
    std::string s;
    while (std::getline(in, s)) ++n;
    return n;
}

TEST(Qgfx, SameSourcesGiveTheSameBytes) {
    ScratchDir dir;
    std::string src = std::string(SOURCE_DIR) + "/content/gfx";
    ASSERT_EQ(run_qgfx(src, "a").status, 0);
    ASSERT_EQ(run_qgfx(src, "b").status, 0);
    // diff -r also reports a file that is in one tree and not the other, so the lists of files
    // must match as well as their bytes.
    EXPECT_EQ(std::system("diff -r a b >/dev/null"), 0);
    // And the normal build made the same catalogue from them.
    EXPECT_EQ(std::system(("cmp -s a/tilefile '" + kGame + "/tilefile'").c_str()), 0);
    EXPECT_EQ(std::system(("cmp -s a/font/fontdata '" + kGame + "/font/fontdata'").c_str()), 0);
}

TEST(Qgfx, SourceMistakesStopWithFileAndLine) {
    struct Case {
        const char* file;    // below content/gfx
        const char* append;  // lines added at its end
        int wrong;           // which of them (0 the first) the message names
        const char* message;
    };
    // Each text is appended to an otherwise good source. An unknown operation is reported on its
    // own line, the second one appended, hence 1; a picture without "end" is reported at its "pic"
    // line, hence 0.
    const Case cases[] = {
        {"palette.txt", "ramp oops #12345\n", 0, "bad colour"},
        {"palette.txt", "ramp stone #101010\n", 0, "defined twice"},
        {"pics/items.txt", "pic bad\n  splat 1 2\nend\n", 1, "unknown picture operation"},
        {"pics/items.txt", "pic bad2\n  ellipse 5 5 2 2 nosuchramp\nend\n", 1,
         "unknown colour ramp"},
        {"pics/items.txt", "pic bad3\n  ellipse 5 5 2 2 gold seeed=4\nend\n", 1, "unknown option"},
        {"pics/items.txt", "pic bad4\n  rect 9 9 2 2 gold\nend\n", 1, "corners out of order"},
        {"pics/items.txt", "pic bad5\n  fill gold\n", 0, "has no \"end\""},
        {"models/monsters.txt", "model m\n  ell a 0 0 0 1 1 1 stone jump=3\nend\n", 1,
         "unknown option"},
        {"catalogue.txt", "300 nope 0 pic key\n", 0, "index must be 0 to 255"},
        {"catalogue.txt", "193 key2 0 pic key\n", 0, "index 193 given twice"},
        {"catalogue.txt", "230 thing 0 pic nopicture\n", 0, "unknown picture"},
        {"catalogue.txt", "222 thing 0 pic tele\n", 0, "needs 1 frames"},
        {"font7x11.txt", "glyph A\nXX\n", 0, "drawn twice"},
        {"font7x11.txt", "glyph space 3\n", 0, "drawn twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::string(": ") + c.append);
        // A new directory for each case, so one planted mistake is not still there in the next.
        ScratchDir dir;
        std::string src = std::string(SOURCE_DIR) + "/content/gfx";
        ASSERT_EQ(std::system(("cp -r '" + src + "' src").c_str()), 0);
        std::string file = "src/" + std::string(c.file);
        // The number of the first appended line, provided the file ends with a newline. In a file
        // of 40 lines that is 41, and a mistake with wrong = 1 is expected at 42.
        int line = count_lines(file) + 1;
        {
            // The inner scope closes the stream, which puts the text on disk before the builder
            // reads it.
            std::ofstream out(file, std::ios::app);
            out << c.append;
        }
        QgfxRun r = run_qgfx("src", "out");
        EXPECT_EQ(r.status, 1);
        std::string where = file + ":" + std::to_string(line + c.wrong) + ": ";
        // The message has to begin with the place, using the path as it was given to the builder.
        EXPECT_EQ(r.err.rfind(where, 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Exactly one line: the builder stops at the first mistake and does not go on to report
        // what follows from it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
