// The gamepad's rules as plain functions: a sample of the first pad (left
// stick, D-pad, buttons) goes in, the same keys the keyboard gives come out.
// Nothing here opens a device; Input (input.h) reads the pad.
//
// The buttons are SDL joystick button indices as the Linux xpad driver and
// SDL's evdev order give them for an XInput-style pad: A 0, B 1, X 2, Y 3,
// LB 4, RB 5, Back 6, Start 7, Guide 8. The left stick is axes 0 (x) and 1
// (y), the D-pad hat 0.
#ifndef QUENDRIK_PAD_H
#define QUENDRIK_PAD_H

#include <SDL.h>

#include <string>
#include <vector>

#include "keys.h"

// One sample of the first pad.
struct PadState {
    bool present = false;          // a pad was found at start and is open
    int x = 0;                     // left stick, -32768 (left) to 32767 (right)
    int y = 0;                     // left stick, -32768 (up) to 32767 (down)
    Uint8 hat = SDL_HAT_CENTERED;  // D-pad: SDL_HAT_UP, _RIGHT, _DOWN, _LEFT bits
    Uint32 buttons = 0;            // bit i set while button i is held
};

// The stick must leave the middle by 30% of its full travel before it steers.
constexpr int pad_dead_zone = 9830;

// The direction code of a stick position: eight sectors of 45 degrees
// centred on north, north-east and so on; -1 inside the dead zone.
int stick_direction(int x, int y);

// The direction code of the D-pad's bits, read as the arrow keys are (so
// opposite bits, which a worn pad may report, follow the same rules); -1 for
// none.
int hat_direction(Uint8 hat);

// The pad's direction: the D-pad when it is pressed, else the stick.
int pad_direction(const PadState& pad);

// The buttons the game gives a meaning.
enum PadButton {
    PAD_A = 0,
    PAD_B = 1,
    PAD_Y = 3,
    PAD_BACK = 6,
    PAD_START = 7,
};

bool pad_button_held(const PadState& pad, int button);

// The keys of one keyboard sample with the pad's added: its direction holds
// the arrow keys that give it, and a button bound to an action holds that
// action's key (classic: A holds Space, Start Escape, Back P and Y F1).
// Keyboard and pad work together; a key held on either counts.
FrameKeys add_pad(FrameKeys keys, const PadState& pad,
                  const Bindings& bindings = Bindings::classic());

// The keys a pad event stands for when the frame loop counts taps between
// frames: a button press the first key of its action under the bindings
// (classic: A Space, Start Escape, Back P, Y F1), the D-pad moving the
// first keys of north, east, south and west for its bits. Other events stand
// for none.
std::vector<int> pad_tap_keys(const SDL_Event& event,
                              const Bindings& bindings = Bindings::classic());

// The mapping as the player reads it, one line per control ("A: strike
// (Space); confirm on pages"), for the README, the manual and --help.
struct PadControl {
    const char* control;  // "D-pad or left stick", "A", ...
    const char* action;   // what it does
};
extern const PadControl pad_controls[];
extern const int pad_control_count;

// All of pad_controls as lines "CONTROL: ACTION", each ending in a newline.
std::string pad_controls_text();

// The keys a modal page reacts to, from the keyboard and the pad together.
// Pad events become page keys: the D-pad or the stick moving up or down
// (once per push: a stick held up moves the selection once), A and Start
// confirm, B goes back. A click of the left mouse button is PAGE_CLICK, its
// place kept. Every other event is classified by page_key.
class PageKeys {
  public:
    PageKeys() = default;
    // Starts from the pad and the keyboard as the page opens: a stick or
    // D-pad already held then (the hero walking north when Start opened the
    // menu) moves nothing until it has come back and is pushed again, however
    // the stick shakes; a key already held (an arrow held walking onto a
    // scroll, Space held at the death) does nothing, its key repeat included,
    // until it has been let go and pressed again.
    explicit PageKeys(const PadState& now, const HeldKeys& keyboard = HeldKeys());

    PageKey read(const SDL_Event& event);
    // Where the last PAGE_CLICK was, in the picture's pixels.
    int click_x() const { return clicked_x; }
    int click_y() const { return clicked_y; }

  private:
    int clicked_x = 0;
    int clicked_y = 0;
    // The keys held as the page opened and not let go since.
    HeldKeys held_at_open;
    // -1 up, 0 neither, 1 down, for the stick and the D-pad.
    int stick_x = 0;
    int stick_y = 0;
    int stick_vertical = 0;
    int hat_vertical = 0;
};

#endif
