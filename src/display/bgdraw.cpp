#include "bgdraw.h"

#include <cstdio>
#include <cstdlib>

#include "bgentity.h"
#include "fatal.h"
#include "frame.h"
#include "misc.h"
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

BGDraw::BGDraw()
    : bgentity(nullptr),
      screen(nullptr),
      map(std::make_shared<MapImage>()),
      pinfo(nullptr),
      tilesize(0),
      tile_start_x(0),
      tile_stop_x(0),
      tile_start_y(0),
      tile_stop_y(0),
      map_offset_x(0),
      map_offset_y(0) {}

BGDraw::~BGDraw() = default;

void BGDraw::set_display(Screen& s) { screen = &s; }
void BGDraw::set_drux_info(drux_info* p) { pinfo = p; }

void BGDraw::set_size(int wwidth, int wheight, int mwidth, int mheight, int tsize, int charx,
                      int chary) {
    tilesize = tsize;
    if (!pinfo) return;
    pinfo->tilesize = tsize;
    pinfo->win_width = wwidth;
    pinfo->win_height = wheight;
    pinfo->center_x = pinfo->win_width / 2;
    pinfo->center_y = pinfo->win_height / 2;
    pinfo->map_width_in_tiles = mwidth;
    pinfo->map_height_in_tiles = mheight;
    pinfo->map_width = mwidth * tsize;
    pinfo->map_height = mheight * tsize;
    pinfo->drux_ax = tsize * charx;
    pinfo->drux_ay = tsize * chary;
    pinfo->drux_center_ax = pinfo->drux_ax + tsize / 2;
    pinfo->drux_center_ay = pinfo->drux_ay + tsize / 2;
    if (tsize > 0) {
        pinfo->win_width_in_tiles = wwidth / tsize + (wwidth % tsize != 0 ? 1 : 0);
        pinfo->win_height_in_tiles = wheight / tsize + (wheight % tsize != 0 ? 1 : 0);
    }
}

void BGDraw::set_background(BGEntity* bge, int width, int height, int depth) {
    bgentity = bge;
    map->surface.reset();

    // Rectangles hold 16-bit coordinates: a bigger map would wrap around.
    long long wpix = static_cast<long long>(width) * tilesize;
    long long hpix = static_cast<long long>(height) * tilesize;
    if (wpix > MAX_MAP_WIDTH_PIXELS || hpix > MAX_MAP_PIXELS) {
        fprintf(stderr,
                "Map of %d by %d cells is too large: %lld by %lld pixels, at most %d by %d\n",
                width, height, wpix, hpix, MAX_MAP_WIDTH_PIXELS, MAX_MAP_PIXELS);
        SDL_Quit();
        fatal_exit(1);
    }

    map->surface.reset(
        SDL_CreateRGBSurface(0, static_cast<int>(wpix), static_cast<int>(hpix), depth, 0, 0, 0, 0));
    if (!map->surface) {
        fprintf(stderr, "Unable to set background map surface: %s\n", SDL_GetError());
        SDL_Delay(2000);
        SDL_Quit();
        fatal_exit(1);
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

namespace {

// One axis of the view: the span [start, stop) of the map that the window
// shows and the hero's window position along the axis.
struct Span {
    int start, stop, hero_in_win, tile_start, tile_stop, offset;
};

Span view_axis(int hero_a, int center, int win_size, int map_size, int tilesize) {
    Span s;
    int hero_center = hero_a + tilesize / 2;
    bool far_zone = false;
    if (hero_center - center <= 0) {
        s.start = 0;
        s.stop = s.start + win_size;
        s.hero_in_win = hero_a;
    } else if (hero_center + center < map_size) {
        s.start = hero_center - center;
        s.stop = s.start + win_size;
        s.hero_in_win = center - tilesize / 2;
    } else {
        s.start = map_size - win_size;
        s.stop = map_size;
        s.hero_in_win = hero_a - s.start;
        far_zone = true;
    }
    s.tile_start = s.start / tilesize;
    s.tile_stop = s.stop / tilesize;
    if (!far_zone && s.stop % tilesize > 0) s.tile_stop += 1;
    s.offset = -(s.start % tilesize);
    return s;
}

}  // namespace

void BGDraw::initialize() {
    if (!pinfo || tilesize <= 0) return;
    drux_info* p = pinfo;

    p->drux_center_ax = p->drux_ax + tilesize / 2;
    Span h = view_axis(p->drux_ax, p->center_x, p->win_width, p->map_width, tilesize);
    p->drux_x = h.hero_in_win;
    tile_start_x = h.tile_start;
    tile_stop_x = h.tile_stop;
    map_offset_x = h.offset;

    p->drux_center_ay = p->drux_ay + tilesize / 2;
    Span v = view_axis(p->drux_ay, p->center_y, p->win_height, p->map_height, tilesize);
    p->drux_y = v.hero_in_win;
    tile_start_y = v.tile_start;
    tile_stop_y = v.tile_stop;
    map_offset_y = v.offset;

    p->tile_start_x = tile_start_x;
    p->tile_stop_x = tile_stop_x;
    p->tile_start_y = tile_start_y;
    p->tile_stop_y = tile_stop_y;
    p->tile_ax_in_win = map_offset_x;
    p->tile_ay_in_win = map_offset_y;

    int ox = tile_start_x * tilesize - map_offset_x;
    int oy = tile_start_y * tilesize - map_offset_y;
    if (screen) {
        screen->blank(makerect(0, 0, screen->get_width(), screen->get_height()));
        // Without a map image the display reports the missing source.
        screen->blit_map(map->surface.get(), makerect(ox, oy, p->win_width, p->win_height));
    }
    p->win_ax = ox;
    p->win_ay = oy;
}

void BGDraw::set_char_position(int x, int y) {
    if (!pinfo) return;
    pinfo->drux_ax = x * tilesize;
    pinfo->drux_ay = y * tilesize;
}

void BGDraw::delete_map() { map->surface.reset(); }

SDL_Surface* BGDraw::get_map() const { return map->surface.get(); }
int BGDraw::get_tilesize() const { return tilesize; }
int BGDraw::get_tile_start_x() const { return tile_start_x; }
int BGDraw::get_tile_stop_x() const { return tile_stop_x; }
int BGDraw::get_tile_start_y() const { return tile_start_y; }
int BGDraw::get_tile_stop_y() const { return tile_stop_y; }
int BGDraw::get_map_offset_x() const { return map_offset_x; }
int BGDraw::get_map_offset_y() const { return map_offset_y; }
