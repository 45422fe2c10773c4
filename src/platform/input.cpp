#include "input.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "frame.h"
#include "misc.h"
#include "pad_mapping.h"
#include "pointer.h"
#include "quit_signal.h"

namespace {

EventWatch event_watch;

bool watch_event(const SDL_Event* event) { return event_watch && event_watch(event); }

const PadMapping* live_mapping();

}  // namespace

void set_event_watch(EventWatch watch) { event_watch = std::move(watch); }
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
    if (!event) return SDL_PollEvent(nullptr);  // only asks whether one waits
    while (SDL_PollEvent(event)) {
        // A click in the pixels of the picture, and a pad's button in the
        // standard order, before anything records them.
        to_picture(event);
        if (event->type == SDL_JOYBUTTONDOWN || event->type == SDL_JOYBUTTONUP)
            event->jbutton.button =
                static_cast<Uint8>(standard_button(live_mapping(), event->jbutton.button));
        if (!watch_event(event)) return 1;
    }
    watch_event(nullptr);
    return 0;
}

Uint32 Input::get_ticks() { return SDL_GetTicks(); }

namespace {

struct SleepPictures {
    std::function<void(Uint32, Uint32)> draw;
    Uint32 per_second = 0;
};

SleepPictures& sleep_pictures() {
    static SleepPictures p;
    return p;
}

}  // namespace

void set_sleep_pictures(std::function<void(Uint32, Uint32)> draw, Uint32 per_second) {
    sleep_pictures().draw = std::move(draw);
    sleep_pictures().per_second = per_second;
}

// The real clock is read here only to place the pictures in the sleep; the
// sleep itself, as the game and its recordings see it, stays ms long.
void Input::delay(Uint32 ms) {
    const SleepPictures& p = sleep_pictures();
    if (!p.draw || p.per_second == 0 || ms == 0) {
        SDL_Delay(ms);
        return;
    }
    const Uint32 start = SDL_GetTicks();
    for (Uint32 k = 0;; ++k) {
        const Uint32 slept = SDL_GetTicks() - start;
        if (slept >= ms) break;
        p.draw(slept, ms);
        Uint32 next = (k + 1) * 1000 / p.per_second;
        if (next > ms) next = ms;
        const Uint32 now = SDL_GetTicks() - start;
        if (next > now) SDL_Delay(next - now);
    }
}

std::time_t Input::get_time() { return std::time(nullptr); }

namespace {

// SDL_Quit closes the pad itself; a pad still held when the program ends
// after it is left alone.
struct JoystickCloser {
    void operator()(SDL_Joystick* j) const {
        if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickClose(j);
    }
};
std::unique_ptr<SDL_Joystick, JoystickCloser> live_pad;

// The opened pad's mapping onto the standard button order, when its name
// is in the controller lines.
bool pad_mapped = false;
PadMapping pad_mapping;

// The game's controller lines and the player's file, once, at start; a bad
// line of either is named on standard error.
void load_pad_mapping(const std::string& name) {
    std::vector<std::string> warnings;
    const std::vector<PadMapping> game =
        parse_controller_lines(builtin_controller_lines, "the game's controller lines", &warnings);
    std::vector<PadMapping> player;
    const std::string path = controller_file_path();
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        if (in.bad())
            warnings.push_back(path + ": cannot be read; the game's controller lines only");
        else
            player = parse_controller_lines(text.str(), path, &warnings);
    }
    for (const std::string& w : warnings) std::fprintf(stderr, "%s\n", w.c_str());
    const PadMapping* m = find_pad_mapping(player, game, name);
    pad_mapped = m != nullptr;
    if (m) pad_mapping = *m;
}

const PadMapping* live_mapping() { return pad_mapped ? &pad_mapping : nullptr; }

}  // namespace

void Input::open_pad() {
    if (live_pad) return;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
    if (SDL_NumJoysticks() < 1) return;
    live_pad.reset(SDL_JoystickOpen(0));
    if (!live_pad) return;
    SDL_JoystickEventState(SDL_ENABLE);
    load_pad_mapping(Input::get_pad_name());
}

PadState Input::get_pad_state() {
    PadState p;
    SDL_Joystick* j = live_pad.get();
    if (!j || !SDL_WasInit(SDL_INIT_JOYSTICK)) return p;
    p.present = true;
    if (SDL_JoystickNumAxes(j) >= 2) {
        p.x = SDL_JoystickGetAxis(j, 0);
        p.y = SDL_JoystickGetAxis(j, 1);
    }
    if (SDL_JoystickNumHats(j) >= 1) p.hat = SDL_JoystickGetHat(j, 0);
    const int buttons = SDL_JoystickNumButtons(j);
    // In the standard order, whatever the pad's own numbers.
    for (int b = 0; b < buttons && b < pad_raw_buttons; ++b) {
        const int standard = standard_button(live_mapping(), b);
        if (SDL_JoystickGetButton(j, b) && standard < 32) p.buttons |= 1u << standard;
    }
    return p;
}

std::string Input::get_pad_name() {
    SDL_Joystick* j = live_pad.get();
    if (!j || !SDL_WasInit(SDL_INIT_JOYSTICK)) return "";
    const char* name = SDL_JoystickName(SDL_JoystickIndex(j));
    return name ? name : "";
}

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
