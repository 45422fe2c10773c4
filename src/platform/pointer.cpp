#include "pointer.h"

#include "geometry.h"

namespace {

int place_x = 0;
int place_y = 0;
int place_scale = 1;
bool shown = false;
bool applied = false;  // SDL has been told at least once

}  // namespace

void set_picture_place(int ox, int oy, int scale) {
    place_x = ox;
    place_y = oy;
    place_scale = scale > 0 ? scale : 1;
}

void to_picture(SDL_Event* event) {
    if (event->type != SDL_MOUSEBUTTONDOWN && event->type != SDL_MOUSEBUTTONUP) return;
    // Floor division, so that a point left of or above the picture stays
    // outside it rather than rounding into its first column or row.
    auto picture = [](int window, int origin) {
        const int d = window - origin;
        return d >= 0 ? d / place_scale : -((-d + place_scale - 1) / place_scale);
    };
    const int x = picture(event->button.x, place_x);
    const int y = picture(event->button.y, place_y);
    // An SDL 1.2 event holds 16-bit positions; the picture is far smaller.
    event->button.x = static_cast<Uint16>(x < 0 ? 0xFFFF : x);
    event->button.y = static_cast<Uint16>(y < 0 ? 0xFFFF : y);
}

void show_pointer(bool on) {
    if (applied && on == shown) return;
    shown = on;
    applied = true;
    SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
    SDL_EventState(SDL_MOUSEBUTTONDOWN, on ? SDL_ENABLE : SDL_IGNORE);
}

bool pointer_shown() { return shown; }

bool pointer_click(const SDL_Event& event, int* x, int* y) {
    if (event.type != SDL_MOUSEBUTTONDOWN || event.button.button != SDL_BUTTON_LEFT) return false;
    if (event.button.x >= window_width || event.button.y >= window_height) return false;
    *x = event.button.x;
    *y = event.button.y;
    return true;
}
