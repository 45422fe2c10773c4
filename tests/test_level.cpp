// The level loader: the line classes and the state machine, what each line
// creates, teardown between levels, and the files it refuses with a message.
#include <gtest/gtest.h>

#include <cerrno>

#include "engine_fixture.h"
#include "fatal.h"
#include "tile_kinds.h"

using namespace fixture;

namespace {

// A loader with its own list and hero, without renderer or display set-up.
struct Loaded {
    drux_info rec{};
    Level level;
    FGEntityList list;
    Player player;
    explicit Loaded(const std::string& text, const std::string& file = "maps/level.ppm") {
        world();  // the scratch directory with the catalogue
        set_start_values(&rec);
        write_file(file, text);
        level.load_file(file, &rec, world().tiles, list, player);
    }
    FGEntity* at(int k) { return list.get_entity(k); }
};

// A 4 by 3 map of floor, with the given foreground lines.
std::string small(const std::vector<std::string>& entities, const std::string& music = "m.mod") {
    std::string s = "4 3\n1 1\n" + music + "\n";
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) s += std::to_string(x) + " " + std::to_string(y) + " 0 1 0 0\n";
    s += "L1\n";
    for (const std::string& e : entities) s += e + "\n";
    return s;
}

TEST(LevelFile, HeaderLinesComeByPosition) {
    // Comments and empty lines anywhere, text after the fields, CR line ends.
    std::string s =
        "# a comment before the size\n"
        "10 2 trailing text is ignored\n"
        "\n"
        "3 1\r\n"
        "data/sounds/crypt.mod and more words\n";
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 10; ++x) {
            s += std::to_string(x) + " " + std::to_string(y) + " 0 1 0 0 extra\r\n";
            if (x == 4) s += "# a comment between cells\n\n";
        }
    Loaded l(s);
    EXPECT_EQ(l.level.map_width, 10);
    EXPECT_EQ(l.level.map_height, 2);
    EXPECT_EQ(l.level.char_x, 3);
    EXPECT_EQ(l.level.char_y, 1);
    EXPECT_EQ(l.level.bgm_file, "data/sounds/crypt.mod");
    EXPECT_EQ(l.level.input_state, 3);
    EXPECT_EQ(l.list.node_count, 0);
}

TEST(LevelFile, TitleLineAndTreasureAndScrollTotals) {
    // "#title" is a comment to the classic reader; the title is the rest of
    // the line, cut at 60 characters, and a load without one has none.
    std::string s = small({"1 1 208 40 0 0", "2 1 213 300 0 0", "2 2 196 0 0 0"});
    Loaded l("#title The Cellar Steps\n# a comment\n" + s);
    EXPECT_EQ(l.level.title, "The Cellar Steps");
    EXPECT_EQ(l.level.treasure_total, 340);
    EXPECT_EQ(l.level.scrolls_total, 1);
    EXPECT_EQ(l.level.map_width, 4);
    Loaded longer("#title " + std::string(70, 'x') + "\n" + small({}));
    EXPECT_EQ(longer.level.title, std::string(60, 'x'));
    EXPECT_EQ(longer.level.treasure_total, 0);
    Loaded none("#titled no space\n" + small({}));
    EXPECT_EQ(none.level.title, "");
}

TEST(LevelFile, CellsFillTheirGridElement) {
    // Column 3 of row 2 on a map 10 wide is element 23; a later line for a
    // cell replaces the earlier one.
    std::string s = "10 3\n0 0\nm.mod\n";
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x)
            s += std::to_string(x) + " " + std::to_string(y) + " 0 1 0 0\n";
    s += "3 2 1 0 7 0\n";
    s += "4 2 1 0 7 0\n4 2 0 1 2 0\n";
    Loaded l(s);
    const BGEntity& c = l.level.bge[23];
    EXPECT_EQ(c.get_index(), kWall);
    EXPECT_EQ(c.is_walkable(), 0);
    EXPECT_EQ(c.get_damage(), 7);
    EXPECT_EQ(c.get_name(), "t/k1");
    EXPECT_EQ(c.get_box().x, 3);
    EXPECT_EQ(c.get_box().y, 2);
    EXPECT_EQ(l.level.bge[24].get_index(), kFloor);
    EXPECT_EQ(l.level.bge[24].is_walkable(), 1);
    EXPECT_EQ(l.level.bge[24].get_damage(), 2);
    EXPECT_EQ(l.level.bge[22].is_walkable(), 1);
}

TEST(LevelFile, TheHeroIsSetUpAndCopiedIntoTheList) {
    Loaded l(small({}));
    EXPECT_EQ(l.player.get_index(), tile_kind::hero);
    EXPECT_EQ(l.player.name, "t/k255");
    EXPECT_EQ(l.player.current_box.x, 32);
    EXPECT_EQ(l.player.current_box.y, 32);
    Player& copy = l.list.get_player();
    EXPECT_EQ(copy.get_index(), tile_kind::hero);
    EXPECT_NE(copy.image(47), nullptr);
    EXPECT_EQ(copy.image(48), nullptr);  // no ranged images for this hero
}

TEST(LevelFile, EveryEntityKindIsSetUp) {
    Loaded l(small({
        "1 0 180 1 40 7",  // a ranged monster
        "2 0 193 0 0 0",   // key
        "3 0 194 2 1 0",   // teleporter and its space saver
        "0 1 195 4 0 0",   // exit to level 4
        "1 1 196 0 0 0",   // scroll
        "2 1 198 1 0 0",   // door that needs a key
        "3 1 203 -20 0 0",
        "0 2 210 50 0 0",
        "1 2 216 179 12 0",
        "2 2 219 9 0 0",
    }));
    ASSERT_EQ(l.list.node_count, 11);
    ASSERT_EQ(l.list.get_index(), 11);

    Character* m = dynamic_cast<Character*>(l.at(0));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->get_index(), 180);
    EXPECT_EQ(m->ranged, 1);
    EXPECT_EQ(m->hitpoints, 40);
    EXPECT_EQ(m->damage, 7);
    EXPECT_EQ(m->box.x, 32);
    EXPECT_EQ(m->box.y, 0);
    EXPECT_EQ(m->walkable, 0);
    EXPECT_EQ(m->pinfo, &l.rec);
    EXPECT_EQ(m->fge_list, &l.list);

    auto item = [&](int k) { return dynamic_cast<FGItem*>(l.at(k)); };
    EXPECT_EQ(item(1)->walkable, 1);
    EXPECT_EQ(item(1)->box.x, 2);
    EXPECT_EQ(item(1)->name, "t/k193");

    FGItem* tele = item(2);
    EXPECT_EQ(tele->get_index(), tile_kind::teleporter);
    EXPECT_EQ(tele->x, 2);
    EXPECT_EQ(tele->y, 1);
    EXPECT_EQ(tele->animate, 1);
    EXPECT_EQ(tele->num_frames, 3);
    FGItem* saver = item(3);
    EXPECT_EQ(saver->spacesaver, 1);
    EXPECT_EQ(saver->walkable, 0);
    EXPECT_EQ(saver->get_index(), 0);
    EXPECT_EQ(saver->box.x, 3);
    EXPECT_EQ(saver->box.y, 0);
    EXPECT_EQ(saver->pinfo, &l.rec);

    EXPECT_EQ(item(4)->next_level, 4);
    EXPECT_EQ(item(4)->animate, 1);
    EXPECT_EQ(item(4)->num_frames, 2);
    EXPECT_EQ(item(5)->get_index(), tile_kind::scroll);
    EXPECT_EQ(item(5)->walkable, 1);
    EXPECT_EQ(item(6)->need_key, 1);
    EXPECT_EQ(item(6)->walkable, 0);  // doors keep the item default
    EXPECT_EQ(item(6)->rate_div, 15);
    EXPECT_EQ(item(7)->point_change, -20);
    EXPECT_EQ(item(8)->score_change, 50);
    EXPECT_EQ(item(9)->generator_flag, 1);
    EXPECT_EQ(item(9)->monster_index, 179);
    EXPECT_EQ(item(9)->hitpoints, 12);
    EXPECT_EQ(item(9)->walkable, 0);
    EXPECT_EQ(item(10)->trap_damage, 9);
    EXPECT_EQ(item(10)->FGEntity::damage, 0);
}

TEST(LevelFile, OtherIndexesCreateNothing) {
    Loaded l(small({"1 1 50 1 1 1", "1 1 255 0 0 0", "1 1 230 0 0 0", "1 1 176 1 1 1",
                    "1 1 222 0 0 0", "1 1 193 0 0 0"}));
    EXPECT_EQ(l.list.node_count, 1);
    EXPECT_EQ(l.at(0)->get_index(), tile_kind::key);
}

TEST(LevelFile, ARuneLineMakesAStaffRuneOfItsValue) {
    Loaded l(small({"1 1 221 6 0 0"}));
    ASSERT_EQ(l.list.node_count, 1);
    EXPECT_EQ(l.at(0)->get_index(), 221);
    const FGItem* rune = dynamic_cast<const FGItem*>(l.at(0));
    ASSERT_NE(rune, nullptr);
    EXPECT_EQ(rune->point_change, 6);
    EXPECT_EQ(rune->walkable, 1);
}

TEST(LevelFile, MarkerLinesAndLineEnds) {
    // "L1" with more text is the marker; CR line ends and a final line break
    // add nothing.
    std::string s = small({});
    s.replace(s.find("L1\n"), 3, "L1 foreground follows\r\n");
    s += "1 1 193 0 0 0\r\n\r\n2 2 193 0 0 0\n";
    Loaded l(s);
    EXPECT_EQ(l.list.node_count, 2);
    EXPECT_EQ(l.level.input_state, 4);
}

TEST(LevelFile, UnparsableLinesKeepThePreviousValues) {
    // A line that sscanf cannot read leaves the fields of the line before: the
    // entity line "x" repeats the key of the line before it.
    Loaded l(small({"2 1 193 0 0 0", "x"}));
    EXPECT_EQ(l.list.node_count, 2);
    EXPECT_EQ(l.at(1)->get_index(), tile_kind::key);
    EXPECT_EQ(l.at(1)->box.x, 2);
}

TEST(LevelFile, TeardownThenTheNextLevel) {
    world();
    drux_info rec{};
    set_start_values(&rec);
    Level level;
    FGEntityList list;
    Player player;
    write_file("maps/level1.ppm", small({"1 1 193 0 0 0", "2 2 177 0 5 1"}, "first.mod"));
    write_file("maps/level2.ppm",
               "3 2\n2 1\nsecond.mod\n0 0 0 1 0 0\n1 0 0 1 0 0\n2 0 0 1 0 0\n"
               "0 1 0 1 0 0\n1 1 0 1 0 0\n2 1 0 1 0 0\n");
    level.load(1, &rec, world().tiles, list, player);
    EXPECT_EQ(list.node_count, 2);
    level.teardown();
    EXPECT_EQ(list.node_count, 0);
    EXPECT_EQ(list.get_first(), nullptr);
    EXPECT_EQ(list.get_index(), 0);
    EXPECT_EQ(level.bge, nullptr);
    EXPECT_EQ(level.input_state, 0);
    EXPECT_EQ(level.bgm_file, "first.mod");  // kept until the next file sets it
    EXPECT_EQ(level.map_width, 4);
    level.load(2, &rec, world().tiles, list, player);
    EXPECT_EQ(level.map_width, 3);
    EXPECT_EQ(level.map_height, 2);
    EXPECT_EQ(level.char_x, 2);
    EXPECT_EQ(level.bgm_file, "second.mod");
    EXPECT_EQ(list.node_count, 0);
    level.teardown();
}

TEST(LevelFile, EachLevelGetsAFreshHeroCopy) {
    world();
    drux_info rec{};
    set_start_values(&rec);
    Level level;
    FGEntityList list;
    Player player;
    write_file("maps/level1.ppm", small({}));
    level.load(1, &rec, world().tiles, list, player);
    list.get_player().static_redraw_cycle(-1, 1);  // an attack under way
    ASSERT_EQ(list.get_player().get_phase(), 1);
    level.teardown();
    level.load(1, &rec, world().tiles, list, player);
    EXPECT_EQ(list.get_player().get_phase(), 0);
    EXPECT_EQ(list.get_player().get_current_frame(), 0);
    level.teardown();
}

TEST(LevelFile, LimitsThatAreStillAccepted) {
    // A 99-character music name, generators of the first and last monster
    // kinds, a teleporter into the map's far corner.
    const std::string name(99, 'a');
    Loaded l(small({"1 1 216 177 5 0", "2 1 216 192 5 0", "3 2 194 3 2 0"}, name));
    EXPECT_EQ(l.level.bgm_file, name);
    EXPECT_EQ(l.list.node_count, 4);
}

TEST(LevelFile, AnEarlierRangeErrorDoesNotMakeAFittingNumberTooLarge) {
    // Whatever set errno before the load (a failed conversion elsewhere in
    // the game), the numbers of the file are judged by their own reading.
    errno = ERANGE;
    Loaded l(small({"1 1 216 177 5 0"}));
    EXPECT_EQ(l.level.map_width, 4);
    EXPECT_EQ(l.list.node_count, 1);
}

// ---------------------------------------------------------------- refused files

// The line the load ends the game with (status 1), or "" when it loads.
std::string refusal(const std::string& text) {
    try {
        Loaded l(text, "maps/bad.ppm");
    } catch (const FatalExit& e) {
        EXPECT_EQ(e.status, 1) << e.message;
        return e.message;
    }
    return "";
}

TEST(LevelFileRefused, CannotBeOpened) {
    drux_info rec{};
    Level level;
    FGEntityList list;
    Player player;
    try {
        level.load(77, &rec, world().tiles, list, player);
        ADD_FAILURE() << "loaded";
    } catch (const FatalExit& e) {
        EXPECT_EQ(e.message, "maps/level77.ppm: cannot open the level file");
        EXPECT_EQ(e.status, 1);
    }
}

TEST(LevelFileRefused, EachFaultNamesItsLine) {
    std::string cell_outside = small({});
    cell_outside.insert(cell_outside.find("L1"), "4 0 0 1 0 0\n");
    std::string cell_missing = small({});
    cell_missing.erase(cell_missing.find("2 1 0 1 0 0\n"), 12);
    std::string no_kind = small({});
    no_kind.insert(no_kind.find("L1"), "1 1 256 1 0 0\n");
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        // header lines missing
        {"", "maps/bad.ppm: the map size line is missing"},
        {"# only a comment\n4 3\n1 1\n", "maps/bad.ppm: the music line is missing"},
        {"4 3\nL1\n1 1 193 0 0 0\n",
         "maps/bad.ppm:2: the hero start line is missing before the L1 marker"},
        // map sizes not positive or too large
        {"0 5\n", "maps/bad.ppm:1: map size 0 x 5 is not positive"},
        {"# c\n4 -2\n", "maps/bad.ppm:2: map size 4 x -2 is not positive"},
        {"nonsense\n", "maps/bad.ppm:1: map size 0 x 0 is not positive"},
        {"2000 10\n", "maps/bad.ppm:1: map size 2000 x 10 is larger than 1023 tiles"},
        // The map picture would be 16384 pixels wide, more than SDL makes;
        // 1023 cells down is 32736 pixels and is drawn.
        {"512 10\n",
         "maps/bad.ppm:1: map size 512 x 10 is wider than 511 cells, the widest map the game can "
         "draw"},
        // places outside the map
        {cell_outside, "maps/bad.ppm:16: cell (4, 0) is outside the map"},
        {small({"1 3 193 0 0 0"}), "maps/bad.ppm:17: entity (1, 3) is outside the map"},
        {small({"2 2 193 0 0 0", "-1 0 177 0 5 1"}),
         "maps/bad.ppm:18: entity (-1, 0) is outside the map"},
        {"4 3\n4 1\nm.mod\n", "maps/bad.ppm:2: hero start (4, 1) is outside the map"},
        {small({"1 1 194 4 0 0"}), "maps/bad.ppm:17: teleporter target (4, 0) is outside the map"},
        // the rest
        {small({}, std::string(100, 'a')),
         "maps/bad.ppm:3: the music file name is longer than 99 characters"},
        {cell_missing, "maps/bad.ppm: no line gives the cell at column 2, row 1"},
        {no_kind, "maps/bad.ppm:16: tile index 256 is not 0 to 255"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.text), c.message) << c.text;
    for (int bad : {tile_kind::background_last, tile_kind::key, 0})
        EXPECT_EQ(refusal(small({"1 1 216 " + std::to_string(bad) + " 10 0"})),
                  "maps/bad.ppm:17: generator monster index " + std::to_string(bad) +
                      " is not a monster kind (177 to 192)");
}

}  // namespace
