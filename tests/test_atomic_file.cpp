// The writer of every file the game keeps: the old file stays whole until
// the new one is complete, nothing is written through a link, and a new file
// has the mode the umask gives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "testutil.h"

namespace {

// The names in the scratch folder that end in ".tmp".
int temp_files(const ScratchDir& dir) {
    return std::system(("exit $(ls -A '" + dir.path() + "' | grep -c '\\.tmp$')").c_str()) >> 8;
}

struct KeepCase {
    const char* what;
    // What becomes of the file "kept", which held "old\n", after "half" was
    // written to the new one.
    std::function<void(AtomicFile&)> act;
    const char* after;  // the file's text afterwards
};

TEST(AtomicFile, TheOldFileStaysUntilTheNewOneIsCommitted) {
    const std::vector<KeepCase> cases = {
        {"committed",
         [](AtomicFile& f) {
             std::string why;
             EXPECT_TRUE(f.write("new\n") && f.commit(&why)) << why;
         },
         "halfnew\n"},
        {"discarded", [](AtomicFile& f) { f.discard(); }, "old\n"},
        {"dropped unfinished", [](AtomicFile&) {}, "old\n"},
    };
    for (const KeepCase& c : cases) {
        ScratchDir dir;
        write_file("kept", "old\n");
        std::string why;
        {
            AtomicFile f;
            ASSERT_TRUE(f.open(dir.path() + "/kept", &why)) << why;
            f.write("half");
            EXPECT_EQ(read_file("kept"), "old\n") << c.what << ": replaced while being written";
            c.act(f);
        }
        EXPECT_EQ(read_file("kept"), c.after) << c.what;
        EXPECT_EQ(temp_files(dir), 0) << c.what;
    }
}

TEST(AtomicFile, ALinkOrAFolderInThePlaceIsRefused) {
    ScratchDir dir;
    write_file("target", "the player's file\n");
    ASSERT_EQ(symlink("target", "link"), 0);
    ASSERT_EQ(mkdir("folder", 0755), 0);
    struct Case {
        const char* name;
        const char* why;
    };
    for (const Case& c :
         {Case{"link", "a symbolic link is in its place (the game writes through none)"},
          Case{"folder", "a folder is in its place"},
          Case{"no/such/folder/f", "No such file or directory"}}) {
        AtomicFile f;
        std::string why;
        EXPECT_FALSE(f.open(c.name, &why)) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
        EXPECT_FALSE(f.is_open()) << c.name;
    }
    EXPECT_EQ(read_file("target"), "the player's file\n");
    EXPECT_EQ(temp_files(dir), 0);
}

// A device is written straight; a failed write is kept and makes the commit
// fail, and nothing is left behind.
TEST(AtomicFile, ADeviceIsWrittenAsAStream) {
    AtomicFile null_file, full;
    std::string why;
    ASSERT_TRUE(null_file.open("/dev/null", &why)) << why;
    EXPECT_TRUE(null_file.write("anything\n"));
    EXPECT_TRUE(null_file.commit(&why)) << why;

    ASSERT_TRUE(full.open("/dev/full", &why)) << why;
    EXPECT_FALSE(full.write("anything\n"));
    EXPECT_EQ(full.failure(), "No space left on device");
    EXPECT_FALSE(full.write("more\n"));
    EXPECT_FALSE(full.commit(&why));
    EXPECT_EQ(why, "No space left on device");
}

TEST(AtomicFile, ANewFileHasTheModeTheUmaskGives) {
    for (mode_t mask : {022, 027, 077}) {
        ScratchDir dir;
        mode_t old = umask(mask);
        AtomicFile f;
        std::string why;
        bool written = f.open("made", &why) && f.write("x") && f.commit(&why);
        umask(old);
        ASSERT_TRUE(written) << why;
        struct stat st;
        ASSERT_EQ(stat("made", &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask) << std::oct << mask;
    }
}

}  // namespace

namespace {

// The folder lock is held on whatever descriptor the folder opens on, the
// first one too (a game started with its standard input closed): another
// taker of the same folder then finds it held.
TEST(FolderLockDeathTest, TheLockIsHeldOnTheFirstDescriptorToo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScratchDir dir;
    write_file("kept/scores", "");
    EXPECT_EXIT(
        {
            close(STDIN_FILENO);
            FolderLock lock("kept/scores");
            const int other = ::open("kept", O_RDONLY | O_DIRECTORY);
            const bool taken_by_us = other >= 0 && flock(other, LOCK_EX | LOCK_NB) != 0;
            std::exit(lock.held() && taken_by_us ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
