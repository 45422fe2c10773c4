#include "page_loop.h"

#include "input.h"
#include "pad.h"
#include "pointer.h"
#include "screen.h"

PageLoop::PageLoop(Screen& scr, HeldKeys* kb) : screen(&scr), keyboard(kb) {}

PageEnd PageLoop::run(const OnKey& on_key, Escape escape, const EachPass& each_pass) {
    PageKeys keys(input().get_pad_state(), keyboard ? *keyboard : HeldKeys());
    // The pointer shows on every page, and a click comes as PAGE_CLICK with
    // its place in the picture (event.button.x, .y).
    show_pointer(true);
    for (;;) {
        SDL_Event event{};
        PageKey k = PAGE_OTHER;
        if (input().poll_event(&event)) {
            // A release is kept for the pages after this one; a press taken
            // here is this page's own and holds nothing for the next (in a
            // session recorded before releases were kept, the story's Space
            // would otherwise swallow the help page's).
            if (keyboard && event.type == SDL_KEYUP) keyboard->take(event);
            k = keys.read(event);
        } else {
            event = SDL_Event();
        }
        if (k == PAGE_QUIT) return PageEnd::leave;
        if (k == PAGE_ESCAPE && escape == Escape::leaves) return PageEnd::leave;
        if (k == PAGE_DISPLAY) screen->toggle_fullscreen();
        const PageStep step = on_key(k, event);
        if (each_pass) each_pass();
        input().delay(pass_ms);
        if (step == PageStep::close) return PageEnd::go_on;
    }
}
