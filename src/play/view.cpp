/*
 * Works out, one axis at a time, which stretch of the map the window shows and where the hero
 * stands in it. set_play_area() fills in the sizes first; after that, each change of the hero's
 * map position, place_hero() included, needs an update_view() to renew the values derived from it.
 */
#include "view.h"

#include "misc.h"

ViewSpan view_axis(int hero_a, int center, int win_size, int map_size, int tilesize) {
    ViewSpan s;
    int hero_center = hero_a + tilesize / 2;
    bool far_zone = false;
    if (hero_center - center <= 0) {
        s.start = 0;
        s.stop = s.start + win_size;
        s.hero_in_win = hero_a;
    } else if (hero_center + center < map_size) {
        // Window 640, map 1600, tile 32, hero at 800: his centre is 816, so the span is 496 to
        // 1136 and he stands at 304. The cells run from 15 up to 36, with offset -16.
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
    // In the far zone the span stops at the map's edge, a whole number of tiles, so there is no
    // part cell to add.
    if (!far_zone && s.stop % tilesize > 0) s.tile_stop += 1;
    s.offset = -(s.start % tilesize);
    return s;
}

void set_play_area(drux_info* p, int wwidth, int wheight, int mwidth, int mheight, int tsize,
                   int charx, int chary) {
    if (!p) return;
    p->tilesize = tsize;
    p->win_width = wwidth;
    p->win_height = wheight;
    p->center_x = p->win_width / 2;
    p->center_y = p->win_height / 2;
    p->map_width_in_tiles = mwidth;
    p->map_height_in_tiles = mheight;
    p->map_width = mwidth * tsize;
    p->map_height = mheight * tsize;
    p->drux_ax = tsize * charx;
    p->drux_ay = tsize * chary;
    p->drux_center_ax = p->drux_ax + tsize / 2;
    p->drux_center_ay = p->drux_ay + tsize / 2;
    if (tsize > 0) {
        // Rounded up to count a partly shown tile: 650 / 32 gives 21.
        p->win_width_in_tiles = wwidth / tsize + (wwidth % tsize != 0 ? 1 : 0);
        p->win_height_in_tiles = wheight / tsize + (wheight % tsize != 0 ? 1 : 0);
    }
}

void place_hero(drux_info* p, int x, int y) {
    if (!p) return;
    p->drux_ax = x * p->tilesize;
    p->drux_ay = y * p->tilesize;
}

void update_view(drux_info* p) {
    if (!p || p->tilesize <= 0) return;
    const int ts = p->tilesize;

    p->drux_center_ax = p->drux_ax + ts / 2;
    const ViewSpan h = view_axis(p->drux_ax, p->center_x, p->win_width, p->map_width, ts);
    p->drux_x = h.hero_in_win;
    p->tile_start_x = h.tile_start;
    p->tile_stop_x = h.tile_stop;
    p->tile_ax_in_win = h.offset;

    p->drux_center_ay = p->drux_ay + ts / 2;
    const ViewSpan v = view_axis(p->drux_ay, p->center_y, p->win_height, p->map_height, ts);
    p->drux_y = v.hero_in_win;
    p->tile_start_y = v.tile_start;
    p->tile_stop_y = v.tile_stop;
    p->tile_ay_in_win = v.offset;

    // The offset is 0 or negative here, so subtracting it restores the span's start: 15 * 32 + 16
    // = 496.
    p->win_ax = p->tile_start_x * ts - p->tile_ax_in_win;
    p->win_ay = p->tile_start_y * ts - p->tile_ay_in_win;
}
