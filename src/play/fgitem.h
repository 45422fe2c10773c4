// Every foreground entity that is not a monster or the hero: keys,
// teleporters, exits, scrolls, doors, power-ups, treasure, monster generators,
// traps and the invisible space saver on each teleporter's cell. The tile index
// chooses the behaviour. An item's box holds its cell, not pixels.
#ifndef QUENDRIK_FGITEM_H
#define QUENDRIK_FGITEM_H

#include "fgentity.h"

// Tile indexes of the item kinds.
enum ItemKind {
    ITEM_KEY = 193,
    ITEM_TELEPORTER = 194,
    ITEM_EXIT = 195,
    ITEM_SCROLL = 196,
    ITEM_DOOR_FIRST = 197,
    ITEM_DOOR_LAST = 200,
    ITEM_POWERUP_FIRST = 201,
    ITEM_POWERUP_LAST = 207,
    ITEM_TREASURE_FIRST = 208,
    ITEM_TREASURE_LAST = 215,
    ITEM_GENERATOR = 216,
    ITEM_TRAP_FIRST = 217,
    ITEM_TRAP_LAST = 220,
    // Our addition: a staff rune; taken, the hero's strike damage grows by
    // its value. A campaign without runes plays as the classic game.
    ITEM_RUNE = 221,
};

class FGItem : public FGEntity {
  public:
    FGItem();
    ~FGItem() override;

    void set_numframes(int first_prop);
    // Teleporter: target column and row.
    void set_teleporterinfo(int first_prop, int second_prop);
    // Exit: the level it leads to; 0 ends the game.
    void set_nextlevel(int first_prop);
    // Door: 1 if opening it takes a key.
    void set_needkey(int first_prop);
    void set_pointchange(int first_prop);
    void set_scorechange(int first_prop);
    // Trap: the hit points it takes.
    void set_damage(int first_prop);
    // Generator: the monster kind it makes and its own hit points.
    void set_generatorinfo(int first_prop, int second_prop);
    void set_spacesaver();

    // 1 when the item is used up by this touch, else 0.
    int activate() override;
    void update(int move_x, int move_y) override;
    int spawn(int respawn) override;
    void get_spawn_info(int& mindex) override;
    void update_hitpoints(int force) override;
    int check_status() override;

    int x = -1;
    int y = -1;
    int next_level = 0;
    int num_frames = 1;
    int direction = 0;  // the teleporter's and the exit's animation way, +1 or -1
    int need_key = 0;
    int point_change = 0;
    int score_change = 0;
    int hitpoints = 0;
    int monster_index = 0;
    int damage = 0;  // a trap's damage; the base damage stays 0 for items
    int spawn_rate = 20;
    int spawn_count = 1;
    int dead = 0;

  private:
    void animation_step();
    void open_door();
};

#endif
