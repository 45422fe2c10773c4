// Small SDL helpers every drawing part of the game shares: the rectangle
// builder and the frame pacing.
#ifndef QUENDRIK_FRAME_H
#define QUENDRIK_FRAME_H

#include <SDL.h>

// A rectangle with each value cut to the 16 bits SDL_Rect holds.
SDL_Rect makerect(int x, int y, int w, int h);

// Frame pacing: returns no earlier than 100 ms after the previous call was
// entered. The clock is SDL_GetTicks unless a test or a recorded session
// puts another in its place.
void wait_frame();
using frame_clock_fn = Uint32 (*)();
using frame_sleep_fn = void (*)(Uint32 ms);
void set_frame_clock(frame_clock_fn now, frame_sleep_fn sleep);
void reset_frame_clock();

#endif
