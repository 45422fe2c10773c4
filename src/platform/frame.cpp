#include "frame.h"

#include <cstring>

SDL_Rect makerect(int x, int y, int w, int h) {
    SDL_Rect r;
    r.x = static_cast<Sint16>(x);
    r.y = static_cast<Sint16>(y);
    r.w = static_cast<Uint16>(w);
    r.h = static_cast<Uint16>(h);
    return r;
}

const char* pacing_name(FramePacing p) { return p == FramePacing::classic ? "classic" : "even"; }

bool parse_pacing_name(const char* name, FramePacing* out) {
    if (!name) return false;
    if (std::strcmp(name, "classic") == 0) {
        *out = FramePacing::classic;
        return true;
    }
    if (std::strcmp(name, "even") == 0) {
        *out = FramePacing::even;
        return true;
    }
    return false;
}

namespace {

Uint32 sdl_clock() { return SDL_GetTicks(); }
void sdl_sleep(Uint32 ms) { SDL_Delay(ms); }

frame_clock_fn frame_now = sdl_clock;
frame_sleep_fn frame_sleep = sdl_sleep;
FramePacing pacing = FramePacing::even;
// classic: the time the previous call was entered; even: the deadline the
// previous call returned at (or the time it was entered, when it started
// the cadence afresh).
Uint32 previous = 0;
bool started = false;  // the first call of a cadence never sleeps

}  // namespace

void set_frame_clock(frame_clock_fn now, frame_sleep_fn sleep) {
    frame_now = now;
    frame_sleep = sleep;
    started = false;
}

void reset_frame_clock() { set_frame_clock(sdl_clock, sdl_sleep); }

void set_frame_pacing(FramePacing p) {
    pacing = p;
    started = false;
}

FramePacing frame_pacing() { return pacing; }

void wait_frame() {
    const Uint32 now = frame_now();
    // Elapsed time is an unsigned difference: it stays right when the 32-bit
    // millisecond counter wraps after 49 days, and a gap longer than any
    // frame, however long, never makes a call sleep.
    const Uint32 elapsed = now - previous;
    if (pacing == FramePacing::classic) {
        if (started && elapsed < 100) frame_sleep(100 - elapsed);
        previous = now;  // counted from the entry, not from the end of the sleep
    } else if (started && elapsed < even_frame_ms) {
        frame_sleep(even_frame_ms - elapsed);
        previous += even_frame_ms;
    } else if (started && elapsed <= 2 * even_frame_ms) {
        previous += even_frame_ms;  // a little late: the next frame catches up
    } else {
        previous = now;  // the first call, or late by more than a frame
    }
    started = true;
}
