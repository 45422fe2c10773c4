// The renderer set up for a freshly loaded level, the way the game does it:
// a 640 by 480 window of 32-pixel tiles over the level's map, the view placed
// around the hero and drawn.
#pragma once

#include "bgdraw.h"
#include "geometry.h"
#include "level.h"
#include "misc.h"
#include "view.h"

inline void show_level(BGDraw& bgdraw, Level& level, drux_info& rec) {
    set_play_area(&rec, 640, 480, level.map_width, level.map_height, tile_size, level.char_x,
                  level.char_y);
    bgdraw.set_tilesize(tile_size);
    bgdraw.set_background(level.bge.get(), level.map_width, level.map_height, 16);
    update_view(&rec);
    bgdraw.draw_view(rec.win_ax, rec.win_ay);
}
