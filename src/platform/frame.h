// Small SDL helpers every drawing part of the game shares: the rectangle
// builder and the frame pacing.
#ifndef QUENDRIK_FRAME_H
#define QUENDRIK_FRAME_H

#include <SDL.h>

// A rectangle with each value cut to the 16 bits SDL_Rect holds.
SDL_Rect makerect(int x, int y, int w, int h);

// The two ways of pacing frames.
//   classic: a call returns no earlier than 100 ms after the previous call
//            was entered; with a frame's work well under a millisecond the
//            frames come in pairs about 1 ms apart, then a sleep of ~100 ms.
//   even:    a call returns at a deadline 50 ms after the previous one; a
//            frame late by more than a whole frame starts the cadence again
//            from now instead of catching up in a burst.
enum class FramePacing { classic, even };

// "classic" / "even", the names a session file and the command line use.
const char* pacing_name(FramePacing p);
// Reads a name back; false for anything else.
bool parse_pacing_name(const char* name, FramePacing* out);

// The interval of the even cadence, in milliseconds.
constexpr Uint32 even_frame_ms = 50;

void wait_frame();
// Chooses the rule for the calls that follow; the next call starts afresh
// (it does not sleep).
void set_frame_pacing(FramePacing p);
FramePacing frame_pacing();

// The clock is SDL_GetTicks unless a test or a recorded session puts another
// in its place. Setting it also starts the cadence afresh.
using frame_clock_fn = Uint32 (*)();
using frame_sleep_fn = void (*)(Uint32 ms);
void set_frame_clock(frame_clock_fn now, frame_sleep_fn sleep);
void reset_frame_clock();

#endif
