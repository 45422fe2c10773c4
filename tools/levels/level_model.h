// The level model shared by the level compiler, its checks, the overview
// pictures and the tests: one level as the game's level file holds it.
#ifndef QUENDRIK_LEVEL_MODEL_H
#define QUENDRIK_LEVEL_MODEL_H

#include <stdexcept>
#include <string>
#include <vector>

#include "geometry.h"
#include "tile_kinds.h"

namespace levelc {

constexpr int kTileSize = tile_size;

// Tile indexes with a fixed meaning (content/TILES.md), from the game's own table.
enum Kind {
    kFirstMonster = tile_kind::monster_first,
    kLastMonster = tile_kind::monster_last,
    kLastRangedMonster = tile_kind::monster_first + 3,  // the first four carry the ranged images
    kKey = tile_kind::key,
    kTeleporter = tile_kind::teleporter,
    kExit = tile_kind::exit,
    kScroll = tile_kind::scroll,
    kFirstDoor = tile_kind::door_first,
    kLastDoor = tile_kind::door_last,
    kFirstPowerUp = tile_kind::powerup_first,
    kLastPowerUp = tile_kind::powerup_last,
    kFirstTreasure = tile_kind::treasure_first,
    kLastTreasure = tile_kind::treasure_last,
    kGenerator = tile_kind::generator,
    kFirstTrap = tile_kind::trap_first,
    kLastTrap = tile_kind::trap_last,
    kRune = tile_kind::rune,  // a staff rune: the hero's strike damage grows by its value
    kHero = tile_kind::hero,
};

inline bool is_monster(int i) { return tile_kind::is_monster(i); }
inline bool is_door(int i) { return tile_kind::is_door(i); }

// A stop with a message of the form "file:line: what went wrong".
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::string where(const std::string& file, int line);

struct Cell {
    int index = -1;  // -1: no kind given yet
    int walk = 0;
    int line = 0;  // where the cell was given
};

// One foreground line: tile index and its three values (their meaning depends
// on the index: ranged/hp/damage, target column/row, next level, ...).
struct Entity {
    int x = 0, y = 0;
    int index = 0;
    int v1 = 0, v2 = 0, v3 = 0;
    int line = 0;  // where the entity was given
};

struct Level {
    std::string file;  // the file the level was read from, for messages
    int number = 0;    // 1 for maps/level1.ppm
    int width = 0, height = 0;
    int start_x = -1, start_y = -1;
    int start_line = 0;
    std::string music;
    std::string title;        // "#title" comment line of the game's file
    std::vector<Cell> cells;  // width * height, row by row
    std::vector<Entity> entities;

    Cell& at(int x, int y) { return cells[static_cast<size_t>(y) * width + x]; }
    const Cell& at(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// The game's level file ("maps/levelN.ppm"): writing and strict reading.
std::string write_level_file(const Level& level);
// Reads a level file as the game reads it, but stops on anything the game
// would silently get wrong (missing header, cell not given, entity outside).
Level read_level_file(const std::string& path, int number);

}  // namespace levelc

#endif
