/*
 * Turns raw SDL keyboard state and events into what a frame or a modal page acts on. For a frame,
 * the bound keys are sampled into FrameKeys, KeyTaps adds presses that came and went between two
 * samples and mends diagonals split across them, and frame_requests reads the result. Pages
 * instead translate single events into a PageKey. The bindings set last are shared state here,
 * read by the fullscreen test, while sampling takes its bindings as an argument.
 */
#include "keys.h"

#include <cstring>
#include <initializer_list>

#include "directions.h"

namespace {

bool held(const Uint8* keys, int numkeys, int sym) {
    // A null array or a key outside it reads as not held.
    return keys && sym >= 0 && sym < numkeys && keys[sym] == 1;
}

// The table of bindings numbers keys as SDL 1.2 does.
static_assert(keycode::backspace == SDLK_BACKSPACE && keycode::tab == SDLK_TAB &&
                  keycode::return_key == SDLK_RETURN && keycode::escape == SDLK_ESCAPE &&
                  keycode::space == SDLK_SPACE && keycode::a == SDLK_a && '0' == SDLK_0 &&
                  keycode::delete_key == SDLK_DELETE && keycode::kp0 == SDLK_KP0 &&
                  keycode::kp_enter == SDLK_KP_ENTER && keycode::up == SDLK_UP &&
                  keycode::down == SDLK_DOWN && keycode::right == SDLK_RIGHT &&
                  keycode::left == SDLK_LEFT && keycode::f1 == SDLK_F1 &&
                  keycode::f11 == SDLK_F11 && keycode::f12 == SDLK_F12 &&
                  keycode::rshift == SDLK_RSHIFT && keycode::lshift == SDLK_LSHIFT &&
                  keycode::rctrl == SDLK_RCTRL && keycode::lctrl == SDLK_LCTRL &&
                  keycode::ralt == SDLK_RALT && keycode::lalt == SDLK_LALT &&
                  keycode::last == SDLK_LAST && 266 == SDLK_KP_PERIOD && 281 == SDLK_PAGEDOWN,
              "key codes of the bindings table");

Bindings active = Bindings::classic();

}  // namespace

void set_active_bindings(const Bindings& b) { active = b; }
const Bindings& active_bindings() { return active; }

bool* action_frame_key(FrameKeys& k, Action a) {
    switch (a) {
        case Action::north:
            return &k.up;
        case Action::south:
            return &k.down;
        case Action::east:
            return &k.right;
        case Action::west:
            return &k.left;
        case Action::strike:
            return &k.space;
        case Action::pause:
            return &k.p;
        case Action::help:
            return &k.f1;
        case Action::menu:
            return &k.escape;
        case Action::fullscreen:
            return nullptr;
    }
    return nullptr;
}

FrameKeys sample_frame_keys(const Uint8* keys, int numkeys, SDLMod mod, const Bindings& b) {
    FrameKeys k;
    for (int i = 0; i < action_count; ++i) {
        bool* field = action_frame_key(k, static_cast<Action>(i));
        if (!field) continue;
        // Several keys may drive one field: each can only set it, so releasing one while another
        // is held changes nothing.
        for (int sym : b.keys[static_cast<std::size_t>(i)])
            if (sym != keycode::none && held(keys, numkeys, sym)) *field = true;
    }
    k.tab = held(keys, numkeys, SDLK_TAB);
    k.mod = mod;
    return k;
}

// mod has to equal one Alt exactly; with a further modifier bit set, Tab is not taken as Alt+Tab.
bool is_alt_tab(const FrameKeys& k) { return (k.mod == KMOD_LALT || k.mod == KMOD_RALT) && k.tab; }

int arrow_direction(const FrameKeys& k) {
    // Diagonals are tested before single arrows, or Up with Right would end as plain north.
    // Opposite arrows do not cancel: Up with Down gives north, Left with Right gives east.
    if (k.up && k.right) return DIR_NE;
    if (k.down && k.right) return DIR_SE;
    if (k.down && k.left) return DIR_SW;
    if (k.up && k.left) return DIR_NW;
    if (k.up) return DIR_N;
    if (k.right) return DIR_E;
    if (k.down) return DIR_S;
    if (k.left) return DIR_W;
    return DIR_NONE;
}

FrameRequests frame_requests(const FrameKeys& k) {
    FrameRequests r;
    // Alt+Tab leaves the direction at its default, but the other requests below are still filled
    // in.
    if (is_alt_tab(k)) {
        r.iconify = true;
    } else {
        r.direction = arrow_direction(k);
    }
    r.help = k.f1;
    r.toggle_pause = k.p;
    r.phase = k.space ? 1 : 0;
    r.menu = k.escape;
    return r;
}

PageKey page_key_name(const char* name) {
    if (!name) return PAGE_OTHER;
    if (std::strcmp(name, "space") == 0) return PAGE_SPACE;
    if (std::strcmp(name, "return") == 0) return PAGE_RETURN;
    if (std::strcmp(name, "up") == 0) return PAGE_UP;
    if (std::strcmp(name, "down") == 0) return PAGE_DOWN;
    if (std::strcmp(name, "left") == 0) return PAGE_LEFT;
    if (std::strcmp(name, "right") == 0) return PAGE_RIGHT;
    if (std::strcmp(name, "escape") == 0) return PAGE_ESCAPE;
    return PAGE_OTHER;
}

namespace {

// The frame key of a classic key: Up stands for the up field, whatever key
// walks north now. The rules of taps and chords below work on the fields.
bool* frame_key(FrameKeys& k, int sym) {
    switch (sym) {
        case SDLK_UP:
            return &k.up;
        case SDLK_DOWN:
            return &k.down;
        case SDLK_LEFT:
            return &k.left;
        case SDLK_RIGHT:
            return &k.right;
        case SDLK_SPACE:
            return &k.space;
        case SDLK_p:
            return &k.p;
        case SDLK_TAB:
            return &k.tab;
        case SDLK_F1:
            return &k.f1;
        case SDLK_ESCAPE:
            return &k.escape;
        default:
            return nullptr;
    }
}

}  // namespace

// Null means the key has no frame field: it is unbound, or its action is fullscreen, which is
// handled from events instead.
bool* KeyTaps::bound_key(FrameKeys& k, int sym) const {
    if (sym == SDLK_TAB) return &k.tab;
    Action a;
    if (!bindings.action_of_key(sym, &a)) return nullptr;
    return action_frame_key(k, a);
}

void KeyTaps::press(int sym) {
    // A key already held at the last sample is no new tap, so repeated key-down events add
    // nothing. The second lookup cannot be null when the first was not, as both depend on sym
    // alone.
    bool* was_held = bound_key(last, sym);
    if (was_held && !*was_held) *bound_key(tapped, sym) = true;
}

namespace {

constexpr int arrow_syms[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};

// Left and Right cross Up and Down.
bool crosses(int a, int b) {
    const bool a_vertical = a == SDLK_UP || a == SDLK_DOWN;
    const bool b_vertical = b == SDLK_UP || b == SDLK_DOWN;
    return a_vertical != b_vertical;
}

int arrow_count(FrameKeys& k) {
    int n = 0;
    for (int sym : arrow_syms) n += *frame_key(k, sym) ? 1 : 0;
    return n;
}

// The one arrow of k, or 0 when it has none or several.
int only_arrow(FrameKeys& k) {
    if (arrow_count(k) != 1) return 0;
    for (int sym : arrow_syms)
        if (*frame_key(k, sym)) return sym;
    return 0;
}

}  // namespace

FrameKeys KeyTaps::sample(const FrameKeys& held) {
    FrameKeys k = held;
    // Each key listed here needs a case in frame_key, whose result is dereferenced without a
    // check.
    for (int sym : {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_SPACE, SDLK_p, SDLK_TAB,
                    SDLK_F1, SDLK_ESCAPE})
        if (*frame_key(tapped, sym)) *frame_key(k, sym) = true;

    // Two arrows of one chord split by this sample's predecessor.
    chord_completed = false;
    bool pair_begun_here = false;
    // The previous sample had one newly pressed arrow. If Up was sampled alone and Right is tapped
    // before this sample, Up is set again even if already released, so the frame goes north-east
    // instead of east.
    if (lone_fresh) {
        for (int sym : arrow_syms) {
            if (!crosses(sym, lone_fresh) || !*frame_key(tapped, sym)) continue;
            // Only the pair: an opposite arrow held as well is no chord.
            FrameKeys all = k;
            *frame_key(all, lone_fresh) = true;
            if (arrow_count(all) != 2) break;
            *frame_key(k, lone_fresh) = true;
            chord_completed = true;
            pair_begun_here = true;
            break;
        }
    } else if (has_fresh_pair && arrow_count(tapped) == 0) {
        // The reverse case: a new pair was sampled last time and one of its arrows is now up. The
        // one left is hidden for this sample only, so letting go of a diagonal unevenly adds no
        // straight step; if still held next time, it counts again.
        const int alone = only_arrow(k);
        if (alone && *frame_key(fresh_pair, alone)) *frame_key(k, alone) = false;
    }

    // What this sample leaves for the next one.
    const int alone = only_arrow(k);
    // Only an arrow pressed since the last sample can begin a chord; one held for longer is a walk
    // already under way.
    lone_fresh = alone && *frame_key(tapped, alone) ? alone : 0;
    has_fresh_pair = false;
    if (arrow_count(k) == 2 && !lone_fresh) {
        // A pair is new when both arrows were pressed since the last sample, or when the chord was
        // completed above. Right added to a long-held Up is not, so releasing Right goes on north
        // without a skipped sample.
        bool all_pressed = true;
        for (int sym : arrow_syms)
            if (*frame_key(k, sym) && !*frame_key(tapped, sym)) all_pressed = false;
        if (pair_begun_here || all_pressed) {
            has_fresh_pair = true;
            fresh_pair = FrameKeys();
            for (int sym : arrow_syms) *frame_key(fresh_pair, sym) = *frame_key(k, sym);
        }
    }
    // Keeps the real held state, not k: with the taps mixed in, a key tapped and released would
    // look held, and press would drop its next tap.
    last = held;
    tapped = FrameKeys();
    return k;
}

// Replaces the whole table from a snapshot; take then keeps it current one event at a time.
void HeldKeys::sample(const Uint8* state, int numkeys) {
    for (int sym = 0; sym < SDLK_LAST; ++sym) keys[sym] = ::held(state, numkeys, sym);
}

void HeldKeys::take(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
    const int sym = event.key.keysym.sym;
    if (sym >= 0 && sym < SDLK_LAST) keys[sym] = event.type == SDL_KEYDOWN;
}

bool HeldKeys::held(int sym) const { return sym >= 0 && sym < SDLK_LAST && keys[sym]; }

bool is_display_toggle(const SDL_Event& event) {
    const int fullscreen = static_cast<int>(Action::fullscreen);
    // The button is compared in the standard order, which Input::poll_event has already put into
    // the event. An action without a button is ruled out first.
    if (event.type == SDL_JOYBUTTONDOWN)
        return active.buttons[fullscreen] != padbutton::none &&
               event.jbutton.button == active.buttons[fullscreen];
    if (event.type != SDL_KEYDOWN) return false;
    const SDL_keysym& k = event.key.keysym;
    if (active.has_key(Action::fullscreen, k.sym)) return true;
    return (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT) != 0;
}

bool is_focus_loss(const SDL_Event& event) {
    // Losing only the mouse focus does not count: the pointer may leave the window while the
    // keyboard stays with it.
    return event.type == SDL_ACTIVEEVENT && event.active.gain == 0 &&
           (event.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)) != 0;
}

PageKey page_key(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return PAGE_QUIT;
    // Has to come before the key names, or Alt+Return would reach the page as a plain Return.
    if (is_display_toggle(event)) return PAGE_DISPLAY;
    if (event.type != SDL_KEYDOWN) return PAGE_OTHER;
    return page_key_name(SDL_GetKeyName(event.key.keysym.sym));
}
