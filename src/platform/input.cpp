#include "input.h"

#include <cstdio>
#include <cstdlib>

#include "frame.h"
#include "misc.h"
#include "quit_signal.h"

void Input::pump_events() { SDL_PumpEvents(); }

const Uint8* Input::get_key_state(int* numkeys) { return SDL_GetKeyState(numkeys); }

SDLMod Input::get_mod_state() { return SDL_GetModState(); }

int Input::poll_event(SDL_Event* event) {
    // A quit signal comes first, as the quit event of a closed window.
    if (int sig = take_quit_signal()) {
        std::fprintf(stderr, "quendrik: %s: the game ends in order\n", quit_signal_name(sig));
        if (event) {
            *event = SDL_Event{};
            event->type = SDL_QUIT;
        }
        return 1;
    }
    return SDL_PollEvent(event);
}

Uint32 Input::get_ticks() { return SDL_GetTicks(); }

void Input::delay(Uint32 ms) { SDL_Delay(ms); }

std::time_t Input::get_time() { return std::time(nullptr); }

namespace {

Input live_input;
Input* current = &live_input;

Uint32 input_clock() { return current->get_ticks(); }
void input_sleep(Uint32 ms) { current->delay(ms); }

}  // namespace

Input& input() { return *current; }

void set_input(Input* in) {
    current = in ? in : &live_input;
    set_frame_clock(input_clock, input_sleep);
}

void seed_random() { std::srand(static_cast<unsigned>(input().get_time())); }
