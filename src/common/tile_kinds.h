// The tile index space, 0 to 255: what each index range is. The game, the
// tests and the content tools all take the numbers from here.
#ifndef QUENDRIK_TILE_KINDS_H
#define QUENDRIK_TILE_KINDS_H

namespace tile_kind {

constexpr int first = 0;
constexpr int last = 255;
constexpr int count = 256;  // slots of the catalogue

constexpr int background_first = 0;  // floors, walls and decoration of the grid
constexpr int background_last = 176;
constexpr int monster_first = 177;  // sixteen monster kinds
constexpr int monster_last = 192;
// Our guardian of the last level: a monster kind like the others, whose blow
// has a sound of its own beside the classic one.
constexpr int guardian = 185;
constexpr int key = 193;
constexpr int teleporter = 194;
constexpr int exit = 195;
constexpr int scroll = 196;
constexpr int door_first = 197;
constexpr int door_last = 200;
constexpr int powerup_first = 201;
constexpr int powerup_last = 207;
constexpr int treasure_first = 208;
constexpr int treasure_last = 215;
constexpr int generator = 216;
constexpr int trap_first = 217;
constexpr int trap_last = 220;
// Our addition: a staff rune, the first of the further kinds; taken, the
// hero's strike damage grows by its value. Levels without runes play as the
// classic game did.
constexpr int rune = 221;
constexpr int other_first = 221;  // further one-image kinds
constexpr int other_last = 254;
constexpr int placeholder = 250;  // the kind the name "data/TEMP" stands for
constexpr int hero = 255;

constexpr bool in_range(int i, int lo, int hi) { return i >= lo && i <= hi; }
constexpr bool is_valid(int i) { return in_range(i, first, last); }
constexpr bool is_background(int i) { return in_range(i, background_first, background_last); }
constexpr bool is_monster(int i) { return in_range(i, monster_first, monster_last); }
constexpr bool is_door(int i) { return in_range(i, door_first, door_last); }
constexpr bool is_powerup(int i) { return in_range(i, powerup_first, powerup_last); }
constexpr bool is_treasure(int i) { return in_range(i, treasure_first, treasure_last); }
constexpr bool is_trap(int i) { return in_range(i, trap_first, trap_last); }
// Monsters and the kinds a level file may place as items (keys to traps).
constexpr bool is_entity(int i) { return in_range(i, monster_first, trap_last); }

}  // namespace tile_kind

#endif
