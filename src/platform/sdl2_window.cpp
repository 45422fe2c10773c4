// SDL 2's declarations, by their full path: the SDL 1.2 headers of the rest
// of the game share their names.
#include "sdl2_window.h"

#include <SDL2/SDL_pixels.h>
#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_surface.h>
#include <SDL2/SDL_video.h>
#include <dlfcn.h>

#include <cstring>

namespace {

// A function of the SDL 2 library the compatibility layer runs on, or null
// when there is none (the layer's own functions are found the same way).
void* sdl2_symbol(const char* name) {
    // RTLD_NOLOAD gives a handle only when the library is already in the process, so this never
    // brings in a second SDL 2 with state of its own. The static keeps the first answer for the
    // whole run, null included, so the first lookup must come after the layer has loaded SDL 2.
    static void* const sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    return sdl2 ? dlsym(sdl2, name) : nullptr;
}

template <typename F>
F sdl2_function(const char* name) {
    return reinterpret_cast<F>(sdl2_symbol(name));
}

// The layer's SDL 2 window.
SDL_Window* layer_window() {
    using get_window_fn = SDL_Window* (*)();
    static const auto get =
        reinterpret_cast<get_window_fn>(dlsym(RTLD_DEFAULT, "SDL12COMPAT_GetWindow"));
    return get ? get() : nullptr;
}

// SDL 2's functions the display uses, typed by SDL 2's own declarations.
struct Functions {
    // A pointer here is null when its lookup failed, and has to be tested before the call.
    // decltype takes only the type of SDL 2's function, so the program needs no link to that
    // library.
    decltype(&SDL_GetWindowSurface) get_surface =
        sdl2_function<decltype(&SDL_GetWindowSurface)>("SDL_GetWindowSurface");
    decltype(&SDL_UpdateWindowSurfaceRects) update_rects =
        sdl2_function<decltype(&SDL_UpdateWindowSurfaceRects)>("SDL_UpdateWindowSurfaceRects");
    decltype(&SDL_MapRGB) map_rgb = sdl2_function<decltype(&SDL_MapRGB)>("SDL_MapRGB");
    decltype(&SDL_GetCurrentVideoDriver) driver =
        sdl2_function<decltype(&SDL_GetCurrentVideoDriver)>("SDL_GetCurrentVideoDriver");
    decltype(&SDL_GetDisplayUsableBounds) usable_bounds =
        sdl2_function<decltype(&SDL_GetDisplayUsableBounds)>("SDL_GetDisplayUsableBounds");
    decltype(&SDL_GetWindowPosition) get_position =
        sdl2_function<decltype(&SDL_GetWindowPosition)>("SDL_GetWindowPosition");
    decltype(&SDL_SetWindowPosition) set_position =
        sdl2_function<decltype(&SDL_SetWindowPosition)>("SDL_SetWindowPosition");
    decltype(&SDL_GetWindowDisplayMode) display_mode =
        sdl2_function<decltype(&SDL_GetWindowDisplayMode)>("SDL_GetWindowDisplayMode");
};

const Functions& sdl2() {
    static const Functions f;
    return f;
}

}  // namespace

Sdl2Window::Sdl2Window() {
    const Functions& f = sdl2();
    const char* name = f.driver ? f.driver() : nullptr;
    // Covers the three pointers that surface(), map_rgb() and update() call without a test of
    // their own. The static functions work without an object, so they test theirs at each call.
    ok = f.get_surface && f.update_rects && f.map_rgb && name && std::strcmp(name, "x11") == 0 &&
         dlsym(RTLD_DEFAULT, "SDL12COMPAT_GetWindow");
}

bool Sdl2Window::surface(int w, int h, WindowPixels* out) const {
    if (!ok) return false;
    SDL_Window* win = layer_window();
    SDL_Surface* s = win ? sdl2().get_surface(win) : nullptr;
    // A run-length encoded surface must be locked before its pixels are touched, so it is turned
    // down. A size that differs, such as 800 by 600 when 640 by 480 was asked for, also gives
    // false, with *out left as it was.
    if (!s || !s->pixels || !s->format || s->w != w || s->h != h || (s->flags & SDL_RLEACCEL) ||
        s->format->BytesPerPixel != 4)
        return false;
    out->pixels = s->pixels;
    out->w = s->w;
    out->h = s->h;
    out->pitch = s->pitch;
    out->format = s->format->format;
    out->id = s;
    // Borrowed from SDL 2's surface, not owned. A resize of the window makes that surface invalid,
    // so surface() has to succeed again before map_rgb() is used.
    last_format = s->format;
    return true;
}

std::uint32_t Sdl2Window::map_rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
    if (!ok || !last_format) return 0;
    return sdl2().map_rgb(static_cast<const SDL_PixelFormat*>(last_format), r, g, b);
}

void Sdl2Window::update(int x, int y, int w, int h) const {
    // The window is asked for anew at each call, so no pointer to it is kept here between frames.
    SDL_Window* win = ok ? layer_window() : nullptr;
    if (!win) return;
    const SDL_Rect part{x, y, w, h};
    sdl2().update_rects(win, &part, 1);
}

bool Sdl2Window::usable_desktop(int* w, int* h) {
    SDL_Rect r{};
    if (!sdl2().usable_bounds || sdl2().usable_bounds(0, &r) != 0 || r.w <= 0 || r.h <= 0)
        return false;
    *w = r.w;
    *h = r.h;
    return true;
}

bool Sdl2Window::window_position(int* x, int* y) {
    SDL_Window* win = layer_window();
    if (!win || !sdl2().get_position) return false;
    sdl2().get_position(win, x, y);
    return true;
}

bool Sdl2Window::set_window_position(int x, int y) {
    SDL_Window* win = layer_window();
    if (!win || !sdl2().set_position) return false;
    sdl2().set_position(win, x, y);
    return true;
}

int Sdl2Window::refresh_rate() {
    SDL_Window* win = layer_window();
    SDL_DisplayMode mode{};
    if (!win || !sdl2().display_mode || sdl2().display_mode(win, &mode) != 0) return 0;
    // SDL 2 reports 0 for a rate it does not know, which matches the value returned on failure.
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}
