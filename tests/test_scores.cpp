// The ten best scores between runs: reading a good, a damaged and a missing
// file, keeping the best ten in order, writing atomically, and a folder that
// cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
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
    ScoresRead read;
    std::vector<ScoreEntry> best;
    std::vector<const char*> said;  // the lines on standard error, each in order
};

const ReadCase kReadCases[] = {
    {"good, put in order",
     "# quendrik scores\n120 2\n5230 7\n\n900 3\r\n",
     ScoresRead::ok,
     {{5230, 7}, {900, 3}, {120, 2}},
     {}},
    {"missing file", nullptr, ScoresRead::ok, {}, {}},
    {"empty file", "", ScoresRead::ok, {}, {}},
    // Every score the game can make reads back: an int, below zero too.
    {"the ends of an int",
     "2147483647 1\n-2147483648 0\n-5 1\n1234567890 2147483647\n",
     ScoresRead::ok,
     {{2147483647, 1}, {1234567890, 2147483647}, {-5, 1}, {-2147483648, 0}},
     {}},
    {"a bad line among good ones",
     "5230 7\nlots 3\n900 3\n",
     ScoresRead::damaged,
     {{5230, 7}, {900, 3}},
     {"scores:2: damaged score line dropped"}},
    {"a fourth value, one value, beyond an int, negative levels",
     "5230 7 9 1\n5230\n2147483648 1\n10 -1\n77 1\n",
     ScoresRead::damaged,
     {{77, 1}},
     {"scores:1: damaged", "scores:2: damaged", "scores:3: damaged", "scores:4: damaged"}},
    // The third number, the continues taken, may be left out (a file of
    // before continues); it is a whole number of none or more.
    {"continues beside some scores",
     "5230 7 2\n900 3\n120 12 0\n",
     ScoresRead::ok,
     {{5230, 7, 2}, {900, 3, 0}, {120, 12, 0}},
     {}},
    {"continues not a number, or below zero",
     "5230 7 two\n900 3 -1\n120 2 1\n",
     ScoresRead::damaged,
     {{120, 2, 1}},
     {"scores:1: damaged", "scores:2: damaged"}},
    // A lone sign is no number (it would read as 0), nor is a number of
    // more than ten digits, zeros in front or not.
    {"a lone minus, too many digits",
     "- 3\n40 -\n000000000007 1\n-00000000009 1\n12 1\n",
     ScoresRead::damaged,
     {{12, 1}},
     {"scores:1: damaged", "scores:2: damaged", "scores:3: damaged", "scores:4: damaged"}},
    {"binary garbage",
     "\x7f"
     "ELF\x01\x02\n",
     ScoresRead::damaged,
     {},
     {"scores:1: damaged score line dropped"}},
    // After five lines the rest are counted in one.
    {"eight bad lines",
     "a\nb\nc\nd\ne\nf\ng\nh\n9 9\n",
     ScoresRead::damaged,
     {{9, 9}},
     {"scores:1:", "scores:2:", "scores:3:", "scores:4:", "scores:5:",
      "scores: 3 more damaged score lines dropped"}},
    {"eleven scores: the ten best kept",
     "1 1\n2 1\n3 1\n4 1\n5 1\n6 1\n7 1\n8 1\n9 1\n10 1\n11 1\n",
     ScoresRead::ok,
     {{11, 1}, {10, 1}, {9, 1}, {8, 1}, {7, 1}, {6, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 1}},
     {}},
};

TEST(Scores, ReadsGoodMissingAndDamagedFilesKeepingEveryGoodLine) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        if (c.text) write_file("scores", c.text);
        Scores s(dir.path() + "/scores");
        testing::internal::CaptureStderr();
        EXPECT_EQ(s.load(), c.read);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.best(), c.best);
        std::istringstream lines(err);
        std::string line;
        std::size_t n = 0;
        while (std::getline(lines, line)) {
            ASSERT_LT(n, c.said.size()) << "more lines than expected: " << err;
            EXPECT_NE(line.find(c.said[n]), std::string::npos) << line;
            ++n;
        }
        EXPECT_EQ(n, c.said.size()) << err;
    }
}

// A damaged table keeps its good lines through the next finished game.
TEST(Scores, TheNextGameKeepsTheGoodLinesOfADamagedTable) {
    ScratchDir dir;
    write_file("scores", "5230 seven\n900 3\n");
    Scores s(dir.path() + "/scores");
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.record({700, 4}), 1);
    testing::internal::GetCapturedStderr();
    Scores again(dir.path() + "/scores");
    EXPECT_EQ(again.load(), ScoresRead::ok);
    EXPECT_EQ(again.best(), (std::vector<ScoreEntry>{{900, 3}, {700, 4}}));
}

// Every score the game makes is one its reader takes: the next game never
// finds the table damaged by the last one.
TEST(Scores, ScoresAtTheEndsOfAnIntGoThroughTheFile) {
    ScratchDir dir;
    for (ScoreEntry e :
         {ScoreEntry{-2147483647 - 1, 0}, ScoreEntry{2147483647, 2147483647}, ScoreEntry{-1, 3}}) {
        Scores s(dir.path() + "/scores");
        testing::internal::CaptureStderr();
        EXPECT_GE(s.record(e), 0) << e.score;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    Scores all(dir.path() + "/scores");
    EXPECT_EQ(all.load(), ScoresRead::ok);
    EXPECT_EQ(all.best(),
              (std::vector<ScoreEntry>{{2147483647, 2147483647}, {-1, 3}, {-2147483647 - 1, 0}}));
}

// A table that cannot be read is left as it is; the score goes to standard
// output instead.
TEST(Scores, ATableThatCannotBeReadIsNeverReplaced) {
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"a folder", [] { ASSERT_EQ(mkdir("scores", 0755), 0); }, "not a regular file (a folder)"},
        {"a pipe", [] { ASSERT_EQ(mkfifo("scores", 0644), 0); }, "not a regular file (a pipe)"},
        {"too large",
         [] {
             write_file("scores", "5 1\n");
             ASSERT_EQ(truncate("scores", 1 << 20), 0);
         },
         "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        c.make();
        struct stat before;
        ASSERT_EQ(lstat("scores", &before), 0);
        Scores s(dir.path() + "/scores");
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        EXPECT_EQ(s.record({5230, 7}), Scores::not_kept);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(out, "score not kept: 5230, 7 levels cleared\n");
        const std::string head = dir.path() + "/scores: cannot be read (" + c.why;
        const std::string tail = "; it is left as it is\n";
        EXPECT_EQ(err.rfind(head, 0), 0u) << err;
        ASSERT_GE(err.size(), tail.size()) << err;
        EXPECT_EQ(err.substr(err.size() - tail.size()), tail) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        struct stat after;
        ASSERT_EQ(lstat("scores", &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "replaced";
        EXPECT_EQ(after.st_size, before.st_size);
    }
}

// Two games finishing at once: each reads the table under the folder's lock,
// so both scores are kept (without the lock one of them is lost whenever the
// writes overlap).
TEST(Scores, TwoGamesFinishingTogetherBothKeepTheirScores) {
    ScratchDir dir;
    const std::string path = dir.path() + "/scores";
    for (int round = 0; round < 5; ++round) {
        std::remove(path.c_str());
        std::vector<pid_t> games;
        for (int g = 0; g < 4; ++g) {
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                Scores s(path);
                _exit(s.record({1000 + round * 10 + g, 1}) >= 0 ? 0 : 1);
            }
            games.push_back(pid);
        }
        for (pid_t pid : games) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        Scores all(path);
        EXPECT_EQ(all.load(), ScoresRead::ok);
        EXPECT_EQ(all.best().size(), 4u) << "round " << round;
    }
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
    ASSERT_EQ(s.load(), ScoresRead::ok);
    s.add({5230, 7});
    s.add({4100, 12, 3});
    s.add({120, 2});
    ASSERT_TRUE(s.save());
    EXPECT_EQ(slurp(path),
              "# quendrik scores: score, the levels cleared, then the continues taken\n"
              "5230 7\n4100 12 3\n120 2\n");
    Scores back(path);
    ASSERT_EQ(back.load(), ScoresRead::ok);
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
    ASSERT_EQ(s.load(), ScoresRead::ok);
    s.add({10, 1});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s.save());
    std::string err = testing::internal::GetCapturedStderr();
    chmod((dir.path() + "/locked").c_str(), 0755);
    EXPECT_NE(err.find("locked/scores: cannot"), std::string::npos) << err;
    EXPECT_EQ(slurp(dir.path() + "/locked/scores"), "900 3\n");
}

TEST(Scores, PathFollowsXdgStateHomeThenHome) {
    const char* old_data = std::getenv("XDG_STATE_HOME");
    const char* old_home = std::getenv("HOME");
    std::string keep_data = old_data ? old_data : "", keep_home = old_home ? old_home : "";
    setenv("XDG_STATE_HOME", "/x/state", 1);
    setenv("HOME", "/home/q", 1);
    EXPECT_EQ(Scores::default_path(), "/x/state/quendrik/scores");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(Scores::default_path(), "/home/q/.local/state/quendrik/scores");
    setenv("XDG_STATE_HOME", "relative/path", 1);  // not absolute: ignored, as the XDG rules say
    EXPECT_EQ(Scores::default_path(), "/home/q/.local/state/quendrik/scores");
    if (old_data)
        setenv("XDG_STATE_HOME", keep_data.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
    if (old_home)
        setenv("HOME", keep_home.c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace
