// The one reader of outside files: only a regular file within its kind's
// limit is taken, nothing ever waits on a pipe, and every refusal says why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "file_read.h"
#include "testutil.h"

namespace {

struct ReadCase {
    const char* what;
    const char* path;
    FileKind kind;
    FileRead result;
    const char* why;  // the reason, or its start for a size
};

TEST(FileRead, OnlyARegularFileWithinItsLimitIsTaken) {
    ScratchDir dir;
    write_file("level", "a level\n");
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    ASSERT_EQ(mkdir("folder", 0755), 0);
    ASSERT_EQ(symlink("/dev/zero", "zero"), 0);
    // Exactly at the limit is taken; one byte more is not.
    write_file("settings_at_limit", std::string(file_limit(FileKind::settings), 's'));
    write_file("settings_over", std::string(file_limit(FileKind::settings) + 1, 's'));
    const std::vector<ReadCase> cases = {
        {"a regular file", "settings_at_limit", FileKind::settings, FileRead::ok, ""},
        {"no file", "absent", FileKind::level, FileRead::missing, "No such file or directory"},
        {"a pipe", "pipe", FileKind::sayings, FileRead::refused, "not a regular file (a pipe)"},
        {"a folder", "folder", FileKind::catalogue, FileRead::refused,
         "not a regular file (a folder)"},
        {"a device", "zero", FileKind::settings, FileRead::refused,
         "not a regular file (a device)"},
        {"one byte too many", "settings_over", FileKind::settings, FileRead::refused,
         "too large (65537 bytes; the settings file is at most 65536)"},
        {"a folder on the way", "level/x", FileKind::level, FileRead::refused, "Not a directory"},
    };
    for (const ReadCase& c : cases) {
        std::string text = "left over", why;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(read_regular_file(c.path, c.kind, &text, &why), c.result) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.what;
        EXPECT_EQ(why, c.result == FileRead::ok ? why : c.why) << c.what;
        if (c.result == FileRead::ok)
            EXPECT_EQ(text.size(), file_limit(c.kind)) << c.what;
        else
            EXPECT_EQ(text, "") << c.what;
        EXPECT_EQ(check_regular_file(c.path, c.kind, &why), c.result) << c.what;
    }
}

// A session is read line by line, so its size is not checked; the pipe is
// refused all the same.
TEST(FileRead, ASessionOfAnySizeOpens) {
    ScratchDir dir;
    write_file("big.rec", "");
    ASSERT_EQ(truncate("big.rec", 100 * 1024 * 1024), 0);
    ASSERT_EQ(mkfifo("pipe.rec", 0644), 0);
    int fd = -1;
    std::string why;
    ASSERT_EQ(open_regular_file("big.rec", FileKind::session, &fd, &why), FileRead::ok) << why;
    EXPECT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(open_regular_file("pipe.rec", FileKind::session, &fd, &why), FileRead::refused);
    EXPECT_EQ(fd, -1);
}

// A file the user may not read is refused, not taken as missing (root reads
// everything, so this needs another user).
TEST(FileRead, AFileThatCannotBeReadIsRefused) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    ScratchDir dir;
    write_file("scores", "10 1\n");
    ASSERT_EQ(chmod("scores", 0), 0);
    std::string text, why;
    EXPECT_EQ(read_regular_file("scores", FileKind::scores, &text, &why), FileRead::refused);
    EXPECT_EQ(why, "Permission denied");
}

}  // namespace
