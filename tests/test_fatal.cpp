// The one exit of the data readers: plain exit by default, the hook when set.
#include <gtest/gtest.h>

#include "fatal.h"

namespace {

void throwing_hook(int status) { throw FatalExit{status}; }
void returning_hook(int) {}

TEST(FatalExit, EndsTheProgramWithTheStatus) {
    EXPECT_EXIT(fatal_exit(3), ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(fatal_exit(0), ::testing::ExitedWithCode(0), "");
}

TEST(FatalExit, AThrowingHookTurnsTheExitIntoAnException) {
    set_fatal_hook(throwing_hook);
    int seen = -1;
    try {
        fatal_exit(2);
    } catch (const FatalExit& e) {
        seen = e.status;
    }
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(set_fatal_hook(nullptr), &throwing_hook);
}

TEST(FatalExit, AHookThatReturnsStillEndsTheProgram) {
    EXPECT_EXIT(
        {
            set_fatal_hook(returning_hook);
            fatal_exit(5);
        },
        ::testing::ExitedWithCode(5), "");
}

}  // namespace
