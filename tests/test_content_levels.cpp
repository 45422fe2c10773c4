// The shipped levels and sayings, and the level compiler's checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "bgentity.h"
#include "engine_fixture.h"
#include "level_check.h"
#include "level_source.h"
#include "sayings.h"
#include "testutil.h"

using namespace levelc;

namespace {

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
    std::vector<std::string> rows;
    std::vector<std::string> legend = {};
    std::vector<std::string> entities = {};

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
    ASSERT_GE(levels.size(), 6u) << "maps/level1.ppm .. level6.ppm under " << GAME_DIR;
    for (const levelc::Level& lv : levels) {
        SCOPED_TRACE(lv.file);
        EXPECT_NO_THROW(check_level(lv));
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
    ASSERT_GE(levels.size(), 6u);
    std::set<int> kinds, tunes;
    int smaller_than_window = 0, scrolling = 0;
    for (const levelc::Level& lv : levels) {
        SCOPED_TRACE(lv.file);
        int scrolls = 0;
        for (const Entity& e : lv.entities) {
            kinds.insert(e.index);
            if (e.index == kScroll) ++scrolls;
        }
        EXPECT_GE(scrolls, 1) << "every level hides a scroll";
        tunes.insert(std::hash<std::string>{}(lv.music));
        EXPECT_TRUE(lv.music == "data/sounds/crypt.mod" || lv.music == "data/sounds/caves.mod" ||
                    lv.music == "data/sounds/halls.mod" || lv.music == "data/sounds/depths.mod")
            << lv.music;
        if (lv.width <= 20 && lv.height <= 15 && lv.width * lv.height < 20 * 15)
            ++smaller_than_window;
        if (lv.width > 20 || lv.height > 15) ++scrolling;
    }
    for (int k = kKey; k <= kLastTrap; ++k) EXPECT_TRUE(kinds.count(k)) << "item kind " << k;
    EXPECT_GE(tunes.size(), 3u);
    EXPECT_GE(smaller_than_window, 1);
    EXPECT_GT(scrolling, static_cast<int>(levels.size()) / 2);
}

TEST(ShippedSayings, HeaderTwentyEntriesAndSomeLongerThanAPage) {
    std::string path = std::string(GAME_DIR) + "/data/druxism.txt";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::string header, last, line;
    std::getline(in, header);
    EXPECT_FALSE(header.empty());
    while (std::getline(in, line)) last = line;
    EXPECT_EQ(last, "#####");
    std::vector<std::string> sayings = read_sayings_file(path);
    EXPECT_GE(sayings.size(), 20u);
    int long_ones = 0;
    for (const std::string& s : sayings) {
        EXPECT_FALSE(s.empty());
        EXPECT_EQ(s.find("  "), std::string::npos) << "words joined wrongly: " << s;
        std::vector<std::string> lines = wrap_saying(s);
        for (const std::string& l : lines) EXPECT_LE(l.size(), 60u);
        if (lines.size() > 12) ++long_ones;
    }
    EXPECT_GE(long_ones, 2) << "some sayings make the reader scroll";
}

TEST(Sayings, WrapsLikeTheScrollReader) {
    EXPECT_EQ(wrap_saying(std::string(60, 'a')).size(), 1u);
    std::string s = std::string(29, 'a') + " " + std::string(31, 'b');  // 61, blank 30th
    std::vector<std::string> lines = wrap_saying(s);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 30u);
    EXPECT_EQ(lines[1].size(), 31u);
}

TEST(Sayings, SourceRoundTripsThroughTheGameFile) {
    ScratchDir dir;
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
        int line = c.row >= 0    ? c.f.map_row_line(c.row)
                   : c.row == -1 ? c.f.entity_line(0)
                   : c.row == -2 ? c.f.map_row_line(1)
                                 : Fixture::kBaseLegendLines + 3;
        std::string want = "fixture.lvl:" + std::to_string(line) + ": ";
        EXPECT_EQ(err.rfind(want, 0), 0u) << err << "\n(expected " << want << ")";
        EXPECT_NE(err.find(c.want), std::string::npos) << err;
    }
}

TEST(LevelCompiler, WinnableRoutes) {
    struct Case {
        const char* name;
        Fixture f;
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
    EXPECT_EQ(lv.at(1, 0).index, 31);  // floor below
    EXPECT_EQ(lv.at(2, 3).index, 34);  // floor above
    EXPECT_EQ(lv.at(0, 1).index, 33);  // floor east: 20 + 1 + 4 + 8
    EXPECT_EQ(lv.at(1, 1).walk, 1);
    EXPECT_EQ(lv.at(0, 1).walk, 0);
    EXPECT_EQ(lv.at(2, 1).index, 0);  // an entity without "on" stands on the floor around it
    bool ranged = false, plain = false;
    for (const Entity& e : lv.entities) {
        if (e.index == 178) ranged = e.v1 == 1 && e.v2 == 20 && e.v3 == 5;
        if (e.index == 183) plain = e.v1 == 0 && e.v2 == 7 && e.v3 == 2;
    }
    EXPECT_TRUE(ranged) << "177..180 carry the ranged flag";
    EXPECT_TRUE(plain) << "other kinds do not";
}

TEST(LevelCompiler, WrittenFileReadsBackCellForCell) {
    Fixture f{{"#######", "#@k.DE#", "#..T.a#", "#######"}};
    levelc::Level lv;
    ASSERT_EQ(compile(f, &lv), "");
    lv.number = 1;
    ScratchDir dir;
    write_file("maps/level1.ppm", write_level_file(lv));
    levelc::Level back = read_level_file("maps/level1.ppm", 1);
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
    levelc::Level a = parse_level_text(f.text(), "level1.lvl", 1);  // exit 0
    levelc::Level b = parse_level_text(f.text(), "level2.lvl", 2);
    try {
        check_campaign({a, b});
        ADD_FAILURE() << "level 1's exit to 0 accepted before level 2";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("level1.lvl:"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("must lead to 2"), std::string::npos) << e.what();
    }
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

// The game's own loader takes every shipped level: the same size, start and
// music, and one entity per line plus a space saver per teleporter.
TEST(ShippedLevels, TheGameLoaderTakesThem) {
    std::vector<levelc::Level> levels = built_levels();
    ASSERT_GE(levels.size(), 6u);
    fixture::World& w = fixture::world();
    for (const levelc::Level& lv : levels) {
        SCOPED_TRACE(lv.file);
        drux_info rec{};
        set_start_values(&rec);
        FGEntityList list;
        list.set_tiles(w.tiles);
        Player player;
        ::Level level;
        level.load_file(lv.file, &rec, w.tiles, list, player, w.screen);
        EXPECT_EQ(level.map_width, lv.width);
        EXPECT_EQ(level.map_height, lv.height);
        EXPECT_EQ(level.char_x, lv.start_x);
        EXPECT_EQ(level.char_y, lv.start_y);
        EXPECT_EQ(level.bgm_file, lv.music);
        int teleporters = 0;
        for (const Entity& e : lv.entities) teleporters += e.index == kTeleporter;
        EXPECT_EQ(list.node_count, static_cast<int>(lv.entities.size()) + teleporters);
        EXPECT_EQ(level.bge[lv.start_y * lv.width + lv.start_x].is_walkable(), 1);
        level.teardown();
    }
}
