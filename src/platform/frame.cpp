#include "frame.h"

SDL_Rect makerect(int x, int y, int w, int h) {
    SDL_Rect r;
    r.x = static_cast<Sint16>(x);
    r.y = static_cast<Sint16>(y);
    r.w = static_cast<Uint16>(w);
    r.h = static_cast<Uint16>(h);
    return r;
}

namespace {

Uint32 sdl_clock() { return SDL_GetTicks(); }
void sdl_sleep(Uint32 ms) { SDL_Delay(ms); }

frame_clock_fn frame_now = sdl_clock;
frame_sleep_fn frame_sleep = sdl_sleep;
Uint32 next_tick = 0;
bool have_deadline = false;  // the first call of a run never sleeps

}  // namespace

void set_frame_clock(frame_clock_fn now, frame_sleep_fn sleep) {
    frame_now = now;
    frame_sleep = sleep;
    next_tick = 0;
    have_deadline = false;
}

void reset_frame_clock() { set_frame_clock(sdl_clock, sdl_sleep); }

void wait_frame() {
    Uint32 this_tick = frame_now();
    // The deadline is compared by signed difference, so the cadence holds
    // when the 32-bit millisecond counter wraps after 49 days.
    Sint32 ahead = static_cast<Sint32>(next_tick - this_tick);
    if (have_deadline && ahead > 0) frame_sleep(static_cast<Uint32>(ahead));
    next_tick = this_tick + 100;
    have_deadline = true;
}
