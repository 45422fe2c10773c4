// The loop every modal page runs (menu, options, story, help, level start,
// death, victory, scroll reader): at most one event a pass and a 40 ms wait
// after each pass. The loop itself switches fullscreen on F11 or Alt+Enter,
// leaves the game when the window is closed, and on Escape unless the page
// takes Escape as its way back; it starts from the keyboard and the pad as
// the page opens (PageKeys), so a key held then does nothing until pressed
// again. Everything else a page does with a key is the page's own handler.
#ifndef QUENDRIK_PAGE_LOOP_H
#define QUENDRIK_PAGE_LOOP_H

#include <SDL.h>

#include <functional>

#include "keys.h"
#include "page_end.h"

class Screen;

// What a page makes of one key.
enum class PageStep {
    stay,   // the page goes on
    close,  // the page is done: this pass waits its 40 ms, then the page ends
};

class PageLoop {
  public:
    // keyboard: the keys the game knows to be held, as the frame loop last
    // saw them and less the releases taken since; null when nobody keeps
    // them (nothing is held).
    PageLoop(Screen& screen, HeldKeys* keyboard);

    // What Escape does on the page.
    enum class Escape { leaves, goes_back };

    // A page key with the event it came from. Every pass's key comes here
    // (PAGE_OTHER when the pass took no event, or one the page does not
    // read), PAGE_DISPLAY after the loop has switched the display, and
    // PAGE_ESCAPE only on a page whose Escape goes back, and PAGE_CLICK for
    // a click of the left mouse button (its place in the picture in
    // event.button.x and .y; the pointer shows while a page runs).
    using OnKey = std::function<PageStep(PageKey key, const SDL_Event& event)>;
    // Called after each pass's key, before its wait (the menu's pulse).
    using EachPass = std::function<void()>;

    // Runs the page's passes until its handler closes it (go_on) or the
    // player leaves the game (leave, at once: no wait).
    PageEnd run(const OnKey& on_key, Escape escape = Escape::leaves,
                const EachPass& each_pass = EachPass());

    // The wait after every pass.
    static constexpr Uint32 pass_ms = 40;

  private:
    Screen* screen;
    HeldKeys* keyboard;
};

#endif
