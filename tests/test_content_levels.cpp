// The shipped levels and sayings, and the level compiler's checks.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "bgentity.h"
#include "directions.h"
#include "engine_fixture.h"
#include "geometry.h"
#include "level_check.h"
#include "level_source.h"
#include "sayings.h"
#include "testutil.h"

using namespace levelc;

namespace {

// Reads level1.ppm, level2.ppm and so on, and stops at the first number without a file. A gap or
// an empty directory therefore gives a short list and no error, which is why the tests assert at
// least seven levels before they loop.
std::vector<levelc::Level> built_levels() {
    std::vector<levelc::Level> levels;
    for (int n = 1;; ++n) {
        std::string path = std::string(GAME_DIR) + "/maps/level" + std::to_string(n) + ".ppm";
        if (!std::filesystem::exists(path)) break;
        levels.push_back(read_level_file(path, n));
    }
    return levels;
}

// A small source: a fixed legend (lines 2 to 12), extra legend lines, the map
// rows and an optional entities section.
struct Fixture {
    // The member order is part of the interface: the test tables fill the struct with nested
    // braces, and a case with entities but no extra legend writes {} in the middle.
    std::vector<std::string> rows;
    std::vector<std::string> legend = {};
    std::vector<std::string> entities = {};

    // Must equal the number of legend lines in text(). If it does not, every line number worked
    // out below is wrong.
    static constexpr int kBaseLegendLines = 11;
    int map_row_line(int row) const {
        return 3 + kBaseLegendLines + static_cast<int>(legend.size()) + 1 + row;
    }
    int entity_line(int k) const { return map_row_line(0) + static_cast<int>(rows.size()) + 2 + k; }
    std::string text() const {
        std::string t =
            "music data/sounds/crypt.mod\n"
            "legend\n"
            ". tile 0 walk\n"
            "# wall stone\n"
            "~ tile 60 block\n"
            "@ start on .\n"
            "E exit 0 on .\n"
            "k key on .\n"
            "D door iron locked on .\n"
            "d door wooden open on .\n"
            "T teleporter to a on .\n"
            "a mark on .\n"
            "G generator 183 hp 10 on .\n";
        for (const std::string& l : legend) t += l + "\n";
        t += "map\n";
        for (const std::string& r : rows) t += r + "\n";
        t += "end\n";
        if (!entities.empty()) {
            t += "entities\n";
            for (const std::string& e : entities) t += e + "\n";
        }
        return t;
    }
};

// Compiles and checks a fixture; returns the error text, or "" when it passes.
std::string compile(const Fixture& f, levelc::Level* out = nullptr) {
    try {
        // Parsing and checking share one try, so a test sees the first fault from either. *out is
        // written only when both pass, and anything that is not an Error goes through to gtest.
        levelc::Level lv = parse_level_text(f.text(), "fixture.lvl", 1);
        check_level(lv);
        if (out) *out = lv;
        return "";
    } catch (const Error& e) {
        return e.what();
    }
}

}  // namespace

TEST(ShippedLevels, EveryLevelParsesAndCanBeWon) {
    std::vector<levelc::Level> levels = built_levels();
    ASSERT_GE(levels.size(), 7u) << "maps/level1.ppm .. level7.ppm under " << GAME_DIR;
    for (const levelc::Level& lv : levels) {
        SCOPED_TRACE(lv.file);
        EXPECT_NO_THROW(check_level(lv));
        // The route is asked for separately, so a level that can't be won shows up under its own
        // name even if the check lets it by.
        Route r = find_route(lv);
        EXPECT_TRUE(r.won);
    }
    EXPECT_NO_THROW(check_campaign(levels));
    for (const Entity& e : levels.back().entities) {
        if (e.index == kExit) {
            EXPECT_EQ(e.v1, 0) << "the last level's exit ends the game";
        }
    }
}

TEST(ShippedLevels, CampaignUsesEveryItemKindAndVariesItsLevels) {
    std::vector<levelc::Level> levels = built_levels();
    ASSERT_GE(levels.size(), 7u);
    std::set<int> kinds;
    std::set<std::string> tunes;
    int scrolling = 0;
    for (const levelc::Level& lv : levels) {
        SCOPED_TRACE(lv.file);
        int scrolls = 0;
        // kinds and tunes gather over the whole campaign, while scrolls starts again for each
        // level.
        for (const Entity& e : lv.entities) {
            kinds.insert(e.index);
            if (e.index == kScroll) ++scrolls;
        }
        EXPECT_GE(scrolls, 1) << "every level hides a scroll";
        tunes.insert(lv.music);
        EXPECT_TRUE(std::ifstream(std::string(GAME_DIR) + "/" + lv.music).good())
            << lv.music << " is not built";
        EXPECT_NE(lv.music, "data/sounds/back2.mod") << "the start-up tune";
        EXPECT_NE(lv.music, "data/sounds/abibeat.mod") << "the menu tune";
        // No level sits in a corner of the window with black around it.
        EXPECT_GE(lv.width, 20);
        EXPECT_GE(lv.height, 15);
        // 20 by 15 cells of 32 pixels fill a 640x480 window exactly, so one more column or row
        // already makes the level scroll.
        if (lv.width > 20 || lv.height > 15) ++scrolling;
    }
    for (int k = kKey; k <= kRune; ++k) EXPECT_TRUE(kinds.count(k)) << "item kind " << k;
    // The set drops repeats, so the sizes agree only when no two levels share a tune.
    EXPECT_EQ(tunes.size(), levels.size()) << "a tune of its own for every level";
    // More than half, rounded down: with seven levels at least four must be larger than the
    // window.
    EXPECT_GT(scrolling, static_cast<int>(levels.size()) / 2);
}

TEST(ShippedSayings, HeaderTwentyEntriesAndSomeLongerThanAPage) {
    std::string path = std::string(GAME_DIR) + "/data/druxism.txt";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::string header, last, line;
    // The first line is a header, taken off here so that it is not mistaken for part of a saying.
    std::getline(in, header);
    EXPECT_FALSE(header.empty());
    while (std::getline(in, line)) last = line;
    // The separator ends a saying and does not merely stand between two, so the file has to finish
    // with one.
    EXPECT_EQ(last, "#####");
    std::vector<std::string> sayings = read_sayings_file(path);
    EXPECT_GE(sayings.size(), 20u);
    int long_ones = 0;
    for (const std::string& s : sayings) {
        EXPECT_FALSE(s.empty());
        EXPECT_EQ(s.find("  "), std::string::npos) << "words joined wrongly: " << s;
        std::vector<std::string> lines = wrap_saying(s);
        for (const std::string& l : lines) EXPECT_LE(l.size(), 60u);
        // More than 12 wrapped lines counts as longer than a page.
        if (lines.size() > 12) ++long_ones;
        // A scroll is read on any level, its saying drawn at random: none may
        // speak as if the levels came in an order it knows.
        std::string lower = s;
        // tolower needs a value in the range of unsigned char; a plain char above 127 may be
        // negative, which is undefined.
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        for (const char* order :
             {"first level", "second level", "third level", "fourth level", "fifth level",
              "sixth level", "seventh level", "last level", "next level", "level one", "level two",
              "level three", "day one", "day two"})
            EXPECT_EQ(lower.find(order), std::string::npos) << "\"" << order << "\" in: " << s;
        // This is a search for part of the text, so "level 1" also finds "level 12".
        for (char d = '1'; d <= '9'; ++d)
            EXPECT_EQ(lower.find(std::string("level ") + d), std::string::npos) << s;
    }
    EXPECT_GE(long_ones, 2) << "some sayings make the reader scroll";
}

TEST(Sayings, WrapsLikeTheScrollReader) {
    // Exactly 60 characters still fit on one line.
    EXPECT_EQ(wrap_saying(std::string(60, 'a')).size(), 1u);
    // One character too many, so the line has to break at its only blank. The blank stays at the
    // end of the first line: 29 + 1 = 30 characters, then 31.
    std::string s = std::string(29, 'a') + " " + std::string(31, 'b');  // 61, blank 30th
    std::vector<std::string> lines = wrap_saying(s);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 30u);
    EXPECT_EQ(lines[1].size(), 31u);
}

TEST(Sayings, SourceRoundTripsThroughTheGameFile) {
    ScratchDir dir;
    // The first saying covers a dropped remark line, a double blank and a line break, all of which
    // must come back as single blanks. The second is longer than one 60-column line, with a blank
    // at position 30, so joining wrapped text is tried too.
    write_file("src.txt", "The log\n; a remark\nOne  two\nthree.\n#####\n" +
                              std::string(70, 'x').replace(30, 1, " ") +
                              " and more words to pass seventy characters for sure\n#####\n");
    Sayings s = parse_sayings_source("src.txt");
    ASSERT_EQ(s.entries.size(), 2u);
    EXPECT_EQ(s.entries[0], "One two three.");
    write_file("druxism.txt", write_sayings_file(s));
    EXPECT_EQ(read_sayings_file("druxism.txt"), s.entries);
}

TEST(Sayings, SourceFaultsNameFileAndLine) {
    struct Case {
        const char* text;
        const char* want;
    } cases[] = {
        {"h\nunfinished saying\n", "src.txt:2: saying not ended"},
        {"h\nok\n#####\n#####\n", "src.txt:4: empty saying"},
        {"h\nword ##### in line\n#####\n", "src.txt:2: \"#####\" ends a saying"},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        write_file("src.txt", c.text);
        try {
            parse_sayings_source("src.txt");
            // Reached only when the bad source was accepted. Without it, a parser that never
            // throws would pass.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.want), std::string::npos) << e.what();
        }
    }
}

TEST(LevelCompiler, RejectsBadSourcesWithFileAndLine) {
    struct Case {
        const char* name;
        Fixture f;
        int row;  // map row of the fault, or -1: entity line 0, -2: the start's row
        const char* want;
    };
    // The maps are kept as small as they can be, so each has a single fault. In "cell without a
    // kind" the middle row is one character short; in "not enclosed" its last cell is floor where
    // a wall should be.
    const std::vector<Case> cases = {
        {"unknown character", {{"#####", "#@?E#", "#####"}}, 1, "unknown legend character '?'"},
        {"not enclosed", {{"#####", "#@.E.", "#####"}}, 1, "not enclosed"},
        {"cell without a kind", {{"#####", "#@E#", "#####"}}, 1, "have no kind"},
        {"entity outside", {{"#####", "#@.E#", "#####"}, {}, {"9 9 key"}}, -1, "outside the map"},
        {"exit walled off", {{"#######", "#@.#.E#", "#######"}}, -2, "no exit can be reached"},
        {"locked door, no key", {{"#######", "#@.D.E#", "#######"}}, -2, "no exit can be reached"},
        {"key behind its own door",
         {{"#######", "#@.DkE#", "#######"}},
         -2,
         "no exit can be reached"},
        // Walking past the closet door with the only key spends it there.
        {"key wasted on a door passed by",
         {{"#########", "#@k..D.E#", "###D#####", "###.#####", "#########"}},
         -2,
         "no exit can be reached"},
        {"teleporter to an unplaced mark",
         {{"#######", "#@T#.E#", "#######"}},
         1,
         "must be a mark placed once"},
        {"two starts", {{"######", "#@@.E#", "######"}}, 1, "a second hero start"},
        {"entity on a wall",
         {{"#####", "#@.E#", "#####"}, {}, {"0 0 key"}},
         -1,
         "stands on a blocked cell"},
        {"teleporter target in a wall",
         {{"#######", "#@.#.E#", "#######"}, {}, {"2 1 teleporter to 3 1"}},
         -1,
         "is blocked"},
        {"monster without damage",
         {{"######", "#@o.E#", "######"}, {"o monster 183 hp 10 on ."}},
         -3,
         "needs both \"hp\" and \"damage\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err = compile(c.f);
        // Turns the row code into a line. Row 1 gives 16, which is also where the start stands in
        // all the -2 cases. The remaining code, -3, is the first extra legend line, 11 + 3 = 14.
        int line = c.row >= 0    ? c.f.map_row_line(c.row)
                   : c.row == -1 ? c.f.entity_line(0)
                   : c.row == -2 ? c.f.map_row_line(1)
                                 : Fixture::kBaseLegendLines + 3;
        std::string want = "fixture.lvl:" + std::to_string(line) + ": ";
        // The place must come at the very start of the message. An empty err, meaning the level
        // was accepted, fails here as well.
        EXPECT_EQ(err.rfind(want, 0), 0u) << err << "\n(expected " << want << ")";
        EXPECT_NE(err.find(c.want), std::string::npos) << err;
    }
}

TEST(LevelCompiler, WinnableRoutes) {
    struct Case {
        const char* name;
        Fixture f;
        // What the route must have used. A door that needs no key counts as 0 unlocked, and the
        // last case is the map of "key wasted on a door passed by" with the closet door walled up,
        // so its key is still there for the real door.
        int keys, doors;
    } cases[] = {
        {"straight walk", {{"#####", "#@.E#", "#####"}}, 0, 0},
        {"key opens the door", {{"########", "#@k..DE#", "########"}}, 1, 1},
        {"free door needs no key", {{"#######", "#@.d.E#", "#######"}}, 0, 0},
        {"teleporter over a wall", {{"#######", "#@T#aE#", "#######"}}, 0, 0},
        {"generator in the way is fought through", {{"######", "#@GE.#", "######"}}, 0, 0},
        {"no closet, the key lasts",
         {{"#########", "#@k..D.E#", "###.#####", "###.#####", "#########"}},
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        levelc::Level lv;
        // Stops the test on an error text, since lv is filled in only when the compile succeeds.
        ASSERT_EQ(compile(c.f, &lv), "");
        Route r = find_route(lv);
        EXPECT_TRUE(r.won);
        EXPECT_EQ(r.keys_collected, c.keys);
        EXPECT_EQ(r.doors_unlocked, c.doors);
    }
}

TEST(LevelCompiler, AutotilesWallsAndSetsMonsterValues) {
    Fixture f{{"######", "#@om.#", "#..E.#", "######"},
              {"o monster 178 hp 20 damage 5", "m monster 183 hp 7 damage 2"}};
    levelc::Level lv;
    ASSERT_EQ(compile(f, &lv), "");
    // 20 + mask: north 1, east 2, south 4, west 8; outside the map counts as wall.
    EXPECT_EQ(lv.at(0, 0).index, 35);
    // Top edge with floor to the south: north is outside and counts as wall, so 1 + 2 + 8 = 11 and
    // 20 + 11 = 31.
    EXPECT_EQ(lv.at(1, 0).index, 31);  // floor below
    // Bottom edge with floor to the north: 2 + 4 + 8 = 14, so 34.
    EXPECT_EQ(lv.at(2, 3).index, 34);  // floor above
    EXPECT_EQ(lv.at(0, 1).index, 33);  // floor east: 20 + 1 + 4 + 8
    // The hero's own cell must be floor he can stand on; the wall beside him must not be.
    EXPECT_EQ(lv.at(1, 1).walk, 1);
    EXPECT_EQ(lv.at(0, 1).walk, 0);
    EXPECT_EQ(lv.at(2, 1).index, 0);  // an entity without "on" stands on the floor around it
    // Both start false, so a monster missing from the list fails the test just as wrong values do.
    bool ranged = false, plain = false;
    for (const Entity& e : lv.entities) {
        // In a monster v1 is the ranged flag, v2 the hit points and v3 the damage.
        if (e.index == 178) ranged = e.v1 == 1 && e.v2 == 20 && e.v3 == 5;
        if (e.index == 183) plain = e.v1 == 0 && e.v2 == 7 && e.v3 == 2;
    }
    EXPECT_TRUE(ranged) << "177..180 carry the ranged flag";
    EXPECT_TRUE(plain) << "other kinds do not";
}

TEST(LevelCompiler, WrittenFileReadsBackCellForCell) {
    // Has a key, a locked door, an exit and a teleporter with its target, so entities with
    // different uses of v1 and v2 all pass through the file.
    Fixture f{{"#######", "#@k.DE#", "#..T.a#", "#######"}};
    levelc::Level lv;
    ASSERT_EQ(compile(f, &lv), "");
    lv.number = 1;
    // The fixture's source sets no title, so one is given here to see it survive the trip.
    lv.title = "The Test Room";
    ScratchDir dir;
    write_file("maps/level1.ppm", write_level_file(lv));
    levelc::Level back = read_level_file("maps/level1.ppm", 1);
    EXPECT_EQ(back.title, "The Test Room");
    // The sizes must be asserted before the loop, which reads both cell lists with one index; the
    // entity counts are asserted below for the same reason.
    ASSERT_EQ(back.width, lv.width);
    ASSERT_EQ(back.height, lv.height);
    EXPECT_EQ(back.start_x, 1);
    EXPECT_EQ(back.start_y, 1);
    EXPECT_EQ(back.music, "data/sounds/crypt.mod");
    for (size_t i = 0; i < lv.cells.size(); ++i) {
        EXPECT_EQ(back.cells[i].index, lv.cells[i].index);
        EXPECT_EQ(back.cells[i].walk, lv.cells[i].walk);
    }
    ASSERT_EQ(back.entities.size(), lv.entities.size());
    for (size_t i = 0; i < lv.entities.size(); ++i) {
        EXPECT_EQ(back.entities[i].index, lv.entities[i].index);
        EXPECT_EQ(back.entities[i].v1, lv.entities[i].v1);
        EXPECT_EQ(back.entities[i].v2, lv.entities[i].v2);
    }
}

TEST(LevelCompiler, CampaignExitsChainToTheEnd) {
    Fixture f{{"#####", "#@.E#", "#####"}};
    // Both levels come from one source, so each has an exit to 0, which ends the game. That is
    // right for the last level and wrong for level 1, which must lead to 2.
    levelc::Level a = parse_level_text(f.text(), "level1.lvl", 1);  // exit 0
    levelc::Level b = parse_level_text(f.text(), "level2.lvl", 2);
    try {
        check_campaign({a, b});
        ADD_FAILURE() << "level 1's exit to 0 accepted before level 2";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("level1.lvl:"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("must lead to 2"), std::string::npos) << e.what();
    }
    // Alone, b is a campaign whose only level has number 2.
    EXPECT_THROW(check_campaign({b}), Error) << "numbering starts at 1";
}

TEST(LevelFile, StrictReaderNamesTheFault) {
    struct Case {
        const char* text;
        const char* want;
    } cases[] = {
        {"2 1\n0 0\nm.mod\n0 0 20 0 0 0\nL1\n", "cell 1 0 is not given"},
        {"2 1\n0 0\n", "header"},
        {"1 1\n0 0\nm.mod\n0 0 0 1 0 0\nL1\n3 3 193 0 0 0\n", "level1.ppm:6: entity outside"},
        {"1 1\n0 0\nm.mod\n5 0 0 1 0 0\n", "level1.ppm:4: cell outside"},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        write_file("level1.ppm", c.text);
        try {
            read_level_file("level1.ppm", 1);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.want), std::string::npos) << e.what();
        }
    }
}

// The engine tests' world, with a flat image for every kind the shipped levels
// use added to its catalogue (a later catalogue record fills its slot).
fixture::World& world_for(const std::vector<levelc::Level>& levels) {
    // This world is shared with the other tests that call fixture::world(), so the tiles added
    // here remain loaded after the caller is done.
    fixture::World& w = fixture::world();
    // A set, so a kind used by several levels gets one record.
    std::set<int> kinds;
    for (const levelc::Level& lv : levels) {
        for (const levelc::Cell& c : lv.cells) kinds.insert(c.index);
        for (const levelc::Entity& e : lv.entities) kinds.insert(e.index);
    }
    std::ostringstream tilefile;
    for (int k : kinds) {
        // The flag must agree with the one given to process_tile below, since it takes part in
        // choosing which pictures the kind has.
        int flag = (k >= levelc::kFirstMonster && k <= levelc::kLastRangedMonster) ? 1 : 0;
        std::string name = "t/lv" + std::to_string(k);
        tilefile << k << " " << name << " " << flag << " 1 1\n";
        // A picture is written for every suffix the record stands for, before the catalogue is
        // loaded, because the loader needs all of them to be there.
        std::unique_ptr<tile_info> d = process_tile(k, flag, name.c_str());
        for (int i = 0; i < d->num_images; ++i)
            fixture::write_image(name + d->suffix[i], fixture::image_id(k, i));
    }
    write_file("levelkinds", tilefile.str());
    w.tiles.load_tileimages("levelkinds");
    return w;
}

// The game's own loader takes every shipped level: the same size, start and
// music, and one entity per line plus a space saver per teleporter.
TEST(ShippedLevels, TheGameLoaderTakesThem) {
    std::vector<levelc::Level> levels = built_levels();
    ASSERT_GE(levels.size(), 7u);
    fixture::World& w = world_for(levels);
    for (const levelc::Level& lv : levels) {
        SCOPED_TRACE(lv.file);
        drux_info rec{};
        set_start_values(&rec);
        FGEntityList list;
        list.set_tiles(w.tiles);
        Player player;
        ::Level level;
        // Here level is the game's own ::Level and lv the compiler's levelc::Level. The test reads
        // one file with both and compares the results.
        level.load_file(lv.file, &rec, w.tiles, list, player);
        EXPECT_EQ(level.map_width, lv.width);
        EXPECT_EQ(level.map_height, lv.height);
        EXPECT_EQ(level.char_x, lv.start_x);
        EXPECT_EQ(level.char_y, lv.start_y);
        EXPECT_EQ(level.bgm_file, lv.music);
        // Every level has a title; the game's loader reads it from the comment.
        EXPECT_FALSE(lv.title.empty());
        EXPECT_EQ(level.title, lv.title);
        int treasure = 0, scrolls = 0;
        for (const Entity& e : lv.entities) {
            // The worth of a treasure is in v1, so the expected total is a sum of values, while
            // scrolls are simply counted.
            if (e.index >= tile_kind::treasure_first && e.index <= tile_kind::treasure_last)
                treasure += e.v1;
            scrolls += e.index == tile_kind::scroll;
        }
        EXPECT_EQ(level.treasure_total, treasure);
        EXPECT_EQ(level.scrolls_total, scrolls);
        int teleporters = 0;
        for (const Entity& e : lv.entities) teleporters += e.index == kTeleporter;
        // A teleporter takes two nodes, itself and its space saver: 12 entities with 2 teleporters
        // among them give 14.
        EXPECT_EQ(list.node_count, static_cast<int>(lv.entities.size()) + teleporters);
        // The game keeps its cells row by row, so the start cell is y * width + x.
        EXPECT_EQ(level.bge[lv.start_y * lv.width + lv.start_x].is_walkable(), 1);
        level.teardown();
    }
}

namespace {

// A player for the shipped levels: it plans with the game's own step rule
// (10 pixels, cut flush at walls, a step into a blocking entity cancelled, a
// teleporter or an exit acting on the step's full square) and walks the plan
// through the game's turn, fighting what stands in the way. It goes for the
// exit when it can reach one, else for the nearest key, else for a door it
// can open, else for a generator in the way.
class Bot {
  public:
    // Keeps references to both arguments, so they must outlive the bot. pw_ and ph_ are the size
    // of the map in pixels, the unit in which it plans.
    Bot(fixture::Play& play, const levelc::Level& lv)
        : p_(play), lv_(lv), pw_(lv.width * tile_size), ph_(lv.height * tile_size) {}

    // Plays until the level is done; false if it gives up.
    bool play(int budget) {
        // stuck counts rounds in which no plan was found and goes back to 0 when a step works out.
        // waited counts the turns spent beside an opening door and is capped, so a door that keeps
        // moving cannot use up the whole budget.
        int stuck = 0, waited = 0;
        while (turns_ < budget) {
            if (p_.rec.level_done) return true;
            // A knocked door opens only while it is in view: stay by it.
            if (door_opening() && waited < 40) {
                act(DIR_NONE, 0);
                ++waited;
                // The path was planned around a closed door, so it is out of date once the door
                // opens.
                path_.clear();
                continue;
            }
            waited = 0;
            if (path_.empty() && !plan()) {
                // Waiting can help, as a door may finish opening. After more than 40 rounds
                // without a plan and without one good step, the bot gives up.
                if (++stuck > 40) return false;
                act(DIR_NONE, 0);  // let doors open and monsters come
                continue;
            }
            // A step holds the position the planner expects after it. The game's answer is
            // compared with that, so any difference between step() and the game's own rule shows
            // up as a missed position and leads to a new plan.
            Step s = path_.front();
            int x0 = p_.rec.drux_ax, y0 = p_.rec.drux_ay;
            if (p_.rec.direction != s.dir) {
                act(s.dir, 0);  // turning takes a turn of its own
                // A turn should leave him where he is. If it did, the step stays at the front and
                // is taken on the next round; if he moved, the rest of the path starts from the
                // wrong place.
                if (p_.rec.drux_ax != x0 || p_.rec.drux_ay != y0 || p_.rec.level_done)
                    path_.clear();
                continue;
            }
            act(s.dir, 0);
            // A goal step against a blocking entity is planned to end where it began, so not
            // moving counts as success here, and the fight below then strikes a generator.
            if (p_.rec.drux_ax == s.x && p_.rec.drux_ay == s.y) {
                path_.erase(path_.begin());
                if (s.goal) {
                    fight(s.dir, s.x, s.y);  // a generator in the way, if that was the goal
                    path_.clear();           // the world changed: plan afresh
                }
                stuck = 0;
                continue;
            }
            path_.clear();
            // When he did not move at all, something alive may be in the way. If fight() finds no
            // target, one turn passes before planning again.
            if (p_.rec.drux_ax == x0 && p_.rec.drux_ay == y0 && fight(s.dir, x0, y0)) continue;
            act(DIR_NONE, 0);
        }
        return false;
    }
    int turns() const { return turns_; }

  private:
    struct Step {
        // x and y are the hero's top-left corner in map pixels after the step, not a cell.
        int dir, x, y;
        bool goal;
    };
    struct Thing {
        // A snapshot of one entity in pixels, taken by plan(). tx and ty are a teleporter's
        // target, and need_key is nonzero for a door that has to be unlocked.
        int x, y, index, walkable, spacesaver, generator, monster, need_key, tx, ty;
    };

    void act(int dir, int phase) {
        p_.rec.hitpoints = p_.rec.base_health;  // the walk is what is checked here
        p_.turn(dir, phase);
        p_.rec.read_scroll = 0;
        // Every game turn goes through here, so the budget in play() also pays for waiting and for
        // the eight turns of a fight.
        ++turns_;
    }

    bool door_opening() {
        // Looks at all doors on the map, not only the one he knocked at.
        for (FGEntityList::node* n = p_.list.get_first(); n; n = n->next)
            if (levelc::is_door(n->fgentity->get_index()) && n->fgentity->animate) return true;
        return false;
    }

    static bool overlap(int ax, int ay, int bx, int by) {
        // Strict on both axes: squares 31 pixels apart overlap, squares 32 apart only touch.
        return std::abs(ax - bx) < tile_size && std::abs(ay - by) < tile_size;
    }

    // Strikes a monster or generator in reach of a step that did not happen.
    bool fight(int dir, int x, int y) {
        // The square is tested one full step ahead, where the blocked move would have ended.
        int prx = x + dx(dir) * 10, pry = y + dy(dir) * 10;
        for (FGEntityList::node* n = p_.list.get_first(); n; n = n->next) {
            FGEntity* e = n->fgentity;
            if (!e->character && !e->generator_flag) continue;
            SDL_Rect sq = e->map_square();
            if (!overlap(prx, pry, sq.x, sq.y)) continue;
            // Strikes eight times and reports that a target was found, not that it fell. If it
            // still stands, the next blocked step brings him back here.
            for (int k = 0; k < 8; ++k) act(dir, 1);
            return true;
        }
        return false;
    }

    static int dx(int dir) { return direction_step(dir).dx; }
    static int dy(int dir) { return direction_step(dir).dy; }

    bool wall(int c, int r) const {
        // Outside the map counts as wall. The bounds come first, so at() is never asked for a cell
        // that does not exist.
        return c < 0 || r < 0 || c >= lv_.width || r >= lv_.height || !lv_.at(c, r).walk;
    }

    // The hero's step from (bx, by): 0 no move, 1 moved, 2 teleported, 3 exit,
    // 4 stopped by the entity things[hit].
    int step(int bx, int by, int dir, int& nx, int& ny, int& hit) const {
        // m is the length of a step. nx and ny are set for results 1 and 2, and hit for 4.
        const int ts = tile_size, m = 10;
        bool north = goes_north(dir), south = goes_south(dir), east = goes_east(dir),
             west = goes_west(dir);
        // The point probed lies on the leading edge: going east that is his right side plus the
        // step, going west his left side less the step. Without sideways movement it is his left
        // edge.
        int x = east ? bx + m + ts : west ? bx - m : bx;
        int y = south ? by + m + ts : north ? by - m : by;
        int c = x / ts, r = y / ts, mxt = m, myt = m;
        if (north || south) {
            // He can straddle two columns, so the second is checked as well. It is normally the
            // one to the right, but on a step with an eastward part x is already his right side,
            // so his other column is on the left.
            int c2 = (dir == DIR_NE || dir == DIR_SE) ? c - 1 : c + 1;
            if (wall(c, r) || (x % ts > 0 && wall(c2, r))) {
                if (south && y % ts <= m) myt = m - y % ts;
                // Cuts the step flush with the wall. From by = 68 going north, y is 58, which is 6
                // pixels short of the cell's lower edge, so he moves (58 + 10) % 32 = 4 pixels, to
                // 64.
                if (north && ts - y % ts <= m) myt = (y + m) % ts;
            }
        }
        if (east || west) {
            int r2 = (dir == DIR_SE || dir == DIR_SW) ? r - 1 : r + 1;
            if (wall(c, r) || (y % ts > 0 && wall(c, r2))) {
                // The same cut sideways. From bx = 60 going east, x is 102, 6 pixels into the
                // wall's cell, so only 4 are left and he ends at 64.
                if (east && x % ts <= m) mxt = m - x % ts;
                if (west && ts - x % ts <= m) mxt = (x + m) % ts;
            }
        }
        int mx = std::min(m, mxt), my = std::min(m, myt);
        // On a straight step the other axis keeps its 10, so this ends only diagonal steps blocked
        // both ways. A straight step into a wall still goes on to the entities, because a
        // teleporter or an exit acts on the full square; if none does, the last line returns 0.
        if (mx == 0 && my == 0) return 0;
        int prx = bx + dx(dir) * m, pry = by + dy(dir) * m;
        // The order of the list counts: the first overlapping thing that acts decides the result,
        // while things he can walk over are passed by.
        for (int k : near(prx, pry)) {
            const Thing& t = things_[k];
            if (!overlap(prx, pry, t.x, t.y)) continue;
            if (t.index == levelc::kTeleporter) {
                nx = t.tx;
                ny = t.ty;
                return 2;
            }
            if (t.index == levelc::kExit) return 3;
            if (!t.walkable && !t.spacesaver) {
                hit = static_cast<int>(k);
                return 4;
            }
        }
        nx = bx;
        ny = by;
        // The comparisons are strict, so a move that would bring him exactly to the edge of the
        // map is dropped, not shortened.
        if (east && nx + mx + ts < pw_) nx += mx;
        if (west && nx - mx > 0) nx -= mx;
        if (north && ny - my > 0) ny -= my;
        if (south && ny + my + ts < ph_) ny += my;
        return (nx == bx && ny == by) ? 0 : 1;
    }

    // What the hero touches standing at (x, y) that is worth the walk.
    bool useful_touch(int x, int y, int want) const {
        for (int k : near(x, y)) {
            const Thing& t = things_[k];
            // Unlike overlap(), a distance of exactly 32 passes, so standing flush against a door
            // or key counts as touching it.
            if (std::abs(x - t.x) > tile_size || std::abs(y - t.y) > tile_size) continue;
            if (want == 1 && t.index == levelc::kKey) return true;
            // A door that is already open is of no use as a goal. A locked one counts only while
            // he holds a key.
            if (want == 2 && levelc::is_door(t.index) && !t.walkable &&
                (t.need_key == 0 || p_.rec.keys > 0))
                return true;
        }
        return false;
    }

    // The things whose cells lie around map pixel (x, y), in chain order.
    const std::vector<int>& near(int x, int y) const {
        // Gives the function something to return by reference for places outside the map.
        static const std::vector<int> none;
        int c = x / tile_size, r = y / tile_size;
        // The signs are tested on x and y, because division rounds toward zero and -5 / 32 would
        // pass as cell 0.
        if (x < 0 || y < 0 || c >= lv_.width || r >= lv_.height) return none;
        return around_[static_cast<size_t>(r) * lv_.width + c];
    }

    bool plan() {
        // Built anew for each plan, since keys vanish, doors open and generators fall. around_
        // holds positions in things_, so the two must be rebuilt together.
        things_.clear();
        for (FGEntityList::node* n = p_.list.get_first(); n; n = n->next) {
            FGEntity* e = n->fgentity;
            SDL_Rect sq = e->map_square();
            Thing t{sq.x,
                    sq.y,
                    e->get_index(),
                    e->walkable,
                    e->spacesaver,
                    e->generator_flag,
                    e->character,
                    0,
                    0,
                    0};
            if (e->character) continue;  // monsters move; they are fought when met
            for (const levelc::Entity& le : lv_.entities)
                if (le.x * tile_size == sq.x && le.y * tile_size == sq.y && le.index == t.index) {
                    t.need_key = levelc::is_door(t.index) ? le.v1 : 0;
                    t.tx = le.v1 * tile_size;
                    t.ty = le.v2 * tile_size;
                }
            things_.push_back(t);
        }
        around_.assign(static_cast<size_t>(lv_.width) * lv_.height, {});
        for (size_t k = 0; k < things_.size(); ++k) {
            int c = things_[k].x / tile_size, r = things_[k].y / tile_size;
            // Each thing is entered in its own cell and the eight around it. A hero whose corner
            // lies in one of those cells may reach it, so near() needs only one lookup and no
            // search through all things.
            for (int j = r - 1; j <= r + 1; ++j)
                for (int i = c - 1; i <= c + 1; ++i)
                    if (i >= 0 && j >= 0 && i < lv_.width && j < lv_.height)
                        around_[static_cast<size_t>(j) * lv_.width + i].push_back(
                            static_cast<int>(k));
        }
        // want: 0 the exit, 1 a key, 2 a door to open, 3 a generator in the way.
        for (int want = 0; want < 4; ++want)
            if (search(want)) return true;
        // Nothing is reachable at the moment; path_ is still empty, and play() waits and tries
        // again.
        return false;
    }

    bool search(int want) {
        // One node for each pixel position of his top-left corner, numbered y * pw_ + x. A 20 by
        // 15 map has 640 * 480 = 307200.
        const size_t n = static_cast<size_t>(pw_) * ph_;
        std::vector<int> from(n, -1);
        std::vector<signed char> how(n, -1);
        std::vector<int> queue;
        int start = p_.rec.drux_ay * pw_ + p_.rec.drux_ax;
        // The start is its own parent, which marks it visited; -1 means not reached yet.
        from[start] = start;
        queue.push_back(start);
        // Breadth first: the queue is a vector that grows while qi moves along it, so the first
        // goal found takes the fewest steps. Turning on the spot is not counted as a step.
        for (size_t qi = 0; qi < queue.size(); ++qi) {
            int at = queue[qi], bx = at % pw_, by = at / pw_;
            for (int dir = 0; dir < direction_count; ++dir) {
                int nx = bx, ny = by, hit = -1;
                int out = step(bx, by, dir, nx, ny, hit);
                bool goal = (want == 0 && out == 3) ||
                            (out == 1 && want >= 1 && want <= 2 && useful_touch(nx, ny, want)) ||
                            (out == 4 && want == 2 && levelc::is_door(things_[hit].index) &&
                             (things_[hit].need_key == 0 || p_.rec.keys > 0)) ||
                            (out == 4 && want == 3 && things_[hit].generator);
                if (out == 3 || out == 4) {
                    // He cannot walk through an exit or a blocking entity, so unless it is the
                    // goal the step leads nowhere.
                    if (!goal) continue;
                    nx = bx, ny = by;  // the step ends where it began
                }
                if (out == 0) continue;
                int k = ny * pw_ + nx;
                // A goal is let through even at a place already visited, since a step into a door
                // or an exit ends on the node it came from.
                if (!goal && from[k] >= 0) continue;
                // Walk back to the start and keep the path.
                std::vector<Step> rev = {{dir, nx, ny, goal}};
                if (goal) {
                    // how[c] is the direction that led to c, and c is the place after that step,
                    // so the start itself adds nothing. The list comes out last step first and is
                    // turned round on the next line.
                    for (int c = at; c != start; c = from[c])
                        rev.push_back({how[c], c % pw_, c / pw_, false});
                    path_.assign(rev.rbegin(), rev.rend());
                    return true;
                }
                from[k] = at;
                how[k] = static_cast<signed char>(dir);
                queue.push_back(k);
            }
        }
        return false;
    }

    fixture::Play& p_;
    const levelc::Level& lv_;
    int pw_, ph_;
    int turns_ = 0;
    std::vector<Thing> things_;
    std::vector<std::vector<int>> around_;  // per cell: things within reach of it
    // The steps still to take, the next one in front. Empty means plan again.
    std::vector<Step> path_;
};

}  // namespace

// Every shipped level played through in the game's own turn, to its exit.
// The player's hit points are topped up every turn: this checks the way, not
// the fight.
TEST(ShippedLevels, APlayerReachesEveryExitInTheGame) {
    std::vector<levelc::Level> levels = built_levels();
    ASSERT_GE(levels.size(), 7u);
    // Must come before the Play is built, so that pictures exist for every kind the levels use.
    world_for(levels);
    for (const levelc::Level& lv : levels) {
        SCOPED_TRACE(lv.file);
        std::ifstream in(lv.file);
        std::stringstream text;
        text << in.rdbuf();
        fixture::Play play(text.str(), "maps/level" + std::to_string(lv.number) + ".ppm");
        Bot bot(play, lv);
        // On failure the message tells where the hero stopped, in map pixels.
        EXPECT_TRUE(bot.play(20000)) << "stopped after " << bot.turns() << " turns at ("
                                     << play.rec.drux_ax << ", " << play.rec.drux_ay << ")";
        // With seven levels, level 3 must lead to 4 and level 7 to 0. This reads the game's own
        // record, so leaving by a wrong exit fails too.
        int want = lv.number == static_cast<int>(levels.size()) ? 0 : lv.number + 1;
        EXPECT_EQ(play.rec.next_level, want);
    }
}
