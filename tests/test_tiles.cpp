// The tile catalogue: the "tilefile" line rules, the images each range
// loads, copies that share a kind's descriptor and images, and the exits for
// missing images and malformed records.
#include <gtest/gtest.h>

#include <string>

#include "failure_of.h"
#include "geometry.h"
#include "media_fixtures.h"
#include "misc.h"
#include "testutil.h"
#include "tile_kinds.h"
#include "tiles.h"

namespace {

// The colours carry no weight in the checks below, which tell images apart by width or by pointer.
// An image that must be recognised therefore needs a size of its own, not just another colour.
const qw::Rgb kRed{200, 0, 0};
const qw::Rgb kBlue{0, 0, 200};

// Writes the images a record of `name` loads, image i being i + 1 pixels
// wide and 2 high, so a slot's width tells which file it holds.
void write_kind_images(const std::string& name, int index, int flag) {
    // The file names come from the descriptor process_tile builds for this index and flag, so the
    // set written follows that list. A test that wants an image to be missing passes a flag whose
    // list is shorter.
    std::unique_ptr<tile_info> d = process_tile(index, flag, name.c_str());
    for (int i = 0; i < d->num_images; ++i) write_flat_gif(name + d->suffix[i], i + 1, 2, kRed);
}

}  // namespace

struct LineCase {
    const char* line;
    TileLineKind kind;
    // These four and the name are compared for TILELINE_RECORD alone; in the other rows the zeros
    // and the empty name are filler.
    int index, flag, hitpoints, damage;
    const char* name;
};

TEST(TilefileLine, ClassifiesAndParsesEachKindOfLine) {
    // The parser has to put exactly this number in a field the line does not give, so that a
    // caller can tell "left out" from a written 0 or -2.
    const int U = -9999;  // a number the line leaves out
    // The rows pin the borders between kinds. One leading space makes a line blank, while a
    // leading tab still allows a record. The index must lie in 0 to 255, and 4294967296 must not
    // wrap round to 0. Parsing stops at the first word that is no number, so in "1 x 3" the 3 is
    // not taken as damage. Numbers after the name may use the whole int range: 2147483647 is
    // accepted and 2147483648 is TILELINE_TOO_LARGE.
    const LineCase cases[] = {
        {"# 12 data/tiles/floor0 0 1 1", TILELINE_COMMENT, 0, 0, 0, 0, ""},
        {"#", TILELINE_COMMENT, 0, 0, 0, 0, ""},
        {" 12 data/tiles/floor0 0 1 1", TILELINE_BLANK, 0, 0, 0, 0, ""},
        {"", TILELINE_EMPTY, 0, 0, 0, 0, ""},
        {"\r", TILELINE_EMPTY, 0, 0, 0, 0, ""},
        {"12 data/tiles/floor0", TILELINE_RECORD, 12, U, U, U, "data/tiles/floor0"},
        {"12 data/tiles/floor0\r", TILELINE_RECORD, 12, U, U, U, "data/tiles/floor0"},
        {"180 data/tiles/orc 1", TILELINE_RECORD, 180, 1, U, U, "data/tiles/orc"},
        {"180 data/tiles/orc 1 20", TILELINE_RECORD, 180, 1, 20, U, "data/tiles/orc"},
        {"180 data/tiles/orc 1 20 3 and a note", TILELINE_RECORD, 180, 1, 20, 3, "data/tiles/orc"},
        {"255\tdata/tiles/hero   0  5 -2", TILELINE_RECORD, 255, 0, 5, -2, "data/tiles/hero"},
        {"\t7 data/tiles/sand", TILELINE_RECORD, 7, U, U, U, "data/tiles/sand"},
        {"180 data/tiles/orc 1 x 3", TILELINE_RECORD, 180, 1, U, U, "data/tiles/orc"},
        {"0 a", TILELINE_RECORD, 0, U, U, U, "a"},
        {"256 data/tiles/big", TILELINE_BAD, 0, 0, 0, 0, ""},
        {"-1 data/tiles/neg", TILELINE_BAD, 0, 0, 0, 0, ""},
        {"4294967296 data/tiles/wrap", TILELINE_BAD, 0, 0, 0, 0, ""},
        {"12", TILELINE_BAD, 0, 0, 0, 0, ""},
        {"12   \r", TILELINE_BAD, 0, 0, 0, 0, ""},
        {"floor data/tiles/floor0", TILELINE_BAD, 0, 0, 0, 0, ""},
        {"\t", TILELINE_BAD, 0, 0, 0, 0, ""},
        {"180 data/tiles/orc 2147483648", TILELINE_TOO_LARGE, 0, 0, 0, 0, ""},
        {"180 data/tiles/orc 1 -2147483649", TILELINE_TOO_LARGE, 0, 0, 0, 0, ""},
        {"180 data/tiles/orc 1 2 99999999999999999999999", TILELINE_TOO_LARGE, 0, 0, 0, 0, ""},
        {"180 data/tiles/orc 2147483647 -2147483648", TILELINE_RECORD, 180, 2147483647, -2147483648,
         U, "data/tiles/orc"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(std::string("line \"") + c.line + "\"");
        tilefile_record rec;
        EXPECT_EQ(classify_tilefile_line(c.line, &rec), c.kind);
        if (c.kind != TILELINE_RECORD) continue;
        EXPECT_EQ(rec.index, c.index);
        EXPECT_EQ(rec.name, c.name);
        EXPECT_EQ(rec.flag, c.flag);
        EXPECT_EQ(rec.hitpoints, c.hitpoints);
        EXPECT_EQ(rec.damage, c.damage);
    }
}

// A new kind already has three slots, each null, while its descriptor counts 0 images: the two
// counts are separate. Slots -1 and 3 lie just outside the table and must answer null as well.
// With no image 0 the size is 0 by 0.
TEST(Tiledata, NewKindIsEmpty) {
    Tiledata t;
    EXPECT_EQ(t.get_name(), "");
    EXPECT_EQ(t.get_frames(), 0);
    EXPECT_EQ(t.get_num_images(), 3);
    for (int i : {-1, 0, 1, 2, 3}) EXPECT_EQ(t.get_image(i), nullptr) << "slot " << i;
    EXPECT_EQ(t.get_width(), 0);
    EXPECT_EQ(t.get_height(), 0);
    tile_info* d = t.get_tile_info();
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->name, " ");
    EXPECT_STREQ(d->first_string, " ");
    EXPECT_STREQ(d->second_string, " ");
    EXPECT_STREQ(d->third_string, " ");
    EXPECT_EQ(d->suffix, nullptr);
    const int numbers[] = {d->num_images, d->first_prop, d->second_prop, d->third_prop,
                           d->first_min,  d->first_max,  d->second_min,  d->second_max,
                           d->third_min,  d->third_max};
    for (int n : numbers) EXPECT_EQ(n, 0);
}

// set_tile_info copies the property numbers and strings, but the name, the image count and the
// suffix list do not come from the argument. The kind's own name stays, num_images becomes the 2
// given to set_frames, and suffix stays null.
TEST(Tiledata, SetTileInfoTakesValuesButKeepsNameFramesAndNoSuffixes) {
    Tiledata t;
    t.set_name("data/tiles/gen");
    t.set_frames(2);
    std::unique_ptr<tile_info> d = process_tile(tile_kind::generator, 0, "data/tiles/gen");
    // The source is destroyed right after this call and the strings are compared later, so a kind
    // that merely kept the source's pointers would be reading freed memory in those checks.
    t.set_tile_info(d.get());
    d.reset();  // the kind keeps nothing of it
    tile_info* mine = t.get_tile_info();
    EXPECT_STREQ(mine->name, "data/tiles/gen");
    EXPECT_EQ(mine->num_images, 2);  // the kind's frame count, not the image count
    EXPECT_EQ(mine->second_prop, 1);
    EXPECT_EQ(mine->second_min, tile_kind::monster_first);
    EXPECT_EQ(mine->second_max, tile_kind::monster_last);
    EXPECT_STREQ(mine->second_string, "monster index");
    EXPECT_EQ(mine->third_min, -1);
    EXPECT_EQ(mine->third_max, 500);
    EXPECT_STREQ(mine->third_string, "hitpoints");
    EXPECT_STREQ(mine->first_string, " ");
    EXPECT_EQ(mine->suffix, nullptr);
}

// load_image reports 1 for success and 0 for failure, and does not end the program itself. That
// differs from load_tileimages, where a missing image is fatal.
TEST(Tiledata, LoadImageFillsOnlyExistingSlots) {
    ScratchDir dir;
    write_flat_gif("a.gif", 5, 3, kRed);
    Tiledata t;
    t.set_num_images(2);
    EXPECT_EQ(t.get_num_images(), 2);
    EXPECT_EQ(t.load_image(1, "a.gif"), 1);
    EXPECT_EQ(t.get_image(0), nullptr);
    ASSERT_NE(t.get_image(1), nullptr);
    EXPECT_EQ(t.get_image(1)->w, 5);
    EXPECT_EQ(t.get_width(), 0);  // image 0 is what sizes a kind
    EXPECT_EQ(t.load_image(0, "missing.gif"), 0);
    // With two slots the valid numbers are 0 and 1. The file a.gif exists, so the slot number is
    // the one possible reason for these two refusals.
    EXPECT_EQ(t.load_image(2, "a.gif"), 0);
    EXPECT_EQ(t.load_image(-1, "a.gif"), 0);
    EXPECT_EQ(t.get_image(2), nullptr);
    EXPECT_EQ(t.load_image(0, "a.gif"), 1);
    EXPECT_EQ(t.get_width(), 5);
    EXPECT_EQ(t.get_height(), 3);
}

// Assignment and copy construction are shallow: the copies point at the same descriptor and the
// same surfaces, so a change made through one is seen through the other. The name is the
// exception, as each copy can be renamed alone.
TEST(Tiledata, CopiesShareDescriptorAndImages) {
    ScratchDir dir;
    write_flat_gif("a.gif", 4, 4, kRed);
    write_flat_gif("b.gif", 6, 6, kBlue);
    Tiledata slot;
    slot.set_name("kind");
    slot.set_num_images(1);
    ASSERT_EQ(slot.load_image(0, "a.gif"), 1);

    Tiledata copy;
    copy = slot;
    EXPECT_EQ(copy.get_name(), "kind");
    EXPECT_EQ(copy.get_tile_info(), slot.get_tile_info());
    EXPECT_EQ(copy.get_image(0), slot.get_image(0));
    slot.get_tile_info()->first_prop = 7;
    EXPECT_EQ(copy.get_tile_info()->first_prop, 7);

    {
        // The copy constructor is tried in a scope of its own so that its destructor runs before
        // the next checks. If that destructor freed the surfaces, the slot would be left with a
        // dangling pointer.
        Tiledata passing(slot);  // a copy that goes away frees nothing
        EXPECT_EQ(passing.get_image(0), slot.get_image(0));
    }
    ASSERT_NE(slot.get_image(0), nullptr);
    EXPECT_EQ(slot.get_image(0)->w, 4);

    // A new table in the slot leaves the copy's images where they were.
    SDL_Surface* old_image = copy.get_image(0);
    // Asking for the same count again still has to give the slot a new table. Were the old one
    // reused, loading b.gif would also change the image that the copy shows, from 4 pixels wide to
    // 6.
    slot.set_num_images(1);
    ASSERT_EQ(slot.load_image(0, "b.gif"), 1);
    EXPECT_EQ(copy.get_image(0), old_image);
    EXPECT_EQ(copy.get_image(0)->w, 4);
    EXPECT_EQ(slot.get_image(0)->w, 6);
    copy.set_name("renamed");
    EXPECT_EQ(slot.get_name(), "kind");
}

TEST(Tiles, ReadsRecordsAndSkipsCommentsBlankLedAndEmptyLines) {
    ScratchDir dir;
    write_flat_gif("data/tiles/floor0.gif", tile_size, tile_size, kRed);
    write_flat_gif("data/tiles/key.gif", 20, 24, kBlue);
    // Slots 13 and 14 have no images: loading either record would stop the
    // program, so reaching the checks shows they were skipped.
    write_file("tilefile",
               "# the catalogue\n"
               "#13 data/tiles/nothing 0 0 0\n"
               " 14 data/tiles/nothing 0 0 0\n"
               "\n"
               "\r\n"
               "12 data/tiles/floor0\r\n"
               "193 data/tiles/key 0 5 5\n");
    // The one load covers both line endings, as the floor record ends in a carriage return and the
    // key record does not. The name check on slot 12 would show a stray return character.
    Tiles tiles;
    tiles.load_tileimages("tilefile");
    EXPECT_EQ(tiles.get_tilefile_name(), "tilefile");

    Tiledata* floor = tiles.get_tiledata(12);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->get_name(), "data/tiles/floor0");
    EXPECT_EQ(floor->get_num_images(), 1);
    EXPECT_NE(floor->get_image(0), nullptr);
    EXPECT_EQ(floor->get_frames(), 0);
    tile_info* d = floor->get_tile_info();
    EXPECT_STREQ(d->name, "data/tiles/floor0");
    // The descriptor's count follows the kind's frame count, which is 0 here, and not the one
    // image loaded. Use get_num_images to learn how many slots there are.
    EXPECT_EQ(d->num_images, 0);
    EXPECT_EQ(d->first_prop, 1);
    EXPECT_STREQ(d->first_string, "walkable");
    EXPECT_EQ(d->second_max, 10000);
    EXPECT_STREQ(d->second_string, "damage");

    EXPECT_EQ(tiles.get_name(193), "data/tiles/key");
    EXPECT_EQ(tiles.get_tiledata(193)->get_width(), 20);
    EXPECT_EQ(tiles.get_tiledata(193)->get_height(), 24);
    EXPECT_EQ(tiles.get_frame(193, 0), tiles.get_tiledata(193)->get_image(0));
    // A key has a single image, so frame 1 is one past the end and gives null rather than a repeat
    // of frame 0.
    EXPECT_EQ(tiles.get_frame(193, 1), nullptr);

    // Slots 13 and 14 appear only in skipped lines, and 0 and 254 not at all. They keep the three
    // empty slots of a new kind, which shows that no part of a skipped line was applied.
    for (int untouched : {0, 13, 14, 254}) {
        EXPECT_EQ(tiles.get_name(untouched), "") << untouched;
        EXPECT_EQ(tiles.get_tiledata(untouched)->get_num_images(), 3) << untouched;
    }
    EXPECT_EQ(tiles.get_tiledata(-1), nullptr);
    EXPECT_EQ(tiles.get_tiledata(256), nullptr);
    // get_tiledata gives null for 256, so get_frame has to deal with a bad index itself before it
    // looks for an image.
    EXPECT_EQ(tiles.get_frame(256, 0), nullptr);
}

// A catalogue that is not there is no error: the load returns, prints nothing and leaves the names
// empty. The file name is remembered all the same, so get_tilefile_name does not prove that
// anything was read.
TEST(Tiles, MissingCatalogueLeavesEveryKindEmptyAndSaysNothing) {
    ScratchDir dir;
    Tiles tiles;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    tiles.load_tileimages("tilefile");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(tiles.get_tilefile_name(), "tilefile");
    for (int i = 0; i < Tiles::NUM_TILES; ++i) ASSERT_EQ(tiles.get_name(i), "") << i;
}

struct CountCase {
    int index;
    int flag;  // -9999: left out of the line
    int images;
};

// Flag 1 adds three ranged images to a monster (24 + 3 = 27) and to the hero (48 + 3 = 51). Other
// flags, such as 2 or one left out, give a monster the plain 24. Doors, exits and the rest have
// fixed small counts in these rows.
TEST(Tiles, ImageCountsFollowTheRangeAndFlag) {
    const CountCase cases[] = {
        {tile_kind::monster_first, 1, 27},
        {tile_kind::monster_first + 3, 1, 27},
        {tile_kind::monster_first + 4, 0, 24},
        {tile_kind::monster_last, 0, 24},
        {tile_kind::monster_first + 8, 2, 24},
        {tile_kind::monster_first + 9, -9999, 24},
        {tile_kind::hero, 0, 48},
        {tile_kind::hero, 1, 51},
        {tile_kind::teleporter, 0, 3},
        {tile_kind::exit, 0, 2},
        {tile_kind::door_first, 1, 3},
        {tile_kind::generator, 0, 1},
        {60, 0, 1},
        {tile_kind::other_first + 9, 0, 1},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index) + " flag " + std::to_string(c.flag));
        // Each case gets a fresh directory, so images written for an earlier case cannot stand in
        // for one that this case failed to write.
        ScratchDir dir;
        std::string name = "data/tiles/k" + std::to_string(c.index);
        write_kind_images(name, c.index, c.flag);
        std::string line = std::to_string(c.index) + " " + name;
        if (c.flag != -9999) line += " " + std::to_string(c.flag) + " 1 1";
        write_file("tilefile", line + "\n");
        Tiles tiles;
        tiles.load_tileimages("tilefile");
        Tiledata* kind = tiles.get_tiledata(c.index);
        // This must be an ASSERT: with a wrong count the loop below would walk slots that do not
        // match the files written.
        ASSERT_EQ(kind->get_num_images(), c.images);
        // Slot i holds the file of suffix i: the files differ in width.
        for (int i = 0; i < c.images; ++i) {
            ASSERT_NE(kind->get_image(i), nullptr) << "slot " << i;
            EXPECT_EQ(kind->get_image(i)->w, i + 1) << "slot " << i;
        }
        EXPECT_EQ(kind->get_image(c.images), nullptr);
        // Image 0 sizes the kind. It was written 1 pixel wide and 2 high, whatever the width of
        // the later images.
        EXPECT_EQ(kind->get_width(), 1);
        EXPECT_EQ(kind->get_height(), 2);
    }
}

// Slots 0 to 23 hold the same sort of images with or without the flag, and the ranged ones are
// appended: 24 to 26 for a monster, 48 to 50 for the hero. Slot 23 still being 24 wide shows that
// the 9 pixel files did not land one slot early.
TEST(Tiles, RangedMonsterAndHeroImagesComeLast) {
    ScratchDir dir;
    const int orc = tile_kind::monster_first + 3, hero = tile_kind::hero;
    write_kind_images("data/tiles/orc", orc, 1);
    write_kind_images("data/tiles/hero", hero, 1);
    // The ranged images get a look of their own to tell them apart.
    for (const char* f : {"data/tiles/orc_range_1.gif", "data/tiles/hero_range_3.gif",
                          "data/tiles/hero_attack_n_1.gif"})
        write_flat_gif(f, 9, 9, kBlue);
    write_file("tilefile", std::to_string(orc) + " data/tiles/orc 1 1 1\n" + std::to_string(hero) +
                               " data/tiles/hero 1 1 1\n");
    Tiles tiles;
    tiles.load_tileimages("tilefile");
    EXPECT_EQ(tiles.get_frame(orc, 24)->w, 9);
    EXPECT_EQ(tiles.get_frame(orc, 23)->w, 24);
    EXPECT_EQ(tiles.get_frame(hero, 50)->w, 9);
    EXPECT_EQ(tiles.get_frame(hero, 24)->w, 9);
    EXPECT_EQ(tiles.get_frame(hero, 23)->w, 24);
}

// The name data/TEMP overrides what the index would ask for. Even a monster then gets one slot
// instead of its usual 24 or more, and its descriptor keeps the blank string and zero of a new
// kind.
TEST(Tiles, PlaceholderNameLoadsTheOneTempImage) {
    ScratchDir dir;
    write_flat_gif("data/TEMP.gif", tile_size, tile_size, kBlue);
    const int monster = tile_kind::monster_first + 8;
    write_file("tilefile", "40 data/TEMP 1 1 1\n" + std::to_string(monster) + " data/TEMP 1 1 1\n");
    Tiles tiles;
    tiles.load_tileimages("tilefile");
    for (int index : {40, monster}) {
        SCOPED_TRACE(index);
        Tiledata* kind = tiles.get_tiledata(index);
        EXPECT_EQ(kind->get_name(), "data/TEMP");
        EXPECT_EQ(kind->get_num_images(), 1);
        EXPECT_NE(kind->get_image(0), nullptr);
        EXPECT_STREQ(kind->get_tile_info()->first_string, " ");
        EXPECT_EQ(kind->get_tile_info()->first_prop, 0);
    }
}

TEST(Tiles, LaterRecordForAnIndexReplacesTheKind) {
    ScratchDir dir;
    write_flat_gif("data/tiles/first.gif", 10, 10, kRed);
    write_flat_gif("data/tiles/second.gif", 20, 20, kBlue);
    write_file("tilefile", "70 data/tiles/first\n");
    Tiles tiles;
    tiles.load_tileimages("tilefile");
    // This copy shares its images with slot 70 and outlives the reload below, so replacing the
    // kind in the slot must not free them.
    Tiledata held = *tiles.get_tiledata(70);  // an entity's copy of the first kind

    write_file("tilefile", "70 data/tiles/first\n70 data/tiles/second 0 0 0\n");
    // Here both records are in one file and the later line wins. The reload of the first object
    // further down covers the other case, a slot already filled by an earlier load.
    Tiles again;
    again.load_tileimages("tilefile");
    EXPECT_EQ(again.get_name(70), "data/tiles/second");
    EXPECT_EQ(again.get_tiledata(70)->get_width(), 20);

    tiles.load_tileimages("tilefile");
    EXPECT_EQ(tiles.get_name(70), "data/tiles/second");
    EXPECT_EQ(tiles.get_tiledata(70)->get_width(), 20);
    EXPECT_EQ(held.get_name(), "data/tiles/first");
    ASSERT_NE(held.get_image(0), nullptr);
    EXPECT_EQ(held.get_width(), 10);
}

// The name has 11 + 60 = 71 characters before any suffix is added. Slot 23 being 24 wide shows
// that the last of the 24 names was also built whole; a name cut short would not find its file.
TEST(Tiles, LongNamesBuildWholeFileNames) {
    ScratchDir dir;
    std::string name = "data/tiles/" + std::string(60, 'x');
    const int kind = tile_kind::monster_first + 4;
    write_kind_images(name, kind, 0);
    write_file("tilefile", std::to_string(kind) + " " + name + " 0\n");
    Tiles tiles;
    tiles.load_tileimages("tilefile");
    EXPECT_EQ(tiles.get_name(kind), name);
    EXPECT_EQ(tiles.get_frame(kind, 23)->w, 24);
}

TEST(TilesRefused, MissingImageStopsWithOneLine) {
    ScratchDir dir;
    const int orc = tile_kind::monster_first + 3;
    write_kind_images("data/tiles/orc", orc, 0);  // 24 images, not the 27 flag 1 needs
    write_flat_gif("data/tiles/floor0.gif", tile_size, tile_size, kRed);
    write_file("tilefile", "0 data/tiles/floor0\n" + std::to_string(orc) +
                               " data/tiles/orc 1 1 1\n1 data/tiles/gone\n");
    Tiles tiles;
    FatalExit f = failure_of([&] { tiles.load_tileimages("tilefile"); });
    // The first missing image is slot 24, orc_range_1. The reason after the colon is matched as
    // any text on one line, because its wording comes from the image loader.
    EXPECT_TRUE(
        line_is(f, "Couldn't load tile data/tiles/orc_range_1\\.gif: [^\n]+ \\(tilefile:2\\)"))
        << f.message;
    EXPECT_EQ(f.status, 1);
    write_file("tilefile", "3 data/tiles/gone 0\n");
    f = failure_of([&] { tiles.load_tileimages("tilefile"); });
    EXPECT_TRUE(line_is(f, "Couldn't load tile data/tiles/gone\\.gif: [^\n]+ \\(tilefile:1\\)"))
        << f.message;
    EXPECT_EQ(f.status, 1);
}

TEST(TilesRefused, MalformedRecordStopsNamingFileAndLine) {
    const char* const not_a_record =
        "cat:4: not a tile record (an index 0 to 255 and a name are needed)";
    // The first four rows break the index or the name. The last has a valid index and an existing
    // image, so the oversized number alone must be what stops it, with a message of its own.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {{"256 data/tiles/big", not_a_record},
                 {"-4 data/tiles/neg", not_a_record},
                 {"17", not_a_record},
                 {"name only", not_a_record},
                 {"0 data/tiles/floor0 1 99999999999",
                  "cat:4: a number of the tile record is too large for an int"}};
    for (const auto& c : cases) {
        ScratchDir dir;
        write_flat_gif("data/tiles/floor0.gif", tile_size, tile_size, kRed);
        // The case's line is the fourth, after a comment, a record and an empty line. The 4 in the
        // messages therefore requires skipped lines to be counted too, and "cat" shows that the
        // name printed is the one passed in.
        write_file("cat", std::string("# header\n0 data/tiles/floor0\n\n") + c.line + "\n");
        Tiles tiles;
        const FatalExit f = failure_of([&] { tiles.load_tileimages("cat"); });
        EXPECT_EQ(f.message, c.message) << c.line;
        EXPECT_EQ(f.status, 1) << c.line;
    }
}
