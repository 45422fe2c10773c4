// The renderer set up for a freshly loaded level, the way the game does it:
// a 640 by 480 window of 32-pixel tiles over the level's map.
#pragma once

#include "bgdraw.h"
#include "geometry.h"
#include "level.h"

inline void show_level(BGDraw& bgdraw, Level& level) {
    bgdraw.set_size(640, 480, level.map_width, level.map_height, tile_size, level.char_x,
                    level.char_y);
    bgdraw.set_background(level.bge.get(), level.map_width, level.map_height, 16);
    bgdraw.initialize();
}
