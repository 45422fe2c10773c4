// The hero record helpers, frame pacing and the tile descriptors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame.h"
#include "misc.h"
#include "tile_kinds.h"

namespace {

// Checks the hero record helpers, the frame limiter and the tile descriptors by comparing exact
// results. The pacing tests replace the real clock with one that moves only when told, so a list
// of work times gives one predictable list of return times and sleeps. The descriptor tests run a
// table of index, flag and name through process_tile, then look closer at the order of the image
// suffixes. The pacing rule and the clock are state held outside the tests, so the fixture puts
// both back after each test.
TEST(StartValues, NewGameState) {
    drux_info d{};
    // These three fields start with values other than the expected ones, which shows that
    // set_start_values overwrites a record already in use and does not only fill in a blank one.
    d.hitpoints = 7;
    d.next_level = 3;
    d.direction = DIR_N;
    set_start_values(&d);
    EXPECT_EQ(d.hitpoints, 200);
    EXPECT_EQ(d.base_health, 200);
    EXPECT_EQ(d.damage, 5);
    EXPECT_EQ(d.ranged, 1);
    EXPECT_EQ(d.dead, 0);
    EXPECT_EQ(d.keys, 0);
    EXPECT_EQ(d.level, 1);
    EXPECT_EQ(d.score, 0);
    EXPECT_EQ(d.direction, DIR_S);
    EXPECT_EQ(d.read_scroll, 0);
    EXPECT_EQ(d.level_done, 0);
    EXPECT_EQ(d.next_level, -1);
}

// The low 16 bits are kept, then read as signed for x and y and as unsigned for w and h. So 70000
// becomes 70000 - 65536 = 4464 and 32768 becomes -32768, while a width of -1 becomes 65535 and a
// width of 65536 becomes 0. Nothing is clamped to the nearest limit.
TEST(Makerect, EachValueCutTo16Bits) {
    struct Case {
        int x, y, w, h;
        Sint16 ex, ey;
        Uint16 ew, eh;
    };
    const Case cases[] = {
        {10, 20, 32, 32, 10, 20, 32, 32},
        {-5, 0, 0, 0, -5, 0, 0, 0},
        {0, -32768, -1, 65535, 0, -32768, 65535, 65535},
        {32768, 70000, 65536, 65537, -32768, 4464, 0, 1},
    };
    for (const Case& c : cases) {
        SDL_Rect r = makerect(c.x, c.y, c.w, c.h);
        EXPECT_EQ(r.x, c.ex) << c.x;
        EXPECT_EQ(r.y, c.ey) << c.y;
        EXPECT_EQ(r.w, c.ew) << c.w;
        EXPECT_EQ(r.h, c.eh) << c.h;
    }
}

// A name comes back for 0 and -1 too, so getting one does not show that such a level exists.
TEST(LevelFilename, DecimalWithoutPadding) {
    EXPECT_EQ(get_level_filename(1), "maps/level1.ppm");
    EXPECT_EQ(get_level_filename(0), "maps/level0.ppm");
    EXPECT_EQ(get_level_filename(3), "maps/level3.ppm");
    EXPECT_EQ(get_level_filename(12), "maps/level12.ppm");
    EXPECT_EQ(get_level_filename(-1), "maps/level-1.ppm");
}

// A pretend clock: sleeping moves it on, as does the frame's own work.
Uint32 fake_now;
// Holds the length of each sleep in order. An empty list means that no call slept at all.
std::vector<Uint32> fake_sleeps;
Uint32 fake_clock() { return fake_now; }
// The clock moves on by exactly ms, with none of the overshoot of a real sleep, so return times
// can be compared for equality.
void fake_sleep(Uint32 ms) {
    fake_sleeps.push_back(ms);
    fake_now += ms;
}

// Any test that calls wait_frame belongs on this fixture; with the real clock it would really
// sleep and its times would vary.
class PacingClock : public ::testing::Test {
  protected:
    void SetUp() override {
        fake_sleeps.clear();
        set_frame_clock(fake_clock, fake_sleep);
    }
    void TearDown() override {
        reset_frame_clock();
        // Without this, a test that chose the classic rule would hand it on to whatever runs next
        // in the same process.
        set_frame_pacing(FramePacing::even);
    }

    // Runs frames under the rule p, each call entered work[i] ms after the
    // previous call returned (work[0] is the start time); returns the times at
    // which wait_frame returned.
    std::vector<Uint32> run(FramePacing p, const std::vector<Uint32>& work) {
        // Choosing a rule also forgets the previous call, so one run can follow another with the
        // clock set back to 0 and no old deadline left over.
        set_frame_pacing(p);
        fake_now = 0;
        std::vector<Uint32> returns;
        for (Uint32 w : work) {
            // Uint32 addition wraps past 0xFFFFFFFF to 0, which lets the table carry a run across
            // the end of the clock.
            fake_now += w;
            wait_frame();
            // Any sleep has already moved fake_now by this point, so the value is the moment of
            // return and not that of entry.
            returns.push_back(fake_now);
        }
        return returns;
    }
    // The first entry is a start time and not a work time, so it is replaced: steady(5, 100, 3)
    // gives {5, 100, 100}. There must be at least one frame, because w[0] is written without a
    // check.
    static std::vector<Uint32> steady(Uint32 start, Uint32 work_ms, int frames) {
        std::vector<Uint32> w(frames, work_ms);
        w[0] = start;
        return w;
    }
};

// work and returns have one entry for each call, while sleeps has entries only for the calls that
// slept and is often shorter.
struct PacingCase {
    const char* name;
    FramePacing rule;
    std::vector<Uint32> work;  // the start time, then each frame's own work
    std::vector<Uint32> returns;
    std::vector<Uint32> sleeps;
};

// The counter passes to 0 at 151 ms after this start. In the classic run that falls between the
// returns at +110 and +210, in the even run between +150, which is exactly 0xFFFFFFFF, and +200.
const Uint32 near_wrap = 0xFFFFFFFFu - 150;  // wraps between the 2nd and 3rd call
// Read as a signed 32-bit difference, this gap would be negative and look like time still to wait.
// The expected immediate return shows that it has to count as elapsed time.
const Uint32 over_half = (1u << 31) + 256;   // a gap longer than half the clock
// Also negative when read as signed, but far from the halfway point. Added to the start at 1000 it
// still stays below 2^32, so it tests a long gap apart from the wrap.
const Uint32 long_gap = 3456106496u;         // about 40 days without a wrap

// The classic figures fit a 100 ms spacing measured from entry to entry. With 10 ms of work, the
// call entered at 10 sleeps 90 and returns at 100. The next is entered at 110, a full 100 after
// the last entry, and returns at once. The one entered at 120 is only 10 later and sleeps 90
// again, to 210.
TEST_F(PacingClock, TableOfCadences) {
    // The even figures follow a deadline that moves on by 50. After a return at 50, a frame of 80
    // ms arrives at 130, 30 past the deadline of 100, so the next deadline stays at 150 and the
    // call entered at 140 sleeps only 10. A frame of 120 ms arrives at 170, 70 late, so the
    // cadence restarts there and the next return is at 220.
    const PacingCase cases[] = {
        // The classic rule: frames in pairs, the first of each pair after a sleep.
        {"classic, 10 ms frames",
         FramePacing::classic,
         steady(0, 10, 7),
         {0, 100, 110, 210, 220, 320, 330},
         {90, 90, 90}},
        {"classic, 150 ms frames", FramePacing::classic, steady(0, 150, 4), {0, 150, 300, 450}, {}},
        {"classic, 100 ms frames", FramePacing::classic, steady(5, 100, 3), {5, 105, 205}, {}},
        {"classic, first call late in the clock",
         FramePacing::classic,
         {0x90000000u},
         {0x90000000u},
         {}},
        {"classic, across the wrap",
         FramePacing::classic,
         steady(near_wrap, 10, 6),
         {near_wrap, near_wrap + 100, near_wrap + 110, near_wrap + 210, near_wrap + 220,
          near_wrap + 320},
         {90, 90, 90}},
        // A page left open for weeks: the call after it returns at once.
        {"classic, gap of 2^31 + 256 ms",
         FramePacing::classic,
         {1000, over_half, 10},
         {1000, 1000 + over_half, 1000 + over_half + 100},
         {90}},
        {"classic, gap of 3456106496 ms",
         FramePacing::classic,
         {1000, long_gap, 10},
         {1000, 1000 + long_gap, 1000 + long_gap + 100},
         {90}},
        // Even frames: every return 50 ms after the one before.
        {"even, 10 ms frames",
         FramePacing::even,
         steady(0, 10, 5),
         {0, 50, 100, 150, 200},
         {40, 40, 40, 40}},
        {"even, no work", FramePacing::even, steady(7, 0, 4), {7, 57, 107, 157}, {50, 50, 50}},
        {"even, first call late in the clock", FramePacing::even, {0x90000000u}, {0x90000000u}, {}},
        // A frame late by less than a frame keeps the cadence: the next one
        // sleeps less; late by more, the cadence starts again from now.
        {"even, one 120 ms frame: late by more than a frame",
         FramePacing::even,
         {0, 10, 120, 10, 10},
         {0, 50, 170, 220, 270},
         {40, 40, 40}},
        {"even, one 80 ms frame: late by less than a frame",
         FramePacing::even,
         {0, 10, 80, 10},
         {0, 50, 130, 150},
         {40, 10}},
        {"even, 150 ms frames", FramePacing::even, steady(0, 150, 4), {0, 150, 300, 450}, {}},
        {"even, across the wrap",
         FramePacing::even,
         steady(near_wrap, 10, 5),
         {near_wrap, near_wrap + 50, near_wrap + 100, near_wrap + 150, near_wrap + 200},
         {40, 40, 40, 40}},
        {"even, gap of 2^31 + 256 ms",
         FramePacing::even,
         {1000, over_half, 10},
         {1000, 1000 + over_half, 1000 + over_half + 50},
         {40}},
        {"even, gap of 3456106496 ms",
         FramePacing::even,
         {1000, long_gap, 10},
         {1000, 1000 + long_gap, 1000 + long_gap + 50},
         {40}},
    };
    for (const PacingCase& c : cases) {
        // run does not empty this list, so without the clearing each case would also see the
        // sleeps of the cases before it.
        fake_sleeps.clear();
        EXPECT_EQ(run(c.rule, c.work), c.returns) << c.name;
        // This check has to follow the one above, since the sleeps are collected while run is
        // working.
        EXPECT_EQ(fake_sleeps, c.sleeps) << c.name;
    }
}

// The even call at 10 returns at once because it counts as a first call. Had the cadence carried
// over from the call at 0, it would have slept too, and the list would hold more than one entry.
TEST_F(PacingClock, ChoosingARuleStartsTheCadenceAfresh) {
    set_frame_pacing(FramePacing::classic);
    fake_now = 0;
    wait_frame();
    fake_now = 10;
    set_frame_pacing(FramePacing::even);  // the next call does not sleep
    wait_frame();
    fake_now = 20;
    wait_frame();
    // The cadence began at 10, so the next return is due at 60, and the call entered at 20 sleeps
    // 40.
    EXPECT_EQ(fake_sleeps, (std::vector<Uint32>{40}));
    EXPECT_EQ(frame_pacing(), FramePacing::even);
}

TEST(PacingNames, RoundTripAndRefuseOthers) {
    // Starting from the other rule makes the first parse prove that it writes through the pointer;
    // the second then has to change the value back.
    FramePacing p = FramePacing::even;
    EXPECT_TRUE(parse_pacing_name(pacing_name(FramePacing::classic), &p));
    EXPECT_EQ(p, FramePacing::classic);
    EXPECT_TRUE(parse_pacing_name("even", &p));
    EXPECT_EQ(p, FramePacing::even);
    // Matching is exact in case and length, and a null name is refused like any unknown one. The
    // cast gives the list a single element type, as a bare nullptr would not deduce to const char*
    // beside the string literals.
    for (const char* bad : {"", "Even", "classic ", "fast", static_cast<const char*>(nullptr)})
        EXPECT_FALSE(parse_pacing_name(bad, &p)) << (bad ? bad : "null");
}

TEST(PrintDruxInfo, TwentyFourLinesInOrder) {
    drux_info d{};
    set_start_values(&d);
    int32_t* f = &d.map_width;  // fields 13 to 37 in order
    // Each field gets its own number, so a line printed from the wrong field shows. The numbers
    // follow the order of declaration, not of printing: 1004 and 1005 are printed before 1002 and
    // 1003, and 1006, 1007 and 1019 to 1024 do not appear. Adding or moving a field in this run
    // changes the expected text.
    for (int i = 0; i < 25; ++i) f[i] = 1000 + i;
    testing::internal::CaptureStdout();
    print_drux_info(&d);
    // Ends the capture begun above; the two calls must stay paired, or later output would be
    // swallowed.
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "hitpoints: 200\n"
              "base_health: 200\n"
              "damage: 5\n"
              "ranged: 1\n"
              "keys: 0\n"
              "level: 1\n"
              "score: 0\n"
              "map_width: 1000\n"
              "map_height: 1001\n"
              "map_width_in_tiles: 1004\n"
              "map_height_in_tiles: 1005\n"
              "win_width: 1002\n"
              "win_height: 1003\n"
              "tilesize: 1008\n"
              "drux_x: 1009\n"
              "drux_y: 1010\n"
              "drux_ax: 1011\n"
              "drux_ay: 1012\n"
              "center_x: 1013\n"
              "center_y: 1014\n"
              "drux_center_ax: 1015\n"
              "drux_center_ay: 1016\n"
              "win_ax: 1017\n"
              "win_ay: 1018\n");
}

// --- tile descriptors ---

struct Slot {
    int value, min, max;
    const char* label;
};
// An unused slot has a label of one space, not an empty or null one, and the string comparison
// tells these apart.
const Slot empty = {0, 0, 0, " "};

// Only the first and last suffix are listed here; the tests further down check the order between
// them.
struct RangeCase {
    int index;
    int flag;
    const char* name;
    int num_images;
    Slot first, second, third;
    const char* first_suffix;
    const char* last_suffix;
};

// Takes loose values because tile_info keeps each slot as four separate members. The checks do not
// stop at a failure, so one run reports each wrong part of a slot.
void expect_slot(int value, int min, int max, const char* label, const Slot& s,
                 const std::string& what) {
    EXPECT_EQ(value, s.value) << what;
    EXPECT_EQ(min, s.min) << what;
    EXPECT_EQ(max, s.max) << what;
    EXPECT_STREQ(label, s.label) << what;
}

// Ranges are tried at their first and last index, where an off-by-one would show. A flag of 1 adds
// three range images to monsters (24 to 27) and the hero (48 to 51), a flag of 2 does not, and on
// the other tiles tried with 1 it changes nothing. Indexes outside the known ranges, such as 300
// or -1, get the plain one-image descriptor instead of a failure.
TEST(ProcessTile, RangeTable) {
    const RangeCase cases[] = {
        {0, 0, "dummy", 1, {1, 0, 1, "walkable"}, {1, 0, 10000, "damage"}, empty, ".gif", ".gif"},
        {50, 0, "dummy", 1, {1, 0, 1, "walkable"}, {1, 0, 10000, "damage"}, empty, ".gif", ".gif"},
        {tile_kind::background_last,
         1,
         "x",
         1,
         {1, 0, 1, "walkable"},
         {1, 0, 10000, "damage"},
         empty,
         ".gif",
         ".gif"},
        {tile_kind::monster_first,
         0,
         "m",
         24,
         {0, 0, 1, "ranged"},
         {1, -1, 1000, "hitpoints"},
         {1, 0, 100, "damage"},
         "_n_1.gif",
         "_nw_3.gif"},
        {tile_kind::monster_first + 3,
         1,
         "m",
         27,
         {1, 0, 1, "ranged"},
         {1, -1, 1000, "hitpoints"},
         {1, 0, 100, "damage"},
         "_n_1.gif",
         "_range_3.gif"},
        {tile_kind::monster_last,
         2,
         "m",
         24,
         {0, 0, 1, "ranged"},
         {1, -1, 1000, "hitpoints"},
         {1, 0, 100, "damage"},
         "_n_1.gif",
         "_nw_3.gif"},
        {tile_kind::key, 1, "k", 1, empty, empty, empty, ".gif", ".gif"},
        {tile_kind::teleporter,
         0,
         "t",
         3,
         empty,
         {1, 0, 1000, "x coor"},
         {1, 0, 1000, "y coor"},
         "_1.gif",
         "_3.gif"},
        {tile_kind::exit, 0, "e", 2, empty, {1, 0, 20, "next level"}, empty, "_1.gif", "_2.gif"},
        {tile_kind::scroll, 0, "s", 1, empty, empty, empty, ".gif", ".gif"},
        {tile_kind::door_first, 0, "d", 3, {1, 0, 1, "need key"}, empty, empty, "_1.gif", "_3.gif"},
        {tile_kind::door_last, 0, "d", 3, {1, 0, 1, "need key"}, empty, empty, "_1.gif", "_3.gif"},
        {tile_kind::powerup_first,
         0,
         "p",
         1,
         empty,
         {1, -255, 255, "point change"},
         empty,
         ".gif",
         ".gif"},
        {tile_kind::powerup_last,
         0,
         "p",
         1,
         empty,
         {1, -255, 255, "point change"},
         empty,
         ".gif",
         ".gif"},
        {tile_kind::treasure_first, 0, "v", 1, empty, {1, 5, 500, "value"}, empty, ".gif", ".gif"},
        {tile_kind::treasure_last, 0, "v", 1, empty, {1, 5, 500, "value"}, empty, ".gif", ".gif"},
        {tile_kind::generator,
         0,
         "g",
         1,
         empty,
         {1, tile_kind::monster_first, tile_kind::monster_last, "monster index"},
         {1, -1, 500, "hitpoints"},
         ".gif",
         ".gif"},
        {tile_kind::trap_first, 0, "t", 1, empty, {1, 0, 100, "damage"}, empty, ".gif", ".gif"},
        {tile_kind::trap_last, 0, "t", 1, empty, {1, 0, 100, "damage"}, empty, ".gif", ".gif"},
        {tile_kind::other_first, 0, "o", 1, empty, empty, empty, ".gif", ".gif"},
        {tile_kind::other_last, 1, "o", 1, empty, empty, empty, ".gif", ".gif"},
        {tile_kind::hero,
         0,
         "h",
         48,
         {1, 0, 1, "ranged"},
         {1, 0, 500, "hitpoints"},
         {1, 1, 50, "damage"},
         "_walk_n_1.gif",
         "_attack_nw_3.gif"},
        {tile_kind::hero,
         1,
         "h",
         51,
         {1, 0, 1, "ranged"},
         {1, 0, 500, "hitpoints"},
         {1, 1, 50, "damage"},
         "_walk_n_1.gif",
         "_range_3.gif"},
        {300, 0, "o", 1, empty, empty, empty, ".gif", ".gif"},
        {-1, 0, "o", 1, empty, empty, empty, ".gif", ".gif"},
        {-1000, 1, "o", 1, empty, empty, empty, ".gif", ".gif"},
        // The placeholder stands for tile_kind::placeholder whatever its index.
        {7, 0, "data/TEMP", 1, empty, empty, empty, ".gif", ".gif"},
        {tile_kind::monster_first + 3, 1, "data/TEMP", 1, empty, empty, empty, ".gif", ".gif"},
        {tile_kind::hero, 1, "data/TEMP", 1, empty, empty, empty, ".gif", ".gif"},
        // Only the exact name counts.
        {7,
         0,
         "data/TEMP2",
         1,
         {1, 0, 1, "walkable"},
         {1, 0, 10000, "damage"},
         empty,
         ".gif",
         ".gif"},
        {7, 0, nullptr, 1, {1, 0, 1, "walkable"}, {1, 0, 10000, "damage"}, empty, ".gif", ".gif"},
    };
    for (const RangeCase& c : cases) {
        // The null name is swapped for a text here, since a std::string cannot be built from a
        // null pointer.
        std::string what = "index " + std::to_string(c.index) + " flag " + std::to_string(c.flag) +
                           " name " + (c.name ? c.name : "(null)");
        std::unique_ptr<tile_info> t = process_tile(c.index, c.flag, c.name);
        // Stops the test at a null result, because the lines below dereference it.
        ASSERT_NE(t, nullptr) << what;
        // process_tile reads the name but does not store it; filling in this member is left to the
        // caller.
        EXPECT_EQ(t->name, nullptr) << what;
        EXPECT_EQ(t->num_images, c.num_images) << what;
        expect_slot(t->first_prop, t->first_min, t->first_max, t->first_string, c.first,
                    what + " first");
        expect_slot(t->second_prop, t->second_min, t->second_max, t->second_string, c.second,
                    what + " second");
        expect_slot(t->third_prop, t->third_min, t->third_max, t->third_string, c.third,
                    what + " third");
        ASSERT_NE(t->suffix, nullptr) << what;
        EXPECT_STREQ(t->suffix[0], c.first_suffix) << what;
        // Reading the last entry through num_images ties the count to the array: a wrong count
        // would pick another suffix.
        EXPECT_STREQ(t->suffix[t->num_images - 1], c.last_suffix) << what;
    }
}

// The position is the direction number used in the suffix arrays, clockwise from north, so the
// order must stay as it is.
const char* const dirs[direction_count] = {"n", "ne", "e", "se", "s", "sw", "w", "nw"};

// Images are grouped by direction with three frames each, at index 3 * d + f, and file names count
// frames from 1. East is direction 2, so its second frame is at 7 and reads "_e_2.gif". The three
// range images follow at 24 and have no direction.
TEST(ProcessTile, MonsterSuffixesByDirectionAndFrame) {
    std::unique_ptr<tile_info> t = process_tile(tile_kind::monster_first + 8, 1, "orc");
    ASSERT_EQ(t->num_images, 27);
    for (int d = 0; d < direction_count; ++d) {
        for (int f = 0; f < 3; ++f) {
            std::string want = std::string("_") + dirs[d] + "_" + std::to_string(f + 1) + ".gif";
            EXPECT_EQ(t->suffix[3 * d + f], want) << "direction " << d << " frame " << f;
        }
    }
    EXPECT_STREQ(t->suffix[24], "_range_1.gif");
    EXPECT_STREQ(t->suffix[25], "_range_2.gif");
    EXPECT_STREQ(t->suffix[26], "_range_3.gif");
}

TEST(ProcessTile, HeroSuffixesWalkAttackRange) {
    std::unique_ptr<tile_info> t = process_tile(tile_kind::hero, 1, "data/tiles/hero");
    // A shorter array would be read past its end by the loops below, so a wrong count ends the
    // test here.
    ASSERT_EQ(t->num_images, 51);
    for (int d = 0; d < direction_count; ++d) {
        for (int f = 0; f < 3; ++f) {
            std::string tail = std::string(dirs[d]) + "_" + std::to_string(f + 1) + ".gif";
            EXPECT_EQ(t->suffix[3 * d + f], "_walk_" + tail);
            // The attack images repeat the walk layout 24 places further on: the first south-west
            // frame is at 15 for walking and at 39 for attacking.
            EXPECT_EQ(t->suffix[24 + 3 * d + f], "_attack_" + tail);
        }
    }
    EXPECT_STREQ(t->suffix[24], "_attack_n_1.gif");
    EXPECT_STREQ(t->suffix[48], "_range_1.gif");
    EXPECT_STREQ(t->suffix[50], "_range_3.gif");
}

// Equal arguments must still give separate objects. Both exist before the first is changed, so a
// descriptor shared between calls would show the change in b.
TEST(ProcessTile, DescriptorsAreIndependent) {
    std::unique_ptr<tile_info> a = process_tile(50, 0, "dummy");
    std::unique_ptr<tile_info> b = process_tile(50, 0, "dummy");
    a->first_prop = 0;
    a->second_prop = 42;
    EXPECT_EQ(b->first_prop, 1);
    EXPECT_EQ(b->second_prop, 1);
}

TEST(PrintTileInfo, FourteenLines) {
    std::unique_ptr<tile_info> t = process_tile(tile_kind::generator, 0, "gen");
    // The name is null after process_tile, so it is set here for the printed line to have text.
    t->name = "data/tiles/gen";
    testing::internal::CaptureStdout();
    print_tile_info(t.get());
    // The monster limits are built from the tile_kind constants, so the expected text follows if
    // that range moves. The blank first label prints as a second space after the colon.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "name: data/tiles/gen\n"
              "num_images: 1\n"
              "first_prop: 0\n"
              "second_prop: 1\n"
              "third_prop: 1\n"
              "first_min: 0\n"
              "first_max: 0\n"
              "second_min: " +
                  std::to_string(tile_kind::monster_first) +
                  "\n"
                  "second_max: " +
                  std::to_string(tile_kind::monster_last) +
                  "\n"
                  "third_min: -1\n"
                  "third_max: 500\n"
                  "first_string:  \n"
                  "second_string: monster index\n"
                  "third_string: hitpoints\n");
}

}  // namespace
