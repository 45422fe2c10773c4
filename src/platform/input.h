// The game's one door to the outside world for input and time: keyboard
// state and modifiers, the gamepad, events, the tick counter, sleeping and the calendar
// clock. The frame loop and every modal page read through input(), so a
// recorded session can stand in for the live keyboard and clock without any
// change to the game code.
#ifndef QUENDRIK_INPUT_H
#define QUENDRIK_INPUT_H

#include <SDL.h>

#include <ctime>
#include <functional>
#include <string>

#include "pad.h"

class Input {
  public:
    virtual ~Input() = default;
    // Lets SDL look at the window system, so that the keyboard state is current.
    virtual void pump_events();
    // The keyboard state array: 1 at a key's SDLK_ index while it is held.
    virtual const Uint8* get_key_state(int* numkeys);
    virtual SDLMod get_mod_state();
    // Takes at most one pending event; returns 1 when one was taken. A quit
    // signal (SIGTERM, SIGINT, SIGHUP) that arrived is taken as a quit event.
    virtual int poll_event(SDL_Event* event);
    virtual Uint32 get_ticks();
    // Sleeps ms milliseconds of real time (the live source; a recorded one
    // may not sleep at all). With pictures set (set_sleep_pictures), they are
    // drawn while it sleeps.
    virtual void delay(Uint32 ms);
    // Calendar time in whole seconds, used to seed rand().
    virtual std::time_t get_time();
    // Opens the first gamepad (joystick) found, once, at start; its buttons,
    // stick and D-pad then also come as events. Without one nothing changes.
    virtual void open_pad();
    // The pad's stick, D-pad and buttons as of the last pump_events; not
    // present when no pad was opened.
    virtual PadState get_pad_state();
    // The name the pad gives itself ("" without one), for the Controls page.
    virtual std::string get_pad_name();
};

// The input source in use; the live SDL one unless set_input put another in place.
Input& input();

// Puts in (not owned; null for the live SDL source) in place and routes the
// frame pacing of wait_frame through it.
void set_input(Input* in);

// Looks at every event the live keyboard and window give, before the game
// does, and once at every live look at the event queue with no event (null):
// the screenshot key, which is the player's and not part of a game. An event
// the watch takes (it returns true) never reaches the game or a recording.
// Null for no watch.
using EventWatch = std::function<bool(const SDL_Event* event)>;
void set_event_watch(EventWatch watch);
// Pictures drawn while the live source sleeps: draw(slept, total) is called
// at once and then per_second times a second with the milliseconds slept so far and
// the whole sleep, until the sleep is over; the sleep lasts as long as
// without them. They are presentation only: nothing they do is read by the
// game, recorded or played back. An empty draw stops them.
void set_sleep_pictures(std::function<void(Uint32 slept, Uint32 total)> draw, Uint32 per_second);

// Re-seeds the standard generator with the current calendar second, as the
// game does before every random choice.
void seed_random();

#endif
