// The command line around the game: plain play, help and version, and a
// session recorded and played back around a stand-in for the game, including
// the end of the game by exit() from inside a page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data_path.h"
#include "fatal.h"
#include "input.h"
#include "kept_sessions.h"
#include "launcher.h"
#include "lost_display.h"
#include "misc.h"
#include "playback.h"
#include "testutil.h"

namespace {

// A stand-in for the game: asks the clock for the seed and sleeps a little,
// keeps what it got in a hero record, and ends with a given status.
struct FakeGame {
    drux_info info{};
    bool have_info = false;
    int played = 0;
    int asks = 2;
    int status = 0;
    int fail_on_play = 0;  // on this play (1 the first), a failure ends the game with the status
    // Set: a quit signal comes while the game plays, and it looks for the
    // quit request (status 0 when it finds it, 9 when not).
    bool signalled = false;
    // Set: the display goes away at the end of the game's turn.
    std::optional<DisplayLoss> lose_display;
    long long seen_time = 0;
    bool plays = false;     // reaches a frame of play
    int watch_on_play = 0;  // on this play (1 the first), asks to watch the last game
    DisplayChoice choice;
    FramePacing pacing = FramePacing::even;
    RunSettings settings;  // what the launcher handed the game

    int run() {
        ++played;
        if (plays && settings.first_frame) settings.first_frame();
        set_start_values(&info);
        have_info = true;
        for (int i = 0; i < asks; ++i) {
            seen_time = input().get_time();
            input().delay(1);
        }
        info.score = static_cast<int32_t>(seen_time % 100000);
        info.level = 4;
        if (played == fail_on_play)
            fatal_exit("maps/level4.ppm:3: the music line is missing", status);
        if (lose_display) display_lost(*lose_display, "the display is gone");
        if (played == watch_on_play && settings.watch) settings.watch();
        if (signalled) {
            std::raise(SIGTERM);
            SDL_Event e{};
            return input().poll_event(&e) == 1 && e.type == SDL_QUIT ? 0 : 9;
        }
        return status;
    }
    int launch_with(std::vector<const char*> args) {
        args.insert(args.begin(), "quendrik");
        args.push_back(nullptr);
        return launch(
            static_cast<int>(args.size()) - 1, const_cast<char**>(args.data()),
            [this](const RunSettings& given) {
                choice = display_choice_of(given.live);
                pacing = pacing_of(given.live);
                settings = given;
                return run();
            },
            [this] { return have_info ? &info : nullptr; });
    }
};

// The game's data is in the working directory, as in the classic game.
class Launcher : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("QUENDRIK_DATA");
        write_file("tilefile", "");
        // The settings file of the test's own, never the real home's.
        setenv("XDG_CONFIG_HOME", (dir.path() + "/config").c_str(), 1);
    }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }
    ScratchDir dir;
};

std::string working_dir() {
    char* p = getcwd(nullptr, 0);
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

TEST_F(Launcher, WithoutArgumentsTheGameJustPlays) {
    FakeGame g;
    g.status = 7;
    testing::internal::CaptureStdout();
    EXPECT_EQ(g.launch_with({}), 7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(g.played, 1);
    EXPECT_EQ(std::system("test \"$(ls -A)\" = tilefile"), 0) << "the game wrote files";
}

TEST_F(Launcher, WithoutAnyHomeNoSettingsFileIsReadOrWrittenAndTheReasonIsKept) {
    const char* home = std::getenv("HOME");
    const std::string old_home = home ? home : "";
    unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
    FakeGame g;
    EXPECT_EQ(g.launch_with({}), 0);
    if (home) setenv("HOME", old_home.c_str(), 1);
    EXPECT_TRUE(g.settings.path.empty()) << g.settings.path;
    EXPECT_EQ(g.settings.no_file_reason, "neither XDG_CONFIG_HOME nor HOME is set");
    EXPECT_EQ(g.settings.live, Settings());
}

TEST_F(Launcher, ARecordedOrPlayedBackSessionPausesOnFocusLossWhateverTheFileSays) {
    write_file("config/quendrik/settings", "pause_on_focus_loss = off\n");
    FakeGame plain;
    EXPECT_EQ(plain.launch_with({}), 0);
    EXPECT_FALSE(plain.settings.live.pause_on_focus_loss) << "plain play follows the file";
    FakeGame recorded;
    testing::internal::CaptureStdout();
    EXPECT_EQ(recorded.launch_with({"--record", "f.rec"}), 0);
    EXPECT_EQ(recorded.launch_with({"--playback", "f.rec", "--fast"}), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(recorded.settings.live.pause_on_focus_loss) << "the playback";
    FakeGame recording;
    testing::internal::CaptureStdout();
    EXPECT_EQ(recording.launch_with({"--record", "g.rec"}), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(recording.settings.live.pause_on_focus_loss) << "the recording";
}

TEST_F(Launcher, HelpVersionAndBadLinesDoNotPlay) {
    FakeGame g;
    testing::internal::CaptureStdout();
    EXPECT_EQ(g.launch_with({"--help"}), 0);
    std::string help = testing::internal::GetCapturedStdout();
    EXPECT_NE(help.find("--playback FILE"), std::string::npos) << help;

    testing::internal::CaptureStdout();
    EXPECT_EQ(g.launch_with({"--version"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "quendrik " QUENDRIK_VERSION " (session format 4)\n");

    testing::internal::CaptureStderr();
    EXPECT_EQ(g.launch_with({"--fast"}), 64);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quendrik: --fast needs --playback\nTry 'quendrik --help'.\n");

    testing::internal::CaptureStderr();
    EXPECT_EQ(g.launch_with({"--playback", "absent.rec"}), 65);
    EXPECT_EQ(
        testing::internal::GetCapturedStderr().rfind("absent.rec: cannot read the session:", 0),
        0u);
    EXPECT_EQ(g.played, 0);
}

TEST_F(Launcher, ARecordedSessionPlaysBackToTheSameRecord) {
    FakeGame live;
    testing::internal::CaptureStdout();
    EXPECT_EQ(live.launch_with({"--record", "s.rec"}), 0);
    const std::string recorded = testing::internal::GetCapturedStdout();
    const std::string file = read_file("s.rec");
    EXPECT_EQ(file.rfind("quendrik-session 4\npacing even\ncorner_assist on\nsmooth_motion "
                         "on\ncontinue_after_death on\nbindings ",
                         0),
              0u)
        << file;
    EXPECT_NE(file.find("\ntime " + std::to_string(live.seen_time) + "\ndelay 1\n"),
              std::string::npos)
        << file;
    EXPECT_EQ(file.substr(file.size() - 6), "end 0\n");
    EXPECT_NE(recorded.find("hitpoints: 200\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("score: " + std::to_string(live.seen_time % 100000) + "\n"),
              std::string::npos)
        << recorded;
    EXPECT_EQ(recorded.substr(recorded.size() - 17), "level reached: 4\n");
}

// Plain play and a recording play with the settings file's choices and keep
// the file; a playback plays with the defaults and keeps nothing.
TEST_F(Launcher, TheSettingsFileIsReadExceptForAPlayback) {
    write_file("config/quendrik/settings", "music_volume = 3\npacing = classic\n");
    const std::string path = dir.path() + "/config/quendrik/settings";
    FakeGame plain;
    testing::internal::CaptureStdout();
    EXPECT_EQ(plain.launch_with({}), 0);
    EXPECT_EQ(plain.settings.path, path);
    EXPECT_EQ(plain.settings.live.music_volume, 3);
    EXPECT_TRUE(plain.settings.live.classic_pacing);
    EXPECT_EQ(plain.settings.saved, plain.settings.live);

    // The display options win over the file for this run, and only those given.
    write_file("config/quendrik/settings", "music_volume = 3\npacing = classic\nscale = 2\n");
    FakeGame shown;
    EXPECT_EQ(shown.launch_with({"--fullscreen"}), 0);
    EXPECT_TRUE(shown.settings.live.fullscreen);
    EXPECT_EQ(shown.settings.live.scale, 2);
    EXPECT_FALSE(shown.settings.saved.fullscreen);
    EXPECT_FALSE(shown.settings.scale_given);  // the saved scale may give way to a smaller desktop
    EXPECT_EQ(shown.launch_with({"--scale", "4", "--window"}), 0);
    EXPECT_EQ(shown.settings.live.scale, 4);
    EXPECT_EQ(shown.settings.saved.scale, 2);
    EXPECT_EQ(shown.choice.scale, 4);
    EXPECT_TRUE(shown.settings.scale_given);  // shown as asked
    EXPECT_EQ(shown.pacing, FramePacing::classic);
    write_file("config/quendrik/settings", "fullscreen = on\n");
    EXPECT_EQ(shown.launch_with({"--window", "--classic-pacing"}), 0);
    EXPECT_FALSE(shown.settings.live.fullscreen);
    EXPECT_TRUE(shown.settings.live.classic_pacing);
    EXPECT_TRUE(shown.settings.saved.fullscreen);
    EXPECT_FALSE(shown.settings.saved.classic_pacing);
    write_file("config/quendrik/settings", "music_volume = 3\npacing = classic\n");

    // --no-sound is silence for this run; the file keeps its sound.
    FakeGame silent;
    EXPECT_EQ(silent.launch_with({"--no-sound"}), 0);
    EXPECT_FALSE(silent.settings.live.sound);
    EXPECT_TRUE(silent.settings.saved.sound);
    EXPECT_EQ(silent.settings.live.music_volume, 3);

    FakeGame recorded;
    EXPECT_EQ(recorded.launch_with({"--record", "s.rec"}), 0);
    EXPECT_EQ(recorded.settings.path, path);
    EXPECT_EQ(recorded.settings.live.music_volume, 3);

    FakeGame replayed;
    EXPECT_EQ(replayed.launch_with({"--playback", "s.rec", "--fast", "--headless"}), 0);
    EXPECT_EQ(replayed.settings.path, "");
    // The recording named the file's pacing; the replay takes it from there
    // and the rest from the defaults, whatever the file says now.
    EXPECT_NE(read_file("s.rec").find("\npacing classic\n"), std::string::npos);
    write_file("config/quendrik/settings", "pacing = even\n");
    FakeGame again;
    EXPECT_EQ(again.launch_with({"--playback", "s.rec", "--fast", "--headless"}), 0);
    testing::internal::GetCapturedStdout();
    Settings want;
    want.classic_pacing = true;
    EXPECT_EQ(replayed.settings.live, want);
    EXPECT_EQ(again.settings.live, want);
}

// The kept games of the test's own state folder.
std::vector<std::string> kept_games(const std::string& dir) {
    std::vector<std::string> names;
    const std::string list = dir + "/list";
    if (std::system(
            ("ls '" + dir + "/state/quendrik/sessions' > '" + list + "' 2>/dev/null").c_str()) != 0)
        return names;
    std::istringstream in(read_file(list));
    std::string name;
    while (std::getline(in, name)) names.push_back(name);
    // Oldest first, as the game orders them (a second run of the same
    // second after the first).
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        std::string oa, ob;
        is_kept_session_name(a, &oa);
        is_kept_session_name(b, &ob);
        return oa < ob;
    });
    return names;
}

TEST_F(Launcher, EveryGamePlayedIsKeptAndTheLastOneWatched) {
    setenv("XDG_STATE_HOME", (dir.path() + "/state").c_str(), 1);
    const std::string sessions = dir.path() + "/state/quendrik/sessions/";
    // Nothing kept yet: nothing to watch.
    FakeGame g;
    testing::internal::CaptureStderr();
    EXPECT_EQ(g.launch_with({"--replay-last"}), 65);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quendrik: no game is kept in " + sessions.substr(0, sessions.size() - 1) + " yet\n");

    // A game played is kept, quietly; one that never left the menu is not.
    g.plays = true;
    testing::internal::CaptureStdout();
    EXPECT_EQ(g.launch_with({}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    std::vector<std::string> kept = kept_games(dir.path());
    ASSERT_EQ(kept.size(), 1u);
    const std::string first = read_file(sessions + kept[0]);
    EXPECT_EQ(first.rfind("quendrik-session 4\npacing even\n", 0), 0u) << first;
    EXPECT_EQ(first.substr(first.size() - 6), "end 0\n");
    g.plays = false;
    EXPECT_EQ(g.launch_with({}), 0);
    EXPECT_EQ(kept_games(dir.path()).size(), 1u);

    // A game that ends on a fault is kept, and the line after the fault says where.
    g.plays = true;
    g.status = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(g.launch_with({}), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    kept = kept_games(dir.path());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(said, "quendrik: this game is kept in " + sessions + kept[1] +
                        "; attach that file to a bug report\n");

    // --record writes its own file instead; the setting off keeps nothing.
    g.status = 0;
    EXPECT_EQ(g.launch_with({"--record", "own.rec"}), 0);
    write_file("config/quendrik/settings", "keep_recordings = off\n");
    EXPECT_EQ(g.launch_with({}), 0);
    EXPECT_EQ(kept_games(dir.path()).size(), 2u);
    std::remove("config/quendrik/settings");

    // The last game watched, as a playback: its record, its status; no
    // settings file and no scores for the game watched.
    FakeGame watcher;
    watcher.status = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(watcher.launch_with({"--replay-last", "--headless", "--fast"}), 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("Watching " + sessions + kept[1] + "\n", 0), 0u) << out;
    EXPECT_NE(out.find("level reached: 4\n"), std::string::npos) << out;
    EXPECT_EQ(watcher.settings.path, "");
    EXPECT_FALSE(watcher.settings.keep_scores);

    // Watching chosen in a game: that game ends, the last one kept plays,
    // and then a game of one's own again (which is kept as well).
    FakeGame chooser;
    chooser.plays = true;
    chooser.watch_on_play = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(chooser.launch_with({}), 0);
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(chooser.played, 3);
    kept = kept_games(dir.path());
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(out.rfind("Watching " + sessions + kept[2] + "\n", 0), 0u) << out;
    unsetenv("XDG_STATE_HOME");
}

// The command line of watching.
TEST_F(Launcher, ReplayLastGoesWithTheWindowOptionsOnly) {
    FakeGame g;
    testing::internal::CaptureStderr();
    EXPECT_EQ(g.launch_with({"--replay-last", "--record", "a.rec"}), 64);
    EXPECT_EQ(g.launch_with({"--replay-last", "--playback", "a.rec"}), 64);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quendrik: --replay-last and --record do not go together\nTry 'quendrik --help'.\n"
              "quendrik: --replay-last and --playback do not go together\nTry 'quendrik "
              "--help'.\n");
    EXPECT_EQ(g.played, 0);
}

const char* const two_seconds =
    "quendrik-session 1\ntime 1234598\ndelay 1\ntime 1234599\ndelay 1\nend 0\n";

TEST_F(Launcher, APlaybackAnswersFromTheFileAndChecksTheEnd) {
    write_file("s.rec", two_seconds);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    FakeGame replay;
    testing::internal::CaptureStdout();
    EXPECT_EQ(replay.launch_with({"--playback", "s.rec", "--fast", "--headless"}), 0);
    const std::string replayed = testing::internal::GetCapturedStdout();
    EXPECT_NE(replayed.find("score: 34599\n"), std::string::npos) << replayed;
    EXPECT_STREQ(getenv("SDL_VIDEODRIVER"), "dummy");
    EXPECT_STREQ(getenv("SDL_AUDIODRIVER"), "dummy");
    // The live source is back after the session.
    EXPECT_NE(input().get_time(), 1234599);

    // The game ends before taking all that was recorded.
    FakeGame short_game;
    short_game.asks = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(short_game.launch_with({"--playback", "s.rec", "--fast"}), 65);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "s.rec:4: the game ended (status 0) before the session did: the replay has left the "
              "recorded session\n");

    // The game ends with another status than the recorded one.
    FakeGame other_end;
    other_end.status = 3;
    testing::internal::CaptureStderr();
    EXPECT_EQ(other_end.launch_with({"--playback", "s.rec", "--fast"}), 65);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "s.rec:6: the game ended with status 3, the recorded one with 0\n");
}

TEST_F(Launcher, TheGamePlaysInItsDataFolderAndRecordsWhereItWasStarted) {
    write_file("game/tilefile", "");
    write_file("elsewhere/tilefile", "");
    const std::string start = dir.path();
    std::string played_in;
    auto launch_in = [&](std::vector<const char*> args) {
        args.insert(args.begin(), "quendrik");
        args.push_back(nullptr);
        int status = launch(
            static_cast<int>(args.size()) - 1, const_cast<char**>(args.data()),
            [&](const RunSettings&) {
                played_in = working_dir();
                input().get_time();
                return 0;
            },
            [] { return nullptr; });
        if (chdir(start.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << start;
        return status;
    };

    testing::internal::CaptureStderr();
    EXPECT_EQ(launch_in({"--data", "game", "--record", "run.rec"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(played_in, start + "/game");
    // The session lands in the folder the game was started in.
    EXPECT_EQ(read_file("run.rec").rfind("quendrik-session 4\npacing even\ncorner_assist "
                                         "on\nsmooth_motion on\ncontinue_after_death on\nbindings ",
                                         0),
              0u);
    EXPECT_EQ(read_file("game/run.rec"), "");

    // and is read from there.
    testing::internal::CaptureStdout();
    EXPECT_EQ(launch_in({"--playback", "run.rec", "--fast", "--data=game"}), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(played_in, start + "/game");

    // $QUENDRIK_DATA comes after --data, and a --data without the data is
    // named before the game plays from the next place.
    setenv("QUENDRIK_DATA", "elsewhere", 1);
    EXPECT_EQ(launch_in({}), 0);
    EXPECT_EQ(played_in, start + "/elsewhere");
    testing::internal::CaptureStderr();
    EXPECT_EQ(launch_in({"--data", "maps"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quendrik: no game data (tilefile) in --data " + start + "/maps; looking further\n");
    EXPECT_EQ(played_in, start + "/elsewhere");
    unsetenv("QUENDRIK_DATA");
}

TEST_F(Launcher, WithoutDataAnywhereTheGameDoesNotStart) {
    std::remove("tilefile");
    if (find_data(data_places(process_data_sources(""))) >= 0)
        GTEST_SKIP() << "this machine has the game installed: "
                     << describe_places(data_places(process_data_sources("")));
    FakeGame g;
    testing::internal::CaptureStderr();
    EXPECT_EQ(g.launch_with({"--data", "nowhere"}), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("quendrik: no game data (tilefile) in any of: --data " + dir.path() +
                            "/nowhere, beside the binary ",
                        0),
              0u)
        << err;
    EXPECT_NE(err.find(", working directory " + dir.path() + "\n"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(g.played, 0);
    // --help and --version need no data.
    testing::internal::CaptureStdout();
    EXPECT_EQ(g.launch_with({"--version"}), 0);
    testing::internal::GetCapturedStdout();
}

// The game gets the command line's display choice; a recording names its
// pacing, and a playback plays with the pacing its file names (the classic
// one for a version 1 file), whatever the command line says.
TEST_F(Launcher, TheDisplayChoiceAndThePacingReachTheGame) {
    FakeGame plain;
    EXPECT_EQ(plain.launch_with({"--scale", "3", "--fullscreen"}), 0);
    EXPECT_EQ(plain.choice.scale, 3);
    EXPECT_TRUE(plain.choice.fullscreen);
    EXPECT_EQ(plain.pacing, FramePacing::even);

    FakeGame classic;
    testing::internal::CaptureStdout();
    EXPECT_EQ(classic.launch_with({"--classic-pacing", "--record", "c.rec"}), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(classic.pacing, FramePacing::classic);
    EXPECT_EQ(read_file("c.rec").rfind("quendrik-session 4\npacing classic\ncorner_assist "
                                       "on\nsmooth_motion on\ncontinue_after_death on\nbindings ",
                                       0),
              0u);

    struct Case {
        const char* file;
        std::vector<const char*> args;
        FramePacing pacing;
    };
    const std::vector<Case> cases = {
        {"c.rec", {}, FramePacing::classic},
        {"c.rec", {"--scale", "2"}, FramePacing::classic},
        {"old.rec", {}, FramePacing::classic},  // version 1: made with the classic rule
        {"even.rec", {"--classic-pacing"}, FramePacing::even},
    };
    write_file("old.rec", two_seconds);
    FakeGame even;
    testing::internal::CaptureStdout();
    EXPECT_EQ(even.launch_with({"--record", "even.rec"}), 0);
    testing::internal::GetCapturedStdout();
    for (const Case& c : cases) {
        FakeGame replay;
        std::vector<const char*> args = {"--playback", c.file, "--fast"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        testing::internal::CaptureStdout();
        EXPECT_EQ(replay.launch_with(args), 0) << c.file;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(replay.pacing, c.pacing) << c.file;
    }
}

// A failure from inside the game (bad data, a session left) ends it by the
// one way out: its line once on standard error, the session ended in order
// (the recording's end line, the hero record), the failure's status; a
// replay is still checked against the status recorded.
TEST_F(Launcher, AFailureFromInsideTheGameEndsTheSessionToo) {
    struct Case {
        std::vector<const char*> args;
        int status;
        int ends_with;
        std::string err;
        bool kept;  // plain play: the game is kept, and the line names it
    } cases[] = {
        {{"--record", "r.rec"}, 5, 5, "maps/level4.ppm:3: the music line is missing\n", false},
        {{"--playback", "s.rec", "--fast"},
         0,
         0,
         "maps/level4.ppm:3: the music line is missing\n",
         false},
        {{"--playback", "s.rec", "--fast"},
         2,
         bad_session_status,
         "maps/level4.ppm:3: the music line is missing\ns.rec:6: the game ended with status 2, "
         "the recorded one with 0\n",
         false},
        {{}, 1, 1, "maps/level4.ppm:3: the music line is missing\n", true},
    };
    setenv("XDG_STATE_HOME", (dir.path() + "/state").c_str(), 1);
    write_file("s.rec", two_seconds);
    for (const Case& c : cases) {
        FakeGame g;
        g.fail_on_play = 1;
        g.status = c.status;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = g.launch_with(c.args);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string run = c.args.empty() ? "play" : c.args[0];
        EXPECT_EQ(status, c.ends_with) << run;
        const std::string kept =
            "quendrik: this game is kept in " + dir.path() + "/state/quendrik/sessions/";
        EXPECT_EQ(err.substr(0, c.err.size()), c.err) << run;
        const std::string rest = err.substr(std::min(err.size(), c.err.size()));
        if (c.kept) {
            EXPECT_EQ(rest.rfind(kept, 0), 0u) << rest;
            EXPECT_NE(rest.find(".rec; attach that file to a bug report\n"), std::string::npos)
                << rest;
        } else {
            EXPECT_EQ(rest, "") << run;
        }
        EXPECT_EQ(g.played, 1) << run;
        if (!c.args.empty()) {
            EXPECT_NE(out.find("level reached: 4\n"), std::string::npos) << out;
        }
    }
    const std::string file = read_file("r.rec");
    EXPECT_EQ(file.substr(file.size() - 6), "end 5\n") << file;

    // Watching chosen from the menu, a failure in the game watched ends the
    // program: no menu and no game of one's own after it.
    FakeGame chooser;
    chooser.plays = true;
    chooser.watch_on_play = 1;
    chooser.fail_on_play = 2;  // with status 0, as a replay cut where the game ended well
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(chooser.launch_with({}), 0);
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(chooser.played, 2);
    EXPECT_EQ(err.rfind("maps/level4.ppm:3: the music line is missing\n", 0), 0u) << err;
    unsetenv("XDG_STATE_HOME");
}

using LauncherDeathTest = Launcher;

// The display lost in the middle of a recorded game: the recording gets its
// cut line with the reason and the status, and the hero record is printed.
TEST_F(LauncherDeathTest, ALostDisplayCutsTheRecordingAndEndsWithItsStatus) {
    auto run = [](DisplayLoss what) {
        if (!std::freopen("out.txt", "w", stdout)) std::_Exit(99);
        FakeGame g;
        g.lose_display = what;
        g.launch_with({"--record", "lost.rec"});
        std::_Exit(98);  // not reached
    };
    const struct {
        DisplayLoss what;
        const char* cut;
    } cases[] = {{DisplayLoss::connection, "cut display-lost 74\n"},
                 {DisplayLoss::window, "cut window-lost 74\n"}};
    for (const auto& c : cases) {
        EXPECT_EXIT(run(c.what), ::testing::ExitedWithCode(lost_display_status), "gone");
        const std::string file = read_file("lost.rec");
        const std::string cut = c.cut;
        ASSERT_GE(file.size(), cut.size()) << file;
        EXPECT_EQ(file.substr(file.size() - cut.size()), cut) << file;
        EXPECT_NE(read_file("out.txt").find("level reached: 4\n"), std::string::npos);
    }
}

// The launcher puts the quit signals' handlers in place before the game
// starts: SIGTERM reaches the game as a quit request instead of killing it.
TEST_F(LauncherDeathTest, AQuitSignalReachesTheGameAsAQuitRequest) {
    auto run = [] {
        FakeGame g;
        g.signalled = true;
        std::_Exit(g.launch_with({}));
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "SIGTERM: the game ends in order");
}

}  // namespace
