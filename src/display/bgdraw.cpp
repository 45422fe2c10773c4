#include "bgdraw.h"

#include <cstdio>
#include <cstdlib>

#include "bgentity.h"
#include "fatal.h"
#include "frame.h"
#include "screen.h"
#include "tiledata.h"

// The level's map image, shared by every copy of the renderer so that a copy
// always sees the map the game's renderer last built.
struct BGDraw::MapImage {
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, SurfaceFree> surface;
};

BGDraw::BGDraw() : map(std::make_shared<MapImage>()) {}

BGDraw::~BGDraw() = default;

void BGDraw::set_display(Screen& s) { screen = &s; }

void BGDraw::set_tilesize(int tsize) { tilesize = tsize; }

void BGDraw::set_background(BGEntity* bge, int width, int height, int depth) {
    bgentity = bge;
    map->surface.reset();

    // Rectangles hold 16-bit coordinates: a bigger map would wrap around.
    long long wpix = static_cast<long long>(width) * tilesize;
    long long hpix = static_cast<long long>(height) * tilesize;
    if (wpix > MAX_MAP_WIDTH_PIXELS || hpix > MAX_MAP_PIXELS) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "Map of %d by %d cells is too large: %lld by %lld pixels, at most %d by %d",
                      width, height, wpix, hpix, MAX_MAP_WIDTH_PIXELS, MAX_MAP_PIXELS);
        fatal_exit(line, 1);
    }

    map->surface.reset(
        SDL_CreateRGBSurface(0, static_cast<int>(wpix), static_cast<int>(hpix), depth, 0, 0, 0, 0));
    if (!map->surface) {
        fatal_exit(std::string("Unable to set background map surface: ") + SDL_GetError(), 1, 2000);
    }

    SDL_Surface* dest = map->surface.get();
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            BGEntity& cell = bge[y * width + x];
            Tiledata* kind = cell.get_tiledata();
            SDL_Surface* image = kind ? kind->get_image(0) : nullptr;
            SDL_Rect src = makerect(0, 0, tilesize, tilesize);
            SDL_Rect to = makerect(x * tilesize, y * tilesize, tilesize, tilesize);
            if (!image) {
                SDL_SetError("cell %d,%d has no tile image", x, y);
                printf("darn, BGDraw::set_background %s\n", SDL_GetError());
                continue;
            }
            if (SDL_BlitSurface(image, &src, dest, &to) < 0)
                printf("darn, BGDraw::set_background %s\n", SDL_GetError());
        }
    }
}

void BGDraw::draw_view(int origin_x, int origin_y) {
    if (!screen) return;
    const int w = screen->get_width(), h = screen->get_height();
    // Black where the map does not reach; a map that covers the whole
    // window needs none (the picture is the same, a fill cheaper).
    SDL_Surface* m = map->surface.get();
    const bool covered =
        m && origin_x >= 0 && origin_y >= 0 && origin_x + w <= m->w && origin_y + h <= m->h;
    if (!covered) screen->blank(makerect(0, 0, w, h));
    // Without a map image the display reports the missing source.
    screen->blit_map(map->surface.get(), makerect(origin_x, origin_y, w, h));
}

void BGDraw::delete_map() { map->surface.reset(); }

SDL_Surface* BGDraw::get_map() const { return map->surface.get(); }
int BGDraw::get_tilesize() const { return tilesize; }
