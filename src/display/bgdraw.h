// The background renderer: builds a level's map image from its cells and
// draws the window-sized part of it that the view shows, as the first layer
// of a frame. Where the view lies is play's rule (play/view.h).
#ifndef QUENDRIK_BGDRAW_H
#define QUENDRIK_BGDRAW_H

#include <SDL.h>

#include <memory>

#include "geometry.h"

class Screen;
class BGEntity;

class BGDraw {
  public:
    // The largest map picture each way, and the widest (common/geometry.h).
    static const int MAX_MAP_PIXELS = max_map_pixels;
    static const int MAX_MAP_WIDTH_PIXELS = max_map_width_pixels;

    BGDraw();
    // Copies share the map image (also the ones later levels build) and the
    // display; the map is released once, by whichever
    // holder goes last or by delete_map.
    BGDraw(const BGDraw&) = default;
    BGDraw& operator=(const BGDraw&) = default;
    ~BGDraw();

    // The display to draw on (not owned; it must outlive the renderer's use).
    void set_display(Screen& s);

    // The size of a cell in pixels.
    void set_tilesize(int tsize);
    // Builds the map image from `width` by `height` cells (row by row) at
    // `depth` bits per pixel. A map wider or taller than MAX_MAP_PIXELS, or
    // one whose image cannot be made, ends the program with status 1.
    void set_background(BGEntity* bge, int width, int height, int depth);
    // Blackens the whole display and draws the map from map position
    // (origin_x, origin_y) at its top-left corner, a window's size of it.
    void draw_view(int origin_x, int origin_y);
    void delete_map();

    SDL_Surface* get_map() const;
    int get_tilesize() const;

  private:
    struct MapImage;

    BGEntity* bgentity = nullptr;
    Screen* screen = nullptr;
    std::shared_ptr<MapImage> map;
    int tilesize = 0;
};

#endif
