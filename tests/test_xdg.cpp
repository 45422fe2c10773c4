// The user's folders for what the game writes, and the atomic replacement of
// a file there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testutil.h"
#include "xdg.h"

namespace {

// Sets or unsets environment variables for one test and puts them back.
class Env {
  public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? old : "", old != nullptr});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Env() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->had)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }

  private:
    struct Saved {
        std::string name, value;
        bool had;
    };
    std::vector<Saved> saved_;
};

struct BaseCase {
    const char* home;
    const char* config;  // XDG_CONFIG_HOME, null for unset
    const char* state;   // XDG_STATE_HOME
    const char* config_home;
    const char* state_home;
};

TEST(Xdg, BaseFoldersAndTheirDefaults) {
    const std::vector<BaseCase> cases = {
        {"/home/u", nullptr, nullptr, "/home/u/.config", "/home/u/.local/state"},
        {"/home/u/", "/cfg", "/st", "/cfg", "/st"},
        // An empty or relative value is ignored, as the XDG rules say.
        {"/home/u", "", "rel/state", "/home/u/.config", "/home/u/.local/state"},
        // Without HOME (unset or empty) and without the variables there is
        // no folder of the player's own: nothing is to be written.
        {nullptr, nullptr, nullptr, "", ""},
        {"", "", "", "", ""},
        {nullptr, "/cfg", nullptr, "/cfg", ""},
        {"/", nullptr, nullptr, "/.config", "/.local/state"},
    };
    for (const BaseCase& c : cases) {
        Env env;
        env.set("HOME", c.home);
        env.set("XDG_CONFIG_HOME", c.config);
        env.set("XDG_STATE_HOME", c.state);
        EXPECT_EQ(xdg_config_home(), c.config_home) << (c.home ? c.home : "no HOME");
        EXPECT_EQ(xdg_state_home(), c.state_home) << (c.home ? c.home : "no HOME");
    }
}

TEST(Xdg, ThePicturesFolderOfTheDesktopsList) {
    struct Case {
        const char* text;
        const char* found;
    };
    const std::vector<Case> cases = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/u/Bilder"},
        {"# a comment\nXDG_MUSIC_DIR=\"$HOME/Music\"\nXDG_PICTURES_DIR=\"/srv/pics/\"\r\n",
         "/srv/pics"},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/u/b"},
        // Turned off (the home itself), relative, unterminated, absent: none.
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},
        {"XDG_PICTURES_DIR=\"pics\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME/open\n", ""},
        {"XDG_PICTURES_DIR=\"$HOMEWORK\"\n", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(user_dir_from(c.text, "XDG_PICTURES_DIR", "/home/u"), c.found) << c.text;

    ScratchDir dir;
    Env env;
    env.set("HOME", (dir.path() + "/home").c_str());
    env.set("XDG_CONFIG_HOME", (dir.path() + "/config").c_str());
    EXPECT_EQ(xdg_pictures_dir(), dir.path() + "/home/Pictures");
    write_file("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(xdg_pictures_dir(), dir.path() + "/home/Bilder");
    env.set("XDG_STATE_HOME", nullptr);
    EXPECT_EQ(xdg_state_home(), dir.path() + "/home/.local/state");
    env.set("XDG_STATE_HOME", (dir.path() + "/state").c_str());
    std::string sessions, error;
    ASSERT_TRUE(game_sessions_dir(&sessions, &error)) << error;
    EXPECT_EQ(sessions, dir.path() + "/state/quendrik/sessions");
}

TEST(Xdg, WithoutAnyHomeTheGameFilesHaveNoPlaceAndSayWhy) {
    Env env;
    env.set("HOME", nullptr);
    env.set("XDG_CONFIG_HOME", "");
    env.set("XDG_STATE_HOME", nullptr);
    EXPECT_EQ(game_config_file("settings"), "");
    EXPECT_EQ(game_state_file("scores"), "");
    std::string dir = "unchanged", error;
    EXPECT_FALSE(game_config_dir(&dir, &error));
    EXPECT_EQ(error, "neither XDG_CONFIG_HOME nor HOME is set");
    EXPECT_FALSE(game_state_dir(&dir, &error));
    EXPECT_EQ(error, "neither XDG_STATE_HOME nor HOME is set");
    EXPECT_FALSE(game_sessions_dir(&dir, &error));
    EXPECT_EQ(error, "neither XDG_STATE_HOME nor HOME is set");
    EXPECT_EQ(xdg_pictures_dir(), "");
    EXPECT_EQ(dir, "unchanged");
    env.set("HOME", "/home/u");
    EXPECT_EQ(game_config_file("settings"), "/home/u/.config/quendrik/settings");
    EXPECT_EQ(game_state_file("scores"), "/home/u/.local/state/quendrik/scores");
}

TEST(Xdg, TheGameFoldersAreMadeWhenMissing) {
    ScratchDir dir;
    Env env;
    env.set("XDG_CONFIG_HOME", (dir.path() + "/deep/config").c_str());
    env.set("XDG_STATE_HOME", (dir.path() + "/state").c_str());
    std::string config, state, error;
    ASSERT_TRUE(game_config_dir(&config, &error)) << error;
    ASSERT_TRUE(game_state_dir(&state, &error)) << error;
    EXPECT_EQ(config, dir.path() + "/deep/config/quendrik");
    EXPECT_EQ(state, dir.path() + "/state/quendrik");
    struct stat st;
    ASSERT_EQ(stat(config.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    ASSERT_EQ(stat(state.c_str(), &st), 0);
    // Asking again finds them.
    EXPECT_TRUE(game_config_dir(&config, &error)) << error;

    // A file where the folder should be is refused with its name.
    write_file("blocked", "a file\n");
    env.set("XDG_CONFIG_HOME", (dir.path() + "/blocked").c_str());
    EXPECT_FALSE(game_config_dir(&config, &error));
    EXPECT_EQ(
        error.rfind(
            dir.path() + "/blocked: cannot make the folder: a file of that name is in the way", 0),
        0u)
        << error;
}

TEST(Xdg, AtomicWriteReplacesTheWholeFile) {
    ScratchDir dir;
    std::string error;
    const std::string path = dir.path() + "/new/folder/scores";
    ASSERT_TRUE(atomic_write(path, "first\n", &error)) << error;
    EXPECT_EQ(read_file(path), "first\n");
    ASSERT_TRUE(atomic_write(path, std::string(100000, 'x'), &error)) << error;
    EXPECT_EQ(read_file(path), std::string(100000, 'x'));
    ASSERT_TRUE(atomic_write(path, "", &error)) << error;
    EXPECT_EQ(read_file(path), "");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // No temporary file is left beside it.
    EXPECT_EQ(std::system(("test \"$(ls -A '" + dir.path() + "/new/folder')\" = scores").c_str()),
              0);
}

TEST(Xdg, AFailedWriteLeavesNoTemporaryFile) {
    ScratchDir dir;
    std::string error;
    // The rename fails: a folder stands where the file should go.
    write_file("busy/settings/keep", "x");
    EXPECT_FALSE(atomic_write(dir.path() + "/busy/settings", "new\n", &error));
    EXPECT_EQ(error.rfind(dir.path() + "/busy/settings: cannot write:", 0), 0u) << error;
    EXPECT_EQ(std::system(("test \"$(ls -A '" + dir.path() + "/busy')\" = settings").c_str()), 0);
    EXPECT_EQ(read_file(dir.path() + "/busy/settings/keep"), "x");

    // The folder cannot be made: a file is in its way.
    write_file("plain", "x");
    EXPECT_FALSE(atomic_write(dir.path() + "/plain/settings", "y", &error));
    EXPECT_EQ(error.rfind(dir.path() + "/plain: cannot make the folder", 0), 0u) << error;

    // A folder the user may not write to keeps the old file (root may write
    // anywhere, so this part needs another user).
    if (geteuid() != 0) {
        write_file("ro/settings", "old\n");
        ASSERT_EQ(chmod((dir.path() + "/ro").c_str(), 0555), 0);
        EXPECT_FALSE(atomic_write(dir.path() + "/ro/settings", "new\n", &error));
        EXPECT_EQ(error.rfind(dir.path() + "/ro/settings: cannot write:", 0), 0u) << error;
        EXPECT_EQ(read_file(dir.path() + "/ro/settings"), "old\n");
        chmod((dir.path() + "/ro").c_str(), 0755);
    }
}

}  // namespace
