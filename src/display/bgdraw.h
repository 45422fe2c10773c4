// The background renderer: builds a level's map image from its cells, keeps
// the window-sized view around the hero and draws it as the first layer of a
// frame. It publishes the play-area geometry in the hero record.
#ifndef QUENDRIK_BGDRAW_H
#define QUENDRIK_BGDRAW_H

#include <SDL.h>

#include <memory>

class Screen;
class BGEntity;
struct drux_info;

class BGDraw {
  public:
    // The largest map image, in pixels each way, that 16-bit rectangles reach.
    static const int MAX_MAP_PIXELS = 32767;
    // The widest image SDL makes: a map picture 16384 pixels wide or more is
    // refused ("Width or height is too large").
    static const int MAX_MAP_WIDTH_PIXELS = 16383;

    BGDraw();
    // Copies share the map image (also the ones later levels build), the
    // display and the hero record; the map is released once, by whichever
    // holder goes last or by delete_map.
    BGDraw(const BGDraw&) = default;
    BGDraw& operator=(const BGDraw&) = default;
    ~BGDraw();

    // The display to draw on (not owned; it must outlive the renderer's use).
    void set_display(Screen& s);
    void set_drux_info(drux_info* p);

    // Window size in pixels, map size in cells, tile size in pixels and the
    // hero's start cell.
    void set_size(int wwidth, int wheight, int mwidth, int mheight, int tsize, int charx,
                  int chary);
    // Builds the map image from `width` by `height` cells (row by row) at
    // `depth` bits per pixel. A map wider or taller than MAX_MAP_PIXELS, or
    // one whose image cannot be made, ends the program with status 1.
    void set_background(BGEntity* bge, int width, int height, int depth);
    // Recomputes the view for the hero's map position and draws it.
    void initialize();
    void set_char_position(int x, int y);
    void delete_map();

    SDL_Surface* get_map() const;
    int get_tilesize() const;
    int get_tile_start_x() const;
    int get_tile_stop_x() const;
    int get_tile_start_y() const;
    int get_tile_stop_y() const;
    int get_map_offset_x() const;
    int get_map_offset_y() const;

  private:
    struct MapImage;

    BGEntity* bgentity;
    Screen* screen;
    std::shared_ptr<MapImage> map;
    drux_info* pinfo;
    int tilesize;
    int tile_start_x, tile_stop_x;
    int tile_start_y, tile_stop_y;
    int map_offset_x, map_offset_y;
};

#endif
