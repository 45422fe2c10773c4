// The display watch: once in place, a failed X connection ends the game
// with the lost display's line and status, and a refused request is no
// longer Xlib's own handler (several lines and an exit() into SDL's
// shutdown). No X server is needed: the handlers are Xlib's globals.
#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) would break its names.
#include <X11/Xlib.h>

#include "lost_display.h"

namespace {

TEST(LostDisplayDeathTest, TheWatchTakesOverXlibsHandlers) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Xlib's own handlers: setting none puts them back and gives the one
    // before, so the second call of each gives Xlib's.
    XSetIOErrorHandler(nullptr);
    XSetErrorHandler(nullptr);
    const XIOErrorHandler xlib_io = XSetIOErrorHandler(nullptr);
    const XErrorHandler xlib_request = XSetErrorHandler(nullptr);
    watch_display_connection();
    const XIOErrorHandler io = XSetIOErrorHandler(nullptr);
    const XErrorHandler request = XSetErrorHandler(nullptr);
    ASSERT_NE(io, nullptr);
    EXPECT_NE(io, xlib_io);
    EXPECT_NE(request, nullptr);
    EXPECT_NE(request, xlib_request);
    EXPECT_EXIT(io(nullptr), ::testing::ExitedWithCode(lost_display_status),
                "^quendrik: the display connection was lost; the game ends\n$");
}

}  // namespace
