// The fixed sizes of the game: the window it draws and the cells of a map.
#ifndef QUENDRIK_GEOMETRY_H
#define QUENDRIK_GEOMETRY_H

constexpr int tile_size = 32;  // a cell is 32 by 32 pixels
constexpr int window_width = 640;
constexpr int window_height = 480;
constexpr int window_depth = 16;  // bits per pixel, 5-6-5

// The largest map picture, in pixels each way, that 16-bit rectangles reach.
constexpr int max_map_pixels = 32767;
// The widest picture SDL makes: a map picture 16384 pixels wide or more is
// refused ("Width or height is too large").
constexpr int max_map_width_pixels = 16383;
// The whole-number scales a window may show the picture at.
constexpr int min_scale = 1;
constexpr int max_scale = 8;

#endif
