// Where the game finds its data: the places in their order, and the first
// that holds the marker file wins, whichever others hold it too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_path.h"
#include "testutil.h"

namespace {

// The folder names double as the tails of the expected paths below, and they stand in the order
// that five_places and the search use, from the option down to the working directory.
const char* const kPlaces[] = {"opt", "env", "bin", "share", "cwd"};

// The five places of a start-up, each a folder below the scratch directory.
DataSources five_places(const std::string& root) {
    DataSources s;
    s.option = root + "/opt";
    s.env = root + "/env";
    s.exe_dir = root + "/bin";
    s.installed = {root + "/share"};
    s.cwd = root + "/cwd";
    return s;
}

// One search: the folders that get a tilefile, and the folder whose path must come back.
struct SearchCase {
    std::vector<const char*> holding;  // the places that hold a tilefile
    const char* found;                 // the place chosen, or null for none
};

TEST(DataPath, TheFirstPlaceThatHoldsTheDataWins) {
    const std::vector<SearchCase> cases = {
        {{"opt"}, "opt"},
        {{"env"}, "env"},
        {{"bin"}, "bin"},
        {{"share"}, "share"},
        {{"cwd"}, "cwd"},
        {{"opt", "env", "bin", "share", "cwd"}, "opt"},
        {{"env", "cwd"}, "env"},
        {{"bin", "share", "cwd"}, "bin"},
        {{"share", "cwd"}, "share"},
        {{}, nullptr},
    };
    for (const SearchCase& c : cases) {
        // A fresh folder for each row, so that a tilefile from an earlier row cannot decide this
        // one.
        ScratchDir dir;
        // Each of the five folders exists and holds something, so a place is passed over for want
        // of the marker, not for being absent. The marker itself is written empty: its presence
        // counts, not its content.
        for (const char* p : kPlaces) write_file(std::string(p) + "/readme", "not data\n");
        for (const char* p : c.holding) write_file(std::string(p) + "/tilefile", "");
        std::vector<DataPlace> places = data_places(five_places(dir.path()));
        ASSERT_EQ(places.size(), 5u);
        int i = find_data(places);
        std::string label = "holding";
        for (const char* p : c.holding) label += std::string(" ") + p;
        if (!c.found) {
            EXPECT_EQ(i, -1) << label;
        } else {
            // The index is checked before it is used, since -1 cast to size_t would read far
            // outside the vector.
            ASSERT_GE(i, 0) << label;
            EXPECT_EQ(places[static_cast<std::size_t>(i)].dir, dir.path() + "/" + c.found) << label;
        }
    }
}

TEST(DataPath, PlacesKeepTheirOrderAndNames) {
    DataSources s = five_places("/r");
    s.installed.push_back("/usr/share/quendrik");
    EXPECT_EQ(describe_places(data_places(s)),
              "--data /r/opt, $QUENDRIK_DATA /r/env, beside the binary /r/bin, installed "
              "/r/share, installed /usr/share/quendrik, working directory /r/cwd");
}

TEST(DataPath, RelativeEmptyAndRepeatedPlaces) {
    // Six candidates shrink to four: the empty env is dropped, and the binary's folder repeats
    // what "game/" resolves to. The ".." is folded in the text of the path, so
    // build/game/../share/quendrik becomes build/share/quendrik.
    DataSources s;
    s.option = "game/";  // relative: from the working directory
    s.env = "";          // empty: not a place
    s.exe_dir = "/home/u/build/game";
    s.installed = {"/home/u/build/game/../share/quendrik", "/usr/share/quendrik"};
    s.cwd = "/home/u/build";
    std::vector<DataPlace> places = data_places(s);
    ASSERT_EQ(places.size(), 4u);
    // "game/" from /home/u/build is the binary's folder: named once, as --data.
    EXPECT_EQ(places[0].what, "--data");
    EXPECT_EQ(places[0].dir, "/home/u/build/game");
    EXPECT_EQ(places[1].what, "installed");
    EXPECT_EQ(places[1].dir, "/home/u/build/share/quendrik");
    EXPECT_EQ(places[2].dir, "/usr/share/quendrik");
    EXPECT_EQ(places[3].what, "working directory");
}

TEST(DataPath, OnlyAFileMarksTheData) {
    ScratchDir dir;
    // Writing a file below a/tilefile makes tilefile itself a folder, which must not pass for the
    // marker. The search also steps over a place that does not exist and reaches index 2.
    write_file("a/tilefile/inside", "a folder called tilefile is not the catalogue\n");
    write_file("b/tilefile", "");
    std::vector<DataPlace> places = {{"--data", dir.path() + "/a"},
                                     {"--data", dir.path() + "/missing"},
                                     {"--data", dir.path() + "/b"}};
    EXPECT_EQ(find_data(places), 2);
    EXPECT_EQ(find_data({}), -1);
}

TEST(DataPath, SessionFilesAreResolvedFromTheStartFolder) {
    EXPECT_EQ(resolve_from("/home/u", "run.rec"), "/home/u/run.rec");
    // The ".." takes away "u" and the "." vanishes, which leaves /home/t/run.rec. An absolute name
    // ignores the start folder, and an empty name stays empty instead of turning into the folder.
    EXPECT_EQ(resolve_from("/home/u", "../t/./run.rec"), "/home/t/run.rec");
    EXPECT_EQ(resolve_from("/home/u", "/tmp/run.rec"), "/tmp/run.rec");
    EXPECT_EQ(resolve_from("/home/u", ""), "");
    EXPECT_EQ(resolve_from("", "run.rec"), "run.rec");
}

TEST(DataPath, TheProcessLooksBesideItsBinaryAndInItsWorkingDirectory) {
    ScratchDir dir;
    // The variable is removed again before the first check, so a failed assertion cannot leave it
    // set for later tests, and the last line can see an unset variable come back as an empty
    // place.
    setenv("QUENDRIK_DATA", "/from/env", 1);
    DataSources s = process_data_sources("/from/option");
    unsetenv("QUENDRIK_DATA");
    EXPECT_EQ(s.option, "/from/option");
    EXPECT_EQ(s.env, "/from/env");
    EXPECT_EQ(s.cwd, dir.path());
    ASSERT_FALSE(s.exe_dir.empty());
    // The first "/tests" in the path has to be its last six characters, which is the folder that
    // holds this test binary.
    EXPECT_EQ(s.exe_dir.find("/tests"), s.exe_dir.size() - 6) << s.exe_dir;
    ASSERT_EQ(s.installed.size(), 2u);
    EXPECT_EQ(s.installed[1].front(), '/');
    EXPECT_EQ(process_data_sources("").env, "");
}

}  // namespace
