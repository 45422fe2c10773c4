// The one way out of a failure: the reader's throw carries its line and
// status; the report prints the line once and gives the status back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "fatal.h"

namespace {

// Each case goes through a real throw and catch, then through the report, so what fatal_exit
// stores and what report_fatal prints and returns are checked together. The statuses differ (1, 2,
// 65), so a fixed return value would fail.
TEST(FatalExit, TheFailureCarriesItsLineAndStatusToTheReport) {
    struct Case {
        std::string message;
        int status;
        std::string printed;
    } cases[] = {
        {"maps/level3.ppm:7: cell (9, 2) is outside the map", 1,
         "maps/level3.ppm:7: cell (9, 2) is outside the map\n"},
        {"Mix_OpenAudio: no device\nquendrik: no audio device", 2,
         "Mix_OpenAudio: no device\nquendrik: no audio device\n"},
        {"s.rec:6: the playback was stopped by SIGTERM", 65,
         "s.rec:6: the playback was stopped by SIGTERM\n"},
    };
    for (const Case& c : cases) {
        // Starts with a status no case uses: if fatal_exit returned without throwing, the checks
        // below would see -1 and an empty message.
        FatalExit caught{"", -1};
        try {
            fatal_exit(c.message, c.status);
        } catch (const FatalExit& e) {
            caught = e;
        }
        EXPECT_EQ(caught.message, c.message);
        EXPECT_EQ(caught.status, c.status);
        // Without a third argument the failure asks for no pause.
        EXPECT_EQ(caught.read_pause_ms, 0u);
        // Capture must begin before the report, or its output would be missed.
        testing::internal::CaptureStderr();
        const int status = report_fatal(caught);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
        EXPECT_EQ(status, c.status);
    }
}

TEST(FatalExit, AFailedVideoStartLeavesTimeToReadTheLine) {
    FatalExit caught{"", -1};
    try {
        fatal_exit("Unable to set 640x480 video: no display", 1, 300);
    } catch (const FatalExit& e) {
        caught = e;
    }
    EXPECT_EQ(caught.read_pause_ms, 300u);
    testing::internal::CaptureStderr();
    const Uint32 before = SDL_GetTicks();
    EXPECT_EQ(report_fatal(caught), 1);
    // Unsigned subtraction stays right even if the tick counter wraps between the two readings.
    const Uint32 waited = SDL_GetTicks() - before;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to set 640x480 video: no display\n");
    // Only a lower bound, since a busy machine may wait longer.
    EXPECT_GE(waited, 300u);
}

}  // namespace
