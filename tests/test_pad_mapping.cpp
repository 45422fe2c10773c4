// Controller lines in the SDL controller-database format: what a line maps,
// what a bad line costs (one warning naming the file and line, the line left
// out), the player's lines before the game's, and the game's own lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bindings.h"
#include "pad_mapping.h"

namespace {

const char* const guid = "030000004c050000cc09000011810000";

TEST(PadMapping, ALineMapsThePadsButtonsOntoTheStandardOrder) {
    std::vector<std::string> warnings;
    const std::vector<PadMapping> m = parse_controller_lines(
        std::string(guid) +
            ",Odd Pad,a:b1,b:b2,x:b0,y:b3,back:b4,start:b6,guide:b5,dpup:h0.1,leftx:a0,"
            "lefttrigger:a2,platform:Linux,\r\n",
        "pads", &warnings);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(m[0].name, "Odd Pad");
    struct Case {
        int raw, standard;
    };
    for (const Case& c : std::vector<Case>{{1, padbutton::a},
                                           {2, padbutton::b},
                                           {0, padbutton::x},
                                           {4, padbutton::back},
                                           {6, padbutton::start},
                                           {5, padbutton::guide},
                                           {7, padbutton::count},  // named by no field
                                           {31, padbutton::count},
                                           {32, padbutton::count},
                                           {-1, padbutton::count}})
        EXPECT_EQ(standard_button(&m[0], c.raw), c.standard) << c.raw;
    // Without a mapping the pad's numbers are the standard ones.
    EXPECT_EQ(standard_button(nullptr, 6), 6);
}

TEST(PadMapping, ABadLineIsNamedAndLeftOut) {
    struct Case {
        const char* line;
        const char* warning;  // "" for a line left out without a word, or taken
        std::size_t taken;
    };
    const std::string g = guid;
    const std::vector<Case> cases = {
        {"# a remark", "", 0},
        {"", "", 0},
        {"not a line at all", "pads:1: not a controller line (GUID,NAME,a:b0,...): left out", 0},
        {"0300,Short Guid,a:b0,", "pads:1: not a controller line (GUID,NAME,a:b0,...): left out",
         0},
        {"030000004c050000cc0900001181zzzz,Bad Hex,a:b0,",
         "pads:1: not a controller line (GUID,NAME,a:b0,...): left out", 0},
        {"030000004c050000cc09000011810000,,a:b0,",
         "pads:1: not a controller line (GUID,NAME,a:b0,...): left out", 0},
        {"030000004c050000cc09000011810000,Pad,a:b32,",
         "pads:1: a:b32 is not a button b0 to b31: left out", 0},
        {"030000004c050000cc09000011810000,Pad,a:bx,",
         "pads:1: a:bx is not a button b0 to b31: left out", 0},
        {"030000004c050000cc09000011810000,Pad,a:b0,platform:Windows,", "", 0},
        {"030000004c050000cc09000011810000,Pad,a:b0,", "", 1},  // no platform: taken
        {"030000004c050000cc09000011810000,Pad", "", 1},        // nothing mapped
        {"030000004c050000cc09000011810000,Pad,a:h0.1,b:b1,noise,", "", 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        const std::vector<PadMapping> m = parse_controller_lines(c.line, "pads", &warnings);
        EXPECT_EQ(m.size(), c.taken) << c.line;
        if (*c.warning) {
            ASSERT_EQ(warnings.size(), 1u) << c.line;
            EXPECT_EQ(warnings[0], c.warning);
        } else {
            EXPECT_TRUE(warnings.empty()) << c.line << ": " << warnings[0];
        }
    }
    // Good lines around a bad one stay, and the bad one is named by its line.
    std::vector<std::string> warnings;
    const std::vector<PadMapping> m = parse_controller_lines(
        std::string(guid) + ",One,a:b0,\n\nbroken\n" + guid + ",Two,a:b1,\n", "pads", &warnings);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1].name, "Two");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("pads:3: ", 0), 0u) << warnings[0];
}

TEST(PadMapping, ThePlayersLinesComeFirstAndTheGamesOwnLinesRead) {
    std::vector<std::string> warnings;
    const std::vector<PadMapping> game =
        parse_controller_lines(builtin_controller_lines, "game", &warnings);
    EXPECT_TRUE(warnings.empty()) << warnings[0];
    ASSERT_GE(game.size(), 3u);
    // xpad's pads are in the standard order already; Sony's pads swap X and
    // Y and put Back (share) at 8 and Start (options) at 9.
    const PadMapping* xbox = find_pad_mapping({}, game, "Microsoft X-Box 360 pad");
    ASSERT_NE(xbox, nullptr);
    for (int b = 0; b < padbutton::count; ++b) EXPECT_EQ(standard_button(xbox, b), b);
    const PadMapping* sony =
        find_pad_mapping({}, game, "Sony Interactive Entertainment Wireless Controller");
    ASSERT_NE(sony, nullptr);
    EXPECT_EQ(standard_button(sony, 2), padbutton::y);
    EXPECT_EQ(standard_button(sony, 3), padbutton::x);
    EXPECT_EQ(standard_button(sony, 8), padbutton::back);
    EXPECT_EQ(standard_button(sony, 9), padbutton::start);
    EXPECT_EQ(standard_button(sony, 6), padbutton::count);  // L2 stands for nothing

    const std::vector<PadMapping> player = parse_controller_lines(
        std::string(guid) + ",Microsoft X-Box 360 pad,a:b1,b:b0,\n", "mine", &warnings);
    EXPECT_EQ(standard_button(find_pad_mapping(player, game, "Microsoft X-Box 360 pad"), 1),
              padbutton::a);
    EXPECT_EQ(find_pad_mapping(player, game, "Unknown Pad"), nullptr);
}

}  // namespace
