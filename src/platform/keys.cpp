#include "keys.h"

#include <cstring>

namespace {

bool held(const Uint8* keys, int numkeys, int sym) {
    return keys && sym >= 0 && sym < numkeys && keys[sym] == 1;
}

}  // namespace

FrameKeys sample_frame_keys(const Uint8* keys, int numkeys, SDLMod mod) {
    FrameKeys k;
    k.up = held(keys, numkeys, SDLK_UP);
    k.down = held(keys, numkeys, SDLK_DOWN);
    k.left = held(keys, numkeys, SDLK_LEFT);
    k.right = held(keys, numkeys, SDLK_RIGHT);
    k.space = held(keys, numkeys, SDLK_SPACE);
    k.p = held(keys, numkeys, SDLK_p);
    k.tab = held(keys, numkeys, SDLK_TAB);
    k.f1 = held(keys, numkeys, SDLK_F1);
    k.escape = held(keys, numkeys, SDLK_ESCAPE);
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
    if (std::strcmp(name, "escape") == 0) return PAGE_ESCAPE;
    return PAGE_OTHER;
}

PageKey page_key(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return PAGE_QUIT;
    if (event.type != SDL_KEYDOWN) return PAGE_OTHER;
    return page_key_name(SDL_GetKeyName(event.key.keysym.sym));
}
