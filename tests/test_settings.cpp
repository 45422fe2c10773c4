// The settings file: what a line gives, what a bad line costs (one warning
// naming the file and line, the default for that key), the file the game
// writes and reads back, and writing it where it cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "settings.h"
#include "settings_file.h"
#include "testutil.h"
#include "xdg.h"

namespace {

// Runs settings text through the parser and writer in two ways: as strings handed straight to
// parse_settings, and as real files under a scratch config home. Results are compared as whole
// Settings values and as exact warning strings, so a changed default or a reworded message fails
// here too. The string tests go through this helper, which fixes the file name, so their warnings
// start with "settings:" and the line number. changed_settings and changed_lines supply a state in
// which a key that falls back to its default can be seen. The SettingsOnDisk fixture points
// XDG_CONFIG_HOME at the scratch folder first, and load, save and single-key changes then follow
// settings_path() there.
Settings parse(const std::string& text, std::vector<std::string>* warnings) {
    return parse_settings(text, "settings", warnings);
}

TEST(SettingsFile, GoodLinesSetTheirKeys) {
    // Each value set here differs from its default, so a line the parser passed over would show in
    // the comparison. keep_recordings is in neither the text nor this list and must stay at its
    // default.
    Settings want;
    want.music_volume = 3;
    want.effects_volume = 0;
    want.sound = false;
    want.scale = 8;
    want.fullscreen = true;
    want.classic_pacing = true;
    want.pause_on_focus_loss = false;
    want.corner_assist = false;
    want.smooth_motion = false;
    want.status_band = false;
    want.continue_after_death = false;
    std::vector<std::string> warnings;
    // The lines differ in form on purpose: no blanks around the equals sign, leading blanks and a
    // tab, CRLF ends, an indented comment, and a last line that simply stops.
    const Settings got = parse(
        "# a comment\n"
        "\n"
        "music_volume = 3\n"
        "effects_volume=0\n"
        "  sound\t=  off  \n"
        "scale = 8\r\n"
        "   # an indented comment\n"
        "fullscreen = on\r\n"
        "pacing = classic\n"
        "pause_on_focus_loss = off\n"
        "corner_assist = off\n"
        "smooth_motion = off\n"
        "status_band = off\n"
        "continue_after_death = off",  // no line end at the end
        &warnings);
    // The message is evaluated only when the check fails, and then the list has an element, so
    // front() is never called on an empty vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(got, want);
}

TEST(SettingsFile, EmptyTextGivesTheDefaults) {
    std::vector<std::string> warnings;
    EXPECT_EQ(parse("", &warnings), Settings());
    EXPECT_EQ(parse("\r\n\n# only comments\n", &warnings), Settings());
    EXPECT_TRUE(warnings.empty());
    // The comparisons above use Settings() itself and would follow any change to it. These
    // literals pin the defaults down: whoever changes one has to change it here as well.
    const Settings d;
    EXPECT_EQ(d.music_volume, 10);
    EXPECT_EQ(d.effects_volume, 10);
    EXPECT_TRUE(d.sound);
    EXPECT_EQ(d.scale, auto_scale);
    EXPECT_FALSE(d.fullscreen);
    EXPECT_FALSE(d.classic_pacing);
    EXPECT_TRUE(d.pause_on_focus_loss);
    EXPECT_TRUE(d.corner_assist);
    EXPECT_TRUE(d.smooth_motion);
    EXPECT_TRUE(d.status_band);
    EXPECT_TRUE(d.continue_after_death);
    EXPECT_TRUE(d.keep_recordings);
}

// Edge values that are taken.
TEST(SettingsFile, ValuesAtTheEndsOfTheirRanges) {
    // Both values are checked in every row, so the key a line does not name must still be at its
    // default: "scale = 1" expects music 10 and scale 1.
    struct Case {
        const char* line;
        int music, scale;
    };
    // "07" is read as decimal 7, so a leading zero is no error. "auto" is a word the scale key
    // takes besides its numbers, and it gives the same value as leaving the key out.
    const std::vector<Case> cases = {
        {"music_volume = 0", 0, auto_scale},  {"music_volume = 10", 10, auto_scale},
        {"music_volume = 07", 7, auto_scale}, {"scale = 1", 10, 1},
        {"scale = auto", 10, auto_scale},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        const Settings s = parse(c.line, &warnings);
        EXPECT_TRUE(warnings.empty()) << c.line;
        EXPECT_EQ(s.music_volume, c.music) << c.line;
        EXPECT_EQ(s.scale, c.scale) << c.line;
    }
}

// Settings away from every default, as the first eleven lines of a file.
Settings changed_settings() {
    // No field may keep its default here. The bad-line test tells a key that was reset from one
    // that was left alone by this difference, so a new setting needs a line here with a value of
    // its own.
    Settings s;
    s.music_volume = 4;
    s.effects_volume = 4;
    s.sound = false;
    s.scale = 3;
    s.fullscreen = true;
    s.classic_pacing = true;
    s.pause_on_focus_loss = false;
    s.corner_assist = false;
    s.smooth_motion = false;
    s.status_band = false;
    s.continue_after_death = false;
    s.keep_recordings = false;
    return s;
}

// Builds one "key = value" line for each key by counting through SettingKey from 0 to
// setting_key_count - 1, which needs the enumerators to run without gaps. A new key therefore adds
// a line by itself and moves the line numbers expected below.
std::string changed_lines() {
    const Settings s = changed_settings();
    std::string text;
    for (int k = 0; k < setting_key_count; ++k) {
        const SettingKey key = static_cast<SettingKey>(k);
        text += std::string(setting_key_name(key)) + " = " + setting_value_text(key, s) + "\n";
    }
    return text;
}

// Each bad line: one warning naming the file and its line, and its key (when
// it names one) back at the default, whatever an earlier line said.
TEST(SettingsFile, ABadLineWarnsOnceAndGivesTheDefault) {
    struct Case {
        const char* line;
        int key;  // the key that falls back to its default; -1 for none
        const char* warning;
    };
    // The keys are held as int because a row also needs -1 for "no key", which SettingKey does not
    // offer.
    const int music = static_cast<int>(SettingKey::music_volume);
    const int effects = static_cast<int>(SettingKey::effects_volume);
    const int sound = static_cast<int>(SettingKey::sound);
    const int scale = static_cast<int>(SettingKey::scale);
    const int full = static_cast<int>(SettingKey::fullscreen);
    const int pacing = static_cast<int>(SettingKey::pacing);
    const int focus = static_cast<int>(SettingKey::pause_on_focus_loss);
    const int assist = static_cast<int>(SettingKey::corner_assist);
    const int smooth = static_cast<int>(SettingKey::smooth_motion);
    const int band = static_cast<int>(SettingKey::status_band);
    const int continues = static_cast<int>(SettingKey::continue_after_death);
    const int keep = static_cast<int>(SettingKey::keep_recordings);
    // Some rows mark limits of the syntax: a "#" after a value belongs to the value, words and key
    // names are matched with their case, and a number too long for 64 bits is refused, not wrapped
    // round. The quoted value comes without its CRLF.
    const std::vector<Case> cases = {
        {"music_volume = 11", music,
         "cfg:13: music_volume takes a number from 0 to 10, not \"11\"; using 10"},
        {"music_volume = -1", music,
         "cfg:13: music_volume takes a number from 0 to 10, not \"-1\"; using 10"},
        {"music_volume = 5 # quiet", music,
         "cfg:13: music_volume takes a number from 0 to 10, not \"5 # quiet\"; using 10"},
        {"music_volume =", music,
         "cfg:13: music_volume takes a number from 0 to 10, not \"\"; using 10"},
        {"music_volume = 99999999999999999999", music,
         "cfg:13: music_volume takes a number from 0 to 10, not \"99999999999999999999\"; "
         "using 10"},
        {"effects_volume = 2.5", effects,
         "cfg:13: effects_volume takes a number from 0 to 10, not \"2.5\"; using 10"},
        {"sound = yes", sound, "cfg:13: sound takes on or off, not \"yes\"; using on"},
        {"scale = 0", scale,
         "cfg:13: scale takes auto or a number from 1 to 8, not \"0\"; using auto"},
        {"scale = 9", scale,
         "cfg:13: scale takes auto or a number from 1 to 8, not \"9\"; using auto"},
        {"fullscreen = ON", full, "cfg:13: fullscreen takes on or off, not \"ON\"; using off"},
        {"pacing = fast", pacing, "cfg:13: pacing takes even or classic, not \"fast\"; using even"},
        {"pause_on_focus_loss = 1", focus,
         "cfg:13: pause_on_focus_loss takes on or off, not \"1\"; using on"},
        {"corner_assist = classic", assist,
         "cfg:13: corner_assist takes on or off, not \"classic\"; using on"},
        {"smooth_motion = yes", smooth,
         "cfg:13: smooth_motion takes on or off, not \"yes\"; using on"},
        {"status_band = dark", band, "cfg:13: status_band takes on or off, not \"dark\"; using on"},
        {"continue_after_death = yes", continues,
         "cfg:13: continue_after_death takes on or off, not \"yes\"; using on"},
        {"keep_recordings = no", keep,
         "cfg:13: keep_recordings takes on or off, not \"no\"; using on"},
        {"volume = 3", -1, "cfg:13: unknown setting \"volume\"; ignored"},
        {"Music_Volume = 3", -1, "cfg:13: unknown setting \"Music_Volume\"; ignored"},
        {"= 3", -1, "cfg:13: unknown setting \"\"; ignored"},
        {"music_volume 3", -1, "cfg:13: not a \"key = value\" line; ignored"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        // The bad line follows the lines of changed_lines, one for each of the 12 keys, hence
        // "cfg:13" in every warning. The comment after it must add no second warning.
        const Settings got =
            parse_settings(changed_lines() + c.line + "\r\n# after\n", "cfg", &warnings);
        // Stops the test when the count is wrong, since the next line reads element 0.
        ASSERT_EQ(warnings.size(), 1u) << c.line;
        EXPECT_EQ(warnings[0], c.warning);
        Settings want = changed_settings();
        // Only the key of the bad line moves to its default. With "scale = 9" the earlier "scale =
        // 3" is lost and scale is auto, while all else stays changed; with "Music_Volume = 3"
        // nothing moves and music_volume stays 4.
        if (c.key >= 0) copy_setting(static_cast<SettingKey>(c.key), Settings(), &want);
        EXPECT_EQ(got, want) << c.line;
    }
}

TEST(SettingsFile, EveryBadLineIsCountedAndGoodLinesAroundThemStay) {
    std::vector<std::string> warnings;
    const Settings got =
        parse("scale = 2\nnonsense\nmusic_volume = 12\nr\r\neffects_volume = 6\n", &warnings);
    const std::vector<std::string> want = {
        "settings:2: not a \"key = value\" line; ignored",
        "settings:3: music_volume takes a number from 0 to 10, not \"12\"; using 10",
        "settings:4: not a \"key = value\" line; ignored",
    };
    EXPECT_EQ(warnings, want);
    EXPECT_EQ(got.scale, 2);
    EXPECT_EQ(got.effects_volume, 6);
    EXPECT_EQ(got.music_volume, 10);
}

TEST(SettingsFile, TheWrittenFileReadsBackWithoutAWarning) {
    // The defaults alone would not do: a key the writer left out would read back as its default
    // and go unnoticed. The changed settings expose it.
    for (const Settings& s : {Settings(), changed_settings()}) {
        const std::string text = format_settings(s);
        EXPECT_EQ(text[0], '#');  // the comment header
        std::vector<std::string> warnings;
        EXPECT_EQ(parse(text, &warnings), s);
        EXPECT_TRUE(warnings.empty());
    }
    // The line break in front of the key makes the search match only at the start of a line, so a
    // mention inside the comment header does not count.
    EXPECT_NE(format_settings(changed_settings()).find("\nmusic_volume = 4\n"), std::string::npos);
    EXPECT_NE(format_settings(Settings()).find("\nscale = auto\n"), std::string::npos);
}

// Levels 0 to 10 are spread over 0 to 128 and rounded to the nearest: level 1 is 12.8 and becomes
// 13, level 5 is exactly 64. Levels outside the range are held at its ends, so -3 gives 0 and 11
// gives 128.
TEST(SettingsFile, VolumeStepsReachTheMixersWholeRange) {
    EXPECT_EQ(mixer_volume(0), 0);
    EXPECT_EQ(mixer_volume(5), 64);
    EXPECT_EQ(mixer_volume(10), 128);
    EXPECT_EQ(mixer_volume(1), 13);
    EXPECT_EQ(mixer_volume(-3), 0);
    EXPECT_EQ(mixer_volume(11), 128);
    // Each level must be strictly louder than the one below it, so no step on the scale is without
    // effect. The loop starts at 1 because it looks back at v - 1.
    for (int v = 1; v <= max_volume_level; ++v) EXPECT_GT(mixer_volume(v), mixer_volume(v - 1));
}

// The file on disk, in a config home of the test's own.
class SettingsOnDisk : public ::testing::Test {
  protected:
    // The scratch folder is also the current directory: the tests write "config/quendrik/settings"
    // and read the same file back through its full path under home.
    ScratchDir dir;
    std::string home;
    // getenv gives null for an unset variable, and a std::string must not be built from null,
    // hence the test before the use.
    std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    // Sets the variable before the test body asks for settings_path(), so the user's own settings
    // are not touched. The folder is only named, not created; the missing-file test relies on
    // that.
    void SetUp() override {
        home = dir.path() + "/config";
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    }
    // The environment belongs to the whole process, so a HOME changed by one test would reach the
    // tests after it.
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        setenv("HOME", old_home.c_str(), 1);
    }
};

TEST_F(SettingsOnDisk, ThePathFollowsTheConfigHome) {
    EXPECT_EQ(settings_path(), home + "/quendrik/settings");
    // A relative config home is ignored, as the XDG rules say.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    // With the config home refused, the path is built from HOME. Pointing HOME at the scratch
    // folder keeps even this fallback away from the user's files.
    setenv("HOME", dir.path().c_str(), 1);
    EXPECT_EQ(settings_path(), dir.path() + "/.config/quendrik/settings");
}

TEST_F(SettingsOnDisk, AMissingFileGivesTheDefaultsSilentlyAndIsNotWritten) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_settings(settings_path()), Settings());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Not even the config folder may have appeared: loading a missing file creates nothing on the
    // way.
    EXPECT_NE(access(home.c_str(), F_OK), 0);
}

TEST_F(SettingsOnDisk, SavedSettingsLoadBackAndLeaveNoTemporaryFile) {
    std::string error;
    // The folders do not exist yet, so this first save has to make them. The second save below
    // meets an existing file and has to replace it.
    ASSERT_TRUE(save_settings(settings_path(), changed_settings(), &error)) << error;
    EXPECT_EQ(load_settings(settings_path()), changed_settings());
    ASSERT_TRUE(save_settings(settings_path(), Settings(), &error)) << error;
    EXPECT_EQ(load_settings(settings_path()), Settings());
    // -A lists hidden names as well, so a leftover temporary file starting with a dot would show.
    // The listing goes to the scratch folder, outside the folder being listed, so it does not list
    // itself.
    const std::string cmd = "ls -A '" + home + "/quendrik' > listing";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(read_file("listing"), "settings\n");
}

TEST_F(SettingsOnDisk, ADamagedFileWarnsPerLineAndIsReplacedWithWhatWasRead) {
    write_file("config/quendrik/settings", "music_volume = 2\r\nvolume = 1\nscale = 12\n");
    testing::internal::CaptureStderr();
    const Settings got = load_settings(settings_path());
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string path = settings_path();
    EXPECT_EQ(err, path + ":2: unknown setting \"volume\"; ignored\n" + path +
                       ":3: scale takes auto or a number from 1 to 8, not \"12\"; using auto\n");
    EXPECT_EQ(got.music_volume, 2);
    EXPECT_EQ(got.scale, auto_scale);
    // Written anew: the next start reads it without a word.
    EXPECT_EQ(read_file(path), format_settings(got));
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_settings(path), got);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SettingsOnDisk, AFolderInTheFilesPlaceGivesTheDefaultsWithOneLine) {
    ASSERT_EQ(std::system(("mkdir -p '" + settings_path() + "'").c_str()), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_settings(settings_path()), Settings());
    const std::string err = testing::internal::GetCapturedStderr();
    // rfind with start position 0 can match only at the very beginning, so this asks whether the
    // message starts with the path and the reason.
    EXPECT_EQ(err.rfind(settings_path() + ": cannot be read", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(SettingsOnDisk, AnUnwritableFolderKeepsTheOldFileAndSaysWhy) {
    if (geteuid() == 0) {
        // root writes through any mode; a file where the folder should be
        // stops even root.
        write_file("config/quendrik", "a file, not a folder");
        std::string error;
        EXPECT_FALSE(save_settings(settings_path(), Settings(), &error));
        EXPECT_NE(error.find(home + "/quendrik"), std::string::npos) << error;
        EXPECT_EQ(read_file("config/quendrik"), "a file, not a folder");
    }
    // A folder without write permission (checked as a user other than root).
    const std::string folder = dir.path() + "/locked";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    // The file has to be written before the folder loses its write permission, as a plain user
    // could not create it afterwards.
    write_file("locked/settings", "music_volume = 3\n");
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    if (geteuid() != 0) {
        std::string error;
        EXPECT_FALSE(save_settings(folder + "/settings", Settings(), &error));
        EXPECT_NE(error.find(folder + "/settings"), std::string::npos) << error;
        // The old content must survive a failed save whole, so the file may not be emptied before
        // the new text is certain to get there.
        EXPECT_EQ(read_file("locked/settings"), "music_volume = 3\n");
    }
    // Files in a folder without write permission cannot be deleted by a plain user, so the
    // permission is given back before the test leaves the folder.
    chmod(folder.c_str(), 0755);
}

// A change on the options page rewrites only its own line.
TEST(SettingsFile, AChangeRewritesOnlyItsOwnLine) {
    Settings s;
    s.music_volume = 4;
    struct Case {
        const char* what;
        const char* before;
        const char* after;
    };
    // Where a key stands twice the last line wins, so that is the one rewritten, and it keeps its
    // CRLF. A key found only in a comment counts as absent; its line is added at the end, after
    // the line break that "sound = off" lacked.
    const std::vector<Case> cases = {
        {"no file yet", "", "music_volume = 4\n"},
        {"the key is there", "# mine\nscale = 3\nmusic_volume = 9\nodd line\n",
         "# mine\nscale = 3\nmusic_volume = 4\nodd line\n"},
        {"the last of two counts", "music_volume = 1\nmusic_volume=2\r\nsound = on\n",
         "music_volume = 1\nmusic_volume = 4\r\nsound = on\n"},
        {"only a comment names it", "# music_volume = 1\nsound = off",
         "# music_volume = 1\nsound = off\nmusic_volume = 4\n"},
        {"blanks around", "  music_volume\t=  7  \n", "music_volume = 4\n"},
    };
    for (const Case& c : cases) {
        const std::string after = set_setting_line(c.before, SettingKey::music_volume, s);
        EXPECT_EQ(after, c.after) << c.what;
        std::vector<std::string> warnings;
        // Reading the result back shows that the rewritten line is the one that takes effect. The
        // warnings are not checked, because the "odd line" row rightly causes one.
        EXPECT_EQ(parse_settings(after, "f", &warnings).music_volume, 4) << c.what;
    }
}

// Two games change different settings: both changes are kept, and so is
// every line the player wrote.
TEST_F(SettingsOnDisk, TwoGamesChangingDifferentSettingsKeepBoth) {
    write_file("config/quendrik/settings", "# my own note\nsound = off\n");
    const std::string path = settings_path();
    // Both copies are read before either change is saved, so each game is unaware of the other's.
    // A clean file is left as it is by loading, which is why the player's comment is still there
    // at the end.
    Settings first = load_settings(path), second = load_settings(path);
    first.music_volume = 3;
    second.scale = 2;
    std::string error;
    ASSERT_TRUE(save_setting(path, SettingKey::music_volume, first, &error)) << error;
    // second still holds music_volume 10. Were all its settings written instead of the one key
    // named, the 3 saved just before would be lost.
    ASSERT_TRUE(save_setting(path, SettingKey::scale, second, &error)) << error;
    const Settings now = load_settings(path);
    EXPECT_EQ(now.music_volume, 3);
    EXPECT_EQ(now.scale, 2);
    EXPECT_FALSE(now.sound);
    EXPECT_EQ(read_file(path), "# my own note\nsound = off\nmusic_volume = 3\nscale = 2\n");
}

// A settings file that cannot be read gives the defaults and is never
// replaced by a change.
TEST_F(SettingsOnDisk, AFileThatCannotBeReadIsNeverOverwritten) {
    struct Case {
        const char* what;
        const char* make;  // shell, in the settings folder
        const char* why;
    };
    // A pipe without a writer would block a plain read, and /dev/zero never ends, so the kind of
    // file has to be settled before reading. A link is judged by what it points to. truncate -s 1M
    // makes a file of 1048576 bytes, above the limit of 65536.
    const std::vector<Case> cases = {
        {"a folder", "mkdir settings", "not a regular file (a folder)"},
        {"a pipe", "mkfifo settings", "not a regular file (a pipe)"},
        {"too large", "printf 'sound = off\\n' > settings && truncate -s 1M settings",
         "too large (1048576 bytes; the settings file is at most 65536)"},
        {"a link to /dev/zero", "ln -s /dev/zero settings", "not a regular file (a device)"},
    };
    for (const Case& c : cases) {
        const std::string folder = home + "/quendrik";
        // The folder is emptied for each row, so what one row made cannot stand in the way of the
        // next.
        ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "' && cd '" +
                               folder + "' && " + c.make)
                                  .c_str()),
                  0)
            << c.what;
        const std::string path = settings_path();
        struct stat before;
        // lstat describes a link itself and not its target, so a link replaced by a plain file
        // would be noticed.
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(load_settings(path), Settings()) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  path + ": cannot be read (" + c.why + "); using the default settings\n");
        Settings changed;
        changed.music_volume = 1;
        std::string error;
        EXPECT_FALSE(save_setting(path, SettingKey::music_volume, changed, &error)) << c.what;
        // The reason is the same as on loading, but the ending differs: here the player is told
        // that the change lasts for this run.
        EXPECT_EQ(error,
                  path + ": cannot be read (" + c.why + "); the change is kept for this run only");
        struct stat after;
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        // A file put in place by renaming would have a different inode. Same inode and same size
        // together show that the old entry is still there and was not cut or extended.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what << ": replaced";
        EXPECT_EQ(after.st_size, before.st_size) << c.what;
    }
}

// A file of garbage gets a handful of warnings and a count, not one a line.
TEST_F(SettingsOnDisk, WarningsStopAfterAHandfulWithACount) {
    std::string text;
    // Of the 40 bad lines the first 5 are named one by one and a sixth message counts the rest, 40
    // - 5 = 35, which makes 6 lines in all.
    for (int i = 0; i < 40; ++i) text += "garbage " + std::to_string(i) + "\n";
    write_file("config/quendrik/settings", text);
    testing::internal::CaptureStderr();
    load_settings(settings_path());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 6) << err;
    EXPECT_NE(err.find(settings_path() + ":5: not a \"key = value\" line"), std::string::npos);
    EXPECT_EQ(err.find(settings_path() + ":6:"), std::string::npos) << err;
    EXPECT_NE(err.find(settings_path() + ": 35 more lines not understood\n"), std::string::npos)
        << err;
}

}  // namespace
