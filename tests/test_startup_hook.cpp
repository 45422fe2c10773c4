// Timing the start-up from outside: QUENDRIK_QUIT_AT_MENU ends the program
// once the first menu frame is on screen; unset or "0", the menu runs as ever.
// And the display keeps frames off OpenGL unless the player asked otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "display_fixture.h"
#include "menu.h"

namespace {

class StartupHookTest : public ::testing::Test {
  protected:
    TestDisplay d;
    void TearDown() override { unsetenv("QUENDRIK_QUIT_AT_MENU"); }
};

TEST_F(StartupHookTest, SetItEndsTheProgramAfterTheFirstMenuFrame) {
    for (const char* value : {"1", "yes"}) {
        SCOPED_TRACE(value);
        setenv("QUENDRIK_QUIT_AT_MENU", value, 1);
        // No key is scripted: a menu that went on to read one would throw,
        // not end with status 0.
        EXPECT_EXIT(
            {
                Menu menu(d.screen(), nullptr);
                menu.run(0);
            },
            testing::ExitedWithCode(0), "");
    }
}

TEST_F(StartupHookTest, UnsetEmptyOrZeroTheMenuRunsAsEver) {
    for (const char* value : {static_cast<const char*>(nullptr), "", "0"}) {
        SCOPED_TRACE(value ? value : "unset");
        if (value)
            setenv("QUENDRIK_QUIT_AT_MENU", value, 1);
        else
            unsetenv("QUENDRIK_QUIT_AT_MENU");
        Menu menu(d.screen(), nullptr);
        d.in.key(SDLK_DOWN).key(SDLK_RETURN);
        EXPECT_EQ(menu.run(0), Menu::OPTIONS);
        EXPECT_TRUE(d.in.events.empty());
    }
}

// The display was made by the fixture, with nothing set beforehand except
// what a test program sets itself.
TEST_F(StartupHookTest, FramesArePresentedWithoutOpenGLByDefault) {
    const char* fb = std::getenv("SDL_FRAMEBUFFER_ACCELERATION");
    const char* render = std::getenv("SDL_RENDER_DRIVER");
    ASSERT_NE(fb, nullptr);
    ASSERT_NE(render, nullptr);
    EXPECT_STREQ(fb, "0");
    EXPECT_STREQ(render, "software");
}

TEST(StartupHookDisplay, APlayersOwnRenderSettingStands) {
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
    TestDisplay d;
    EXPECT_STREQ(std::getenv("SDL_RENDER_DRIVER"), "opengl");
    setenv("SDL_RENDER_DRIVER", "software", 1);
}

}  // namespace
