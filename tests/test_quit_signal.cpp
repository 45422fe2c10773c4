// A quit signal reaches the game as one quit event from the live input
// layer, the event a closed window gives, and a recorder writes it as such.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

#include "failure_of.h"
#include "input.h"
#include "playback.h"
#include "quit_signal.h"
#include "recorder.h"
#include "testutil.h"

namespace {

TEST(QuitSignal, EachSignalBecomesOneQuitEventAndIsRecorded) {
    ScratchDir dir;
    install_quit_signals();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        Input live;
        SDL_Event event{};
        while (live.poll_event(&event)) {
        }
        std::raise(sig);  // the handler only notes it; the process goes on
        ::testing::internal::CaptureStderr();
        {
            Recorder rec(live, "s.rec", FramePacing::even, true);
            ASSERT_TRUE(rec.ok()) << rec.error();
            ASSERT_EQ(rec.poll_event(&event), 1);
            EXPECT_EQ(event.type, SDL_QUIT);
            EXPECT_EQ(rec.poll_event(&event), 0) << "one signal, one request";
            EXPECT_TRUE(rec.finish(0));
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  std::string("quendrik: ") + quit_signal_name(sig) + ": the game ends in order\n");
        std::ifstream in("s.rec");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("\nevent quit\nevent none\nend 0\n"), std::string::npos) << text;
    }
    SDL_Quit();
}

// A replay is not the player's game: a quit signal stops it where it is.
TEST(QuitSignalDeathTest, AReplayIsStoppedWithItsLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScratchDir dir;
    write_file("s.rec", "quendrik-session 1\nevent none\npump\nend 0\n");
    EXPECT_EXIT(end_as_the_game([] {
                    install_quit_signals();
                    Input live;
                    Playback play(live);
                    std::string error;
                    if (!play.load("s.rec", &error)) std::exit(99);
                    SDL_Event event{};
                    play.poll_event(&event);
                    std::raise(SIGINT);
                    play.pump_events();
                }),
                ::testing::ExitedWithCode(bad_session_status),
                "s.rec:3: the playback was stopped by SIGINT");
}

}  // namespace
