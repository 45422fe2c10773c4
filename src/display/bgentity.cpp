/*
 * Keeps the state of one map cell: an owned tile_info record, a borrowed Tiledata pointer and
 * plain values beside them. Walkability and damage are held twice, and the getters answer from the
 * cell's own copies. Name and box size are taken from the kind when set, not looked up later.
 */
#include "bgentity.h"

#include "frame.h"
#include "misc.h"
#include "tiledata.h"

BGEntity::BGEntity()
    : info(new tile_info()),
      index(0),
      walkable(0),
      damage(0),
      box(),
      onscreen(0),
      tiledata(nullptr) {}

// Defined here because unique_ptr needs the complete tile_info to delete it, and the header only
// declares that type.
BGEntity::~BGEntity() = default;
BGEntity::BGEntity(BGEntity&&) noexcept = default;
BGEntity& BGEntity::operator=(BGEntity&&) noexcept = default;

void BGEntity::set_tileinfo(std::unique_ptr<tile_info> newinfo) { info = std::move(newinfo); }

tile_info* BGEntity::get_tileinfo() const { return info.get(); }

// The cell's copies are set even when the record is null, as it is after a move.
void BGEntity::set_tile_props(int first_prop, int second_prop) {
    if (info) {
        info->first_prop = first_prop;
        info->second_prop = second_prop;
    }
    walkable = first_prop;
    damage = second_prop;
}

void BGEntity::set_tiledata(Tiledata* t) {
    tiledata = t;
    name = t ? t->get_name() : std::string();
}

Tiledata* BGEntity::get_tiledata() const { return tiledata; }
void BGEntity::set_index(int i) { index = i; }
int BGEntity::get_index() const { return index; }

// Without a kind the box is 0 by 0; a later set_tiledata does not resize it.
void BGEntity::set_location(int x, int y) {
    int w = tiledata ? tiledata->get_width() : 0;
    int h = tiledata ? tiledata->get_height() : 0;
    box = makerect(x, y, w, h);
}

SDL_Rect BGEntity::get_box() const { return box; }
int BGEntity::is_walkable() const { return walkable; }
int BGEntity::get_damage() const { return damage; }
int BGEntity::get_tilesize() const { return tiledata ? tiledata->get_width() : 0; }
std::string BGEntity::get_name() const { return name; }
void BGEntity::set_name(const std::string& str) { name = str; }
void BGEntity::set_onscreen(int i) { onscreen = i; }
int BGEntity::is_onscreen() const { return onscreen; }
