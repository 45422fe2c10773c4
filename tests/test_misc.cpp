// The hero record helpers, frame pacing and the tile descriptors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame.h"
#include "misc.h"
#include "tile_kinds.h"

namespace {

TEST(StartValues, NewGameState) {
    drux_info d{};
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

TEST(LevelFilename, DecimalWithoutPadding) {
    EXPECT_EQ(get_level_filename(1), "maps/level1.ppm");
    EXPECT_EQ(get_level_filename(0), "maps/level0.ppm");
    EXPECT_EQ(get_level_filename(3), "maps/level3.ppm");
    EXPECT_EQ(get_level_filename(12), "maps/level12.ppm");
    EXPECT_EQ(get_level_filename(-1), "maps/level-1.ppm");
}

// A pretend clock: sleeping moves it on, as does the frame's own work.
Uint32 fake_now;
std::vector<Uint32> fake_sleeps;
Uint32 fake_clock() { return fake_now; }
void fake_sleep(Uint32 ms) {
    fake_sleeps.push_back(ms);
    fake_now += ms;
}

class FramePacing : public ::testing::Test {
  protected:
    void SetUp() override {
        fake_sleeps.clear();
        set_frame_clock(fake_clock, fake_sleep);
    }
    void TearDown() override { reset_frame_clock(); }

    // Runs frames of work_ms each from start; returns the times at which
    // wait_frame returned.
    std::vector<Uint32> run(Uint32 start, Uint32 work_ms, int frames) {
        fake_now = start;
        std::vector<Uint32> returns;
        for (int i = 0; i < frames; ++i) {
            wait_frame();
            returns.push_back(fake_now);
            fake_now += work_ms;
        }
        return returns;
    }
};

TEST_F(FramePacing, ShortFramesAlternateSleepAndNoSleep) {
    std::vector<Uint32> expected = {0, 100, 110, 210, 220, 320, 330};
    EXPECT_EQ(run(0, 10, 7), expected);
    std::vector<Uint32> sleeps = {90, 90, 90};
    EXPECT_EQ(fake_sleeps, sleeps);
}

TEST_F(FramePacing, LongFramesNeverSleep) {
    std::vector<Uint32> expected = {0, 150, 300, 450};
    EXPECT_EQ(run(0, 150, 4), expected);
    EXPECT_TRUE(fake_sleeps.empty());
}

TEST_F(FramePacing, FrameOfExactly100msDoesNotSleep) {
    std::vector<Uint32> expected = {5, 105, 205};
    EXPECT_EQ(run(5, 100, 3), expected);
    EXPECT_TRUE(fake_sleeps.empty());
}

TEST_F(FramePacing, CadenceHoldsAcrossTickWrap) {
    const Uint32 start = 0xFFFFFFFFu - 150;  // wraps between the second and third call
    std::vector<Uint32> returns = run(start, 10, 6);
    std::vector<Uint32> expected = {start,       start + 100, start + 110,
                                    start + 210, start + 220, start + 320};
    EXPECT_EQ(returns, expected);
    std::vector<Uint32> sleeps = {90, 90, 90};
    EXPECT_EQ(fake_sleeps, sleeps);
}

TEST_F(FramePacing, FirstCallNeverSleepsWhateverTheClock) {
    // A clock already past half its range on the first call.
    run(0x90000000u, 10, 1);
    EXPECT_TRUE(fake_sleeps.empty());
}

TEST(PrintDruxInfo, TwentyFourLinesInOrder) {
    drux_info d{};
    set_start_values(&d);
    int32_t* f = &d.map_width;  // fields 13 to 37 in order
    for (int i = 0; i < 25; ++i) f[i] = 1000 + i;
    testing::internal::CaptureStdout();
    print_drux_info(&d);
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
const Slot empty = {0, 0, 0, " "};

struct RangeCase {
    int index;
    int flag;
    const char* name;
    int num_images;
    Slot first, second, third;
    const char* first_suffix;
    const char* last_suffix;
};

void expect_slot(int value, int min, int max, const char* label, const Slot& s,
                 const std::string& what) {
    EXPECT_EQ(value, s.value) << what;
    EXPECT_EQ(min, s.min) << what;
    EXPECT_EQ(max, s.max) << what;
    EXPECT_STREQ(label, s.label) << what;
}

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
        std::string what = "index " + std::to_string(c.index) + " flag " + std::to_string(c.flag) +
                           " name " + (c.name ? c.name : "(null)");
        std::unique_ptr<tile_info> t = process_tile(c.index, c.flag, c.name);
        ASSERT_NE(t, nullptr) << what;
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
        EXPECT_STREQ(t->suffix[t->num_images - 1], c.last_suffix) << what;
    }
}

const char* const dirs[direction_count] = {"n", "ne", "e", "se", "s", "sw", "w", "nw"};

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
    ASSERT_EQ(t->num_images, 51);
    for (int d = 0; d < direction_count; ++d) {
        for (int f = 0; f < 3; ++f) {
            std::string tail = std::string(dirs[d]) + "_" + std::to_string(f + 1) + ".gif";
            EXPECT_EQ(t->suffix[3 * d + f], "_walk_" + tail);
            EXPECT_EQ(t->suffix[24 + 3 * d + f], "_attack_" + tail);
        }
    }
    EXPECT_STREQ(t->suffix[24], "_attack_n_1.gif");
    EXPECT_STREQ(t->suffix[48], "_range_1.gif");
    EXPECT_STREQ(t->suffix[50], "_range_3.gif");
}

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
    t->name = "data/tiles/gen";
    testing::internal::CaptureStdout();
    print_tile_info(t.get());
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
