// Owned 16-bit (5-6-5) software surfaces for the drawing tests, and their pixels.
#pragma once

#include <SDL.h>

#include <cstring>
#include <memory>

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A w by h surface, every pixel fill.
inline SurfacePtr new_surface16(int w, int h, Uint16 fill = 0) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
    if (s) SDL_FillRect(s, nullptr, fill);
    return SurfacePtr(s);
}

inline Uint16 get16(SDL_Surface* s, int x, int y) {
    Uint16 v;
    memcpy(&v, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 2, 2);
    return v;
}

inline void set16(SDL_Surface* s, int x, int y, Uint16 v) {
    memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 2, &v, 2);
}
