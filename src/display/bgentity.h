// One background cell of a level: its tile kind, walkability and damage.
#ifndef QUENDRIK_BGENTITY_H
#define QUENDRIK_BGENTITY_H

#include <SDL.h>

#include <memory>
#include <string>

struct tile_info;
class Tiledata;

class BGEntity {
  public:
    BGEntity();
    ~BGEntity();
    BGEntity(BGEntity&&) noexcept;
    BGEntity& operator=(BGEntity&&) noexcept;
    BGEntity(const BGEntity&) = delete;
    BGEntity& operator=(const BGEntity&) = delete;

    // The cell takes ownership of `newinfo` in place of its current record.
    void set_tileinfo(std::unique_ptr<tile_info> newinfo);
    tile_info* get_tileinfo() const;
    // Walkable flag and damage, both into the cell and into its descriptor.
    void set_tile_props(int first_prop, int second_prop);
    // The cell's kind in the catalogue (not owned); the cell takes its name.
    void set_tiledata(Tiledata* t);
    Tiledata* get_tiledata() const;
    void set_index(int i);
    int get_index() const;
    // Box at (x, y) sized by image 0 of the kind; call after set_tiledata.
    void set_location(int x, int y);
    SDL_Rect get_box() const;
    int is_walkable() const;
    int get_damage() const;
    // Width of image 0 of the cell's kind (0 without one).
    int get_tilesize() const;
    std::string get_name() const;
    void set_name(const std::string& str);
    void set_onscreen(int i);
    int is_onscreen() const;

  private:
    std::unique_ptr<tile_info> info;
    std::string name;
    int index;
    int walkable;
    int damage;
    SDL_Rect box;
    int onscreen;
    Tiledata* tiledata;
};

#endif
