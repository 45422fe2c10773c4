// The key rules of the game as plain functions: a keyboard sample or an event
// goes in, directions and requests come out. Nothing here touches a window.
#ifndef QUENDRIK_KEYS_H
#define QUENDRIK_KEYS_H

#include <SDL.h>

#include <bitset>

#include "bindings.h"

// The keys the frame loop looks at, taken from one keyboard sample. A key
// counts as held only when its entry in the state array is exactly 1.
struct FrameKeys {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool space = false;
    bool p = false;
    bool tab = false;
    bool f1 = false;
    bool escape = false;
    SDLMod mod = KMOD_NONE;
};

// Reads the frame loop's keys out of a state array of numkeys entries; keys
// beyond the array count as not held. The fields stand for the actions of
// the bindings (up walks north, space strikes, p pauses, f1 is help, escape
// the menu), so any key bound to an action holds it; Tab stays Tab.
FrameKeys sample_frame_keys(const Uint8* keys, int numkeys, SDLMod mod,
                            const Bindings& bindings = Bindings::classic());

// The frame key of an action (north: up, strike: space, ...); null for
// fullscreen, which is a key press and never held.
bool* action_frame_key(FrameKeys& k, Action a);

// Alt and Tab: the modifier state must be exactly one Alt key and nothing
// else (a lock key on makes it fail), with Tab held.
bool is_alt_tab(const FrameKeys& k);

// The direction code the arrow keys give: pairs first (NE, SE, SW, NW), then
// the single keys N, E, S, W; -1 for none.
int arrow_direction(const FrameKeys& k);

// What one sample asks of the frame loop.
struct FrameRequests {
    int direction = -1;         // -1 when Alt and Tab acted or no arrow is held
    int phase = 0;              // 1 when the attack key is held
    bool iconify = false;       // Alt and Tab: minimise and toggle pause
    bool help = false;          // F1
    bool toggle_pause = false;  // P
    bool menu = false;          // Escape
};

FrameRequests frame_requests(const FrameKeys& k);

// Key taps between two keyboard samples. A key pressed and released between
// two frames is never held when a frame samples the keyboard; its press is
// still in the event queue. Such a press counts as held in the next sample,
// once. A key held at the previous sample gets nothing from its presses (the
// key repeat sends them while it is held), so a held key acts as before.
//
// Two arrows tapped together make one diagonal, once, even when a frame
// falls between their presses or their releases (fingers never land or lift
// at the same instant):
// - a chord split at its press: the previous sample gave one arrow alone,
//   pressed since the sample before, and now the arrow across it is pressed:
//   the two give the diagonal, though the first was let go, and
//   completed_chord() tells the frame loop that the first arrow's sample was
//   the chord's start (its turn is taken back);
// - a chord split at its release: the previous sample gave a pair that began
//   there with presses, and now one of the two is held alone with nothing
//   pressed since: it gives nothing in this sample, and acts as held from
//   the next if it is still held.
// Only presses start either rule, so keys that are simply held (a route of
// the golden sessions) play as before.
class KeyTaps {
  public:
    // The keys of play the presses are read with; classic until set.
    void set_bindings(const Bindings& b) { bindings = b; }
    // A key press taken from the event queue.
    void press(int sym);
    // The next sample: the keys tapped since the last one count as held.
    // Remembers what is held and forgets the taps.
    FrameKeys sample(const FrameKeys& held);
    // The last sample completed a chord whose first arrow came alone in the
    // sample before.
    bool completed_chord() const { return chord_completed; }

  private:
    // The frame key a key stands for under the bindings; null for the keys
    // a frame ignores.
    bool* bound_key(FrameKeys& k, int sym) const;

    Bindings bindings = Bindings::classic();
    FrameKeys last;        // what the previous sample held
    FrameKeys tapped;      // pressed since, while not held then
    int lone_fresh = 0;    // the previous sample gave only this arrow, newly pressed (0: none)
    FrameKeys fresh_pair;  // the previous sample gave this pair, begun there with presses
    bool has_fresh_pair = false;
    bool chord_completed = false;
};

// The keys the game knows to be held. Each keyboard sample of the frame loop
// says it whole; in between, and on the pages, which sample no keyboard, the
// presses and releases taken from the queue keep it current.
class HeldKeys {
  public:
    // A keyboard state array of numkeys entries: exactly what it holds (an
    // entry of exactly 1).
    void sample(const Uint8* keys, int numkeys);
    // An event taken from the queue: a press holds its key, a release lets it
    // go; other events change nothing.
    void take(const SDL_Event& event);
    bool held(int sym) const;

  private:
    std::bitset<SDLK_LAST> keys;
};

// The bindings the fullscreen key is read with on every page and in play;
// the game sets them as the settings give them (classic until then).
void set_active_bindings(const Bindings& b);
const Bindings& active_bindings();

// The fullscreen key of the active bindings (F11 unless bound otherwise),
// its pad button, or Enter with an Alt key: fullscreen on or off, on every
// page and in play.
bool is_display_toggle(const SDL_Event& event);

// The window lost the input focus or was minimised.
bool is_focus_loss(const SDL_Event& event);

// The keys a modal page reacts to, recognised by their key names.
enum PageKey {
    PAGE_OTHER,    // any other event, dropped
    PAGE_SPACE,    // "space"
    PAGE_RETURN,   // "return"
    PAGE_UP,       // "up"
    PAGE_DOWN,     // "down"
    PAGE_LEFT,     // "left": only the options page reacts to it
    PAGE_RIGHT,    // "right": likewise
    PAGE_ESCAPE,   // "escape": the program ends at once
    PAGE_QUIT,     // the window is being closed: the program ends at once
    PAGE_DISPLAY,  // F11 or Alt+Enter: fullscreen on or off (not a Return)
    PAGE_CONFIRM,  // the pad's A or Start: the page's own confirming key
    PAGE_BACK,     // the pad's B: back, on a page that has a way back
    PAGE_CLICK,    // the left mouse button, at a place of the picture (PageKeys)
};

// Classifies one event for a modal page; only key presses and quit requests count.
PageKey page_key(const SDL_Event& event);

// Classifies a key name as SDL_GetKeyName gives it.
PageKey page_key_name(const char* name);

#endif
