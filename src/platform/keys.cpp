#include "keys.h"

#include <cstring>
#include <initializer_list>

namespace {

bool held(const Uint8* keys, int numkeys, int sym) {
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
        for (int sym : b.keys[static_cast<std::size_t>(i)])
            if (sym != keycode::none && held(keys, numkeys, sym)) *field = true;
    }
    k.tab = held(keys, numkeys, SDLK_TAB);
    k.mod = mod;
    return k;
}

bool is_alt_tab(const FrameKeys& k) { return (k.mod == KMOD_LALT || k.mod == KMOD_RALT) && k.tab; }

int arrow_direction(const FrameKeys& k) {
    if (k.up && k.right) return 1;
    if (k.down && k.right) return 3;
    if (k.down && k.left) return 5;
    if (k.up && k.left) return 7;
    if (k.up) return 0;
    if (k.right) return 2;
    if (k.down) return 4;
    if (k.left) return 6;
    return -1;
}

FrameRequests frame_requests(const FrameKeys& k) {
    FrameRequests r;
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

// The frame key a key symbol stands for under the bindings; null for the
// keys a frame ignores.
bool* KeyTaps::frame_key(FrameKeys& k, int sym) const {
    if (sym == SDLK_TAB) return &k.tab;
    Action a;
    if (!bindings.action_of_key(sym, &a)) return nullptr;
    return action_frame_key(k, a);
}

void KeyTaps::press(int sym) {
    bool* was_held = frame_key(last, sym);
    if (was_held && !*was_held) *frame_key(tapped, sym) = true;
}

FrameKeys KeyTaps::sample(const FrameKeys& held) {
    FrameKeys k = held;
    for (bool FrameKeys::*f :
         {&FrameKeys::up, &FrameKeys::down, &FrameKeys::left, &FrameKeys::right, &FrameKeys::space,
          &FrameKeys::p, &FrameKeys::tab, &FrameKeys::f1, &FrameKeys::escape})
        if (tapped.*f) k.*f = true;
    last = held;
    tapped = FrameKeys();
    return k;
}

bool is_display_toggle(const SDL_Event& event) {
    const int fullscreen = static_cast<int>(Action::fullscreen);
    if (event.type == SDL_JOYBUTTONDOWN)
        return active.buttons[fullscreen] != padbutton::none &&
               event.jbutton.button == active.buttons[fullscreen];
    if (event.type != SDL_KEYDOWN) return false;
    const SDL_keysym& k = event.key.keysym;
    if (active.has_key(Action::fullscreen, k.sym)) return true;
    return (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT) != 0;
}

bool is_focus_loss(const SDL_Event& event) {
    return event.type == SDL_ACTIVEEVENT && event.active.gain == 0 &&
           (event.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)) != 0;
}

PageKey page_key(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return PAGE_QUIT;
    if (is_display_toggle(event)) return PAGE_DISPLAY;
    if (event.type != SDL_KEYDOWN) return PAGE_OTHER;
    return page_key_name(SDL_GetKeyName(event.key.keysym.sym));
}
