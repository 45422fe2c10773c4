// Every game kept: the names of the kept sessions, the rotation that keeps
// the newest within a count and a size, and the folder as it is read, with
// whatever else lies in it left alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "kept_sessions.h"
#include "testutil.h"

namespace {

TEST(KeptSessions, NamesByTheStartTime) {
    setenv("TZ", "UTC", 1);
    tzset();
    const std::time_t t = 1798283592;  // 2026-12-26 11:13:12 UTC
    EXPECT_EQ(kept_session_name(t, 1), "2026-12-26_11-13-12.rec");
    EXPECT_EQ(kept_session_name(t, 2), "2026-12-26_11-13-12-2.rec");

    struct Case {
        const char* name;
        bool ours;
    };
    const std::vector<Case> cases = {
        {"2026-12-26_11-13-12.rec", true},
        {"2026-12-26_11-13-12-2.rec", true},
        {"2026-12-26_11-13-12-123456.rec", true},
        {"2026-12-26_11-13-12-0.rec", false},
        {"2026-12-26_11-13-12-.rec", false},
        {"2026-12-26_11-13-12.rec.Xa3bQ9", false},  // a recording being written
        {"2026-12-26_11-13-12.txt", false},
        {"2026-12-26 11-13-12.rec", false},
        {"run.rec", false},
        {".rec", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_kept_session_name(c.name), c.ours) << c.name;

    // A later run of the same second sorts after the first, and the tenth after the second.
    std::string a, b, c;
    ASSERT_TRUE(is_kept_session_name("2026-12-26_11-13-12.rec", &a));
    ASSERT_TRUE(is_kept_session_name("2026-12-26_11-13-12-2.rec", &b));
    ASSERT_TRUE(is_kept_session_name("2026-12-26_11-13-12-10.rec", &c));
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
}

KeptFile session(const std::string& stamp, std::uint64_t size) {
    return KeptFile{"2026-12-" + stamp + ".rec", size, true};
}

TEST(KeptSessions, TheRotationKeepsTheNewestWithinCountAndSize) {
    struct Case {
        const char* what;
        std::vector<KeptFile> files;
        std::size_t max_count;
        std::uint64_t max_bytes;
        std::vector<std::string> removed;
    };
    const KeptFile d1 = session("01_10-00-00", 10), d2 = session("02_10-00-00", 10),
                   d3 = session("03_10-00-00", 10), d3b = session("03_10-00-00-2", 10),
                   big = session("02_10-00-00", 95);
    const KeptFile foreign{"notes.txt", 5000, false};
    const KeptFile foreign_rec{"run.rec", 5000, true};               // a session of another name
    const KeptFile damaged{"2026-12-01_09-00-00.rec", 5000, false};  // our name, not a session
    const std::vector<Case> cases = {
        {"an empty folder", {}, 3, 100, {}},
        {"under both limits", {d1, d2}, 3, 100, {}},
        {"exactly at both", {d1, d2, d3}, 3, 30, {}},
        {"one over the count: the oldest goes", {d3, d1, d2}, 2, 100, {d1.name}},
        {"the count, whatever the order given", {d2, d3, d1, d3b}, 2, 100, {d2.name, d1.name}},
        {"a second run of the same second is newer", {d3b, d3}, 1, 100, {d3.name}},
        {"over the size: the oldest go until it fits", {d1, d2, d3}, 10, 15, {d2.name, d1.name}},
        {"once one does not fit, all older go", {d1, big, d3}, 10, 100, {big.name, d1.name}},
        {"the newest alone too large", {big}, 10, 50, {big.name}},
        {"nothing kept at a count of 0", {d1, d2}, 0, 100, {d2.name, d1.name}},
        {"foreign and damaged files are left alone and not counted",
         {foreign, d1, damaged, d2, foreign_rec, d3},
         2,
         25,
         {d1.name}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sessions_to_remove(c.files, c.max_count, c.max_bytes), c.removed) << c.what;
    }
}

TEST(KeptSessions, TheFolderAsItIs) {
    ScratchDir dir;
    const std::string header = "quendrik-session 3\npacing even\nend 0\n";
    // 21 sessions, one minute apart: the oldest two go to make room for this run's.
    for (int m = 0; m < 21; ++m) {
        char name[64];
        std::snprintf(name, sizeof name, "s/2026-12-26_10-%02d-00.rec", m);
        write_file(name, header);
    }
    write_file("s/2026-12-26_09-00-00.rec", "not a session\n");  // damaged: older, but stays
    write_file("s/holiday.png", "a picture\n");
    ASSERT_EQ(symlink("/etc/passwd", "s/2026-12-26_08-00-00.rec"), 0);
    ASSERT_EQ(mkfifo("s/2026-12-26_07-00-00.rec", 0600), 0);  // never read, never waited on
    const std::string s = dir.path() + "/s";

    EXPECT_EQ(newest_kept_session(s), s + "/2026-12-26_10-20-00.rec");
    std::vector<std::string> removed = rotate_kept_sessions(s);
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{s + "/2026-12-26_10-00-00.rec",
                                                 s + "/2026-12-26_10-01-00.rec"}));
    EXPECT_EQ(read_file(s + "/2026-12-26_09-00-00.rec"), "not a session\n");
    EXPECT_EQ(read_file(s + "/holiday.png"), "a picture\n");
    struct stat st;
    EXPECT_EQ(lstat((s + "/2026-12-26_08-00-00.rec").c_str(), &st), 0);
    EXPECT_EQ(lstat((s + "/2026-12-26_07-00-00.rec").c_str(), &st), 0);
    EXPECT_EQ(lstat((s + "/2026-12-26_10-02-00.rec").c_str(), &st), 0);
    // Once rotated, nothing more goes.
    EXPECT_TRUE(rotate_kept_sessions(s).empty());

    // A new run's name is free, also when a run of that second is there.
    setenv("TZ", "UTC", 1);
    tzset();
    const std::time_t t = 1798283592;
    write_file("s/" + kept_session_name(t, 1), header);
    EXPECT_EQ(new_kept_session_path(s, t), s + "/" + kept_session_name(t, 2));
    EXPECT_EQ(newest_kept_session(dir.path() + "/absent"), "");
}

}  // namespace
