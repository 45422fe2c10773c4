// The base of everything that stands on the map above the background: the
// hero sprite, the monsters and the items.
#ifndef QUENDRIK_FGENTITY_H
#define QUENDRIK_FGENTITY_H

#include <SDL.h>

#include <cstdint>
#include <string>

#include "frame.h"
#include "misc.h"
#include "tiledata.h"

class FGEntityList;
struct tile_info;

// Every field is public: the entity list, the queries, the spawner and the turn
// read them directly. The list drives each entity through the virtual
// operations below; the base versions are the neutral answers.
class FGEntity {
  public:
    FGEntity();
    // Releases the name and the entity's own Tiledata copy, never the images or
    // the descriptor it shares with the catalogue.
    virtual ~FGEntity();

    // Virtual operations, in this order.
    // box = (x, y, w, h) and current_box = (32 x, 32 y, w, h), w and h the size
    // of image 0 of the kind (32 by 32 when the kind has no image).
    virtual void set_location(int x, int y);
    virtual int activate();
    virtual void update(int move_x, int move_y);
    virtual void set_teleport();
    virtual void set_exit();
    virtual int find_dir(int& move_x, int& move_y);
    virtual void update_frame();
    virtual int get_intelligence();
    virtual void update_hitpoints(int force);
    virtual int check_status();
    virtual int attack_status();
    virtual int spawn(int respawn);
    virtual void get_spawn_info(int& mindex);

    // tiledata becomes a copy of t (sharing its images), name its name.
    void set_tiledata(Tiledata& t);
    void set_drux_info(drux_info* p);
    void set_fgentity_list(FGEntityList* new_list);
    void set_index(int i);
    int get_index();
    void set_walkable(int i);
    int is_onscreen();
    SDL_Rect get_box();
    void set_name(std::string str);

    // The entity's map square: (box.x, box.y) for a monster, the cell times the
    // tile size for anything else; tile size by tile size pixels.
    SDL_Rect map_square() const;

    // Image slot i of the kind, or nullptr when the kind has no such image.
    SDL_Surface* image(int i);

    tile_info* info = nullptr;  // read by nothing; kept for the record
    drux_info* pinfo = nullptr;
    int damage = 0;
    std::string name;
    int index = 0;
    int onscreen = 0;
    int character = 0;
    int direction = 0;
    int current_frame = 0;
    int rate_div = 0;
    int rate_count = 0;
    int stationary = 0;
    int animate = 0;
    int walkable = 0;
    int spacesaver = 0;
    int teleport = 0;
    int exit = 0;
    int num_frames_action = 0;
    int generator_flag = 0;
    FGEntityList* fge_list = nullptr;
    // Who the entity is in the frames' draw lists, given by the list it joins.
    std::uint32_t draw_id = 0;
    // Turns left of the flash of a strike (shown, never read by a rule).
    int flash_turns = 0;
    SDL_Rect box;
    SDL_Rect current_box;
    SDL_Rect portion_box;
    Tiledata tiledata;
};

// Window clipping shared by monsters and items: given the map position
// (ax, ay) of a tile-sized square, fills dest (window pixels) and src (pixels
// of the image) with the visible part. Widths that fall below zero become 0.
void clip_to_window(const drux_info* p, int ax, int ay, SDL_Rect& dest, SDL_Rect& src);

// True when some part of the tile-sized square at map position (ax, ay) lies
// inside the window (strict comparisons on each edge).
bool square_visible(const drux_info* p, int ax, int ay);

// True when the tile-sized square at map position (ax, ay) overlaps the
// window grown by one square on every side: it may show in a view that lies
// between this one and the last.
bool square_near_view(const drux_info* p, int ax, int ay);

#endif
