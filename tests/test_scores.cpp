// The ten best scores between runs: reading a good, a damaged and a missing
// file, keeping the best ten in order, writing atomically, and a folder that
// cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scores.h"
#include "testutil.h"

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ReadCase {
    const char* name;
    const char* text;  // nullptr: no file at all
    bool good;
    std::vector<ScoreEntry> best;
    const char* message;  // on standard error ("" for none)
};

const ReadCase kReadCases[] = {
    {"good, put in order",
     "# quendrik scores\n120 2\n5230 7\n\n900 3\r\n",
     true,
     {{5230, 7}, {900, 3}, {120, 2}},
     ""},
    {"missing file", nullptr, true, {}, ""},
    {"empty file", "", true, {}, ""},
    {"a word for a number", "5230 7\nlots 3\n", false, {}, "scores:2: damaged scores file"},
    // The third number, the continues taken, may be left out (a file of
    // before continues); a fourth value is damage.
    {"continues beside some scores",
     "5230 7 2\n900 3\n120 12 0\n",
     true,
     {{5230, 7, 2}, {900, 3, 0}, {120, 12, 0}},
     ""},
    {"a fourth value", "5230 7 9 1\n", false, {}, "scores:1: damaged scores file"},
    {"continues not a number", "5230 7 two\n", false, {}, "scores:1: damaged scores file"},
    {"negative score", "-5 1\n", false, {}, "scores:1: damaged scores file"},
    {"one value", "5230\n", false, {}, "scores:1: damaged scores file"},
    {"binary garbage",
     "\x7f"
     "ELF\x01\x02\n",
     false,
     {},
     "scores:1: damaged scores file"},
    {"eleven scores",
     "1 1\n2 1\n3 1\n4 1\n5 1\n6 1\n7 1\n8 1\n9 1\n10 1\n11 1\n",
     false,
     {},
     "scores:11: damaged scores file"},
};

TEST(Scores, ReadsGoodMissingAndDamagedFiles) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        if (c.text) write_file("scores", c.text);
        Scores s(dir.path() + "/scores");
        testing::internal::CaptureStderr();
        EXPECT_EQ(s.load(), c.good);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.best(), c.best);
        if (*c.message) {
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

TEST(Scores, ADamagedFileIsReplacedByTheNextWrite) {
    ScratchDir dir;
    write_file("scores", "5230 seven\n");
    Scores s(dir.path() + "/scores");
    testing::internal::CaptureStderr();
    s.load();
    testing::internal::GetCapturedStderr();
    s.add({700, 4});
    ASSERT_TRUE(s.save());
    Scores again(dir.path() + "/scores");
    EXPECT_TRUE(again.load());
    EXPECT_EQ(again.best(), (std::vector<ScoreEntry>{{700, 4}}));
}

TEST(Scores, KeepsTheTenBestAndSaysWhereANewOneGoes) {
    Scores s("");
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(s.add({i * 100, 1}), 0);
    EXPECT_EQ(s.best().size(), 10u);
    EXPECT_EQ(s.add({50, 7}), -1) << "below the tenth";
    EXPECT_EQ(s.add({550, 3}), 5);
    ASSERT_EQ(s.best().size(), 10u);
    EXPECT_EQ(s.best().front().score, 1000);
    EXPECT_EQ(s.best().back().score, 200) << "the lowest left";
    EXPECT_EQ(s.add({550, 4}), 6) << "an equal score goes after the one already there";
    EXPECT_EQ(s.best()[5], (ScoreEntry{550, 3}));
}

TEST(Scores, WritesAtomicallyIntoNewFoldersAndReadsBack) {
    ScratchDir dir;
    std::string path = dir.path() + "/data/quendrik/scores";
    Scores s(path);
    ASSERT_TRUE(s.load());
    s.add({5230, 7});
    s.add({4100, 12, 3});
    s.add({120, 2});
    ASSERT_TRUE(s.save());
    EXPECT_EQ(slurp(path),
              "# quendrik scores: score, the levels cleared, then the continues taken\n"
              "5230 7\n4100 12 3\n120 2\n");
    Scores back(path);
    ASSERT_TRUE(back.load());
    EXPECT_EQ(back.best(), s.best());
    // Nothing but the file itself is left beside it.
    EXPECT_EQ(std::system(("test $(ls -A '" + dir.path() + "/data/quendrik' | wc -l) = 1").c_str()),
              0);
}

TEST(Scores, AFolderThatCannotBeWrittenIsReportedAndTheOldFileKept) {
    if (geteuid() == 0) {
        // Root writes anywhere; a file in place of the folder stops it too.
        ScratchDir dir;
        write_file("quendrik", "not a folder\n");
        Scores s(dir.path() + "/quendrik/scores");
        s.add({10, 1});
        testing::internal::CaptureStderr();
        EXPECT_FALSE(s.save());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("quendrik/scores: cannot"), std::string::npos) << err;
        EXPECT_EQ(slurp(dir.path() + "/quendrik"), "not a folder\n");
        return;
    }
    ScratchDir dir;
    write_file("locked/scores", "900 3\n");
    ASSERT_EQ(chmod((dir.path() + "/locked").c_str(), 0555), 0);
    Scores s(dir.path() + "/locked/scores");
    ASSERT_TRUE(s.load());
    s.add({10, 1});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s.save());
    std::string err = testing::internal::GetCapturedStderr();
    chmod((dir.path() + "/locked").c_str(), 0755);
    EXPECT_NE(err.find("locked/scores: cannot"), std::string::npos) << err;
    EXPECT_EQ(slurp(dir.path() + "/locked/scores"), "900 3\n");
}

TEST(Scores, PathFollowsXdgDataHomeThenHome) {
    const char* old_data = std::getenv("XDG_DATA_HOME");
    const char* old_home = std::getenv("HOME");
    std::string keep_data = old_data ? old_data : "", keep_home = old_home ? old_home : "";
    setenv("XDG_DATA_HOME", "/x/data", 1);
    setenv("HOME", "/home/q", 1);
    EXPECT_EQ(Scores::default_path(), "/x/data/quendrik/scores");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Scores::default_path(), "/home/q/.local/share/quendrik/scores");
    setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: ignored, as the XDG rules say
    EXPECT_EQ(Scores::default_path(), "/home/q/.local/share/quendrik/scores");
    if (old_data)
        setenv("XDG_DATA_HOME", keep_data.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (old_home)
        setenv("HOME", keep_home.c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace
