// The level model shared by the level compiler, its checks, the overview
// pictures and the tests: one level as the game's level file holds it.
#ifndef QUENDRIK_LEVEL_MODEL_H
#define QUENDRIK_LEVEL_MODEL_H

#include <stdexcept>
#include <string>
#include <vector>

namespace levelc {

constexpr int kTileSize = 32;

// Tile indexes with a fixed meaning (content/TILES.md).
enum Kind {
    kFirstMonster = 177,
    kLastMonster = 192,
    kLastRangedMonster = 180,  // 177 to 180 carry the ranged images
    kKey = 193,
    kTeleporter = 194,
    kExit = 195,
    kScroll = 196,
    kFirstDoor = 197,
    kLastDoor = 200,
    kFirstPowerUp = 201,
    kLastPowerUp = 207,
    kFirstTreasure = 208,
    kLastTreasure = 215,
    kGenerator = 216,
    kFirstTrap = 217,
    kLastTrap = 220,
    kRune = 221,  // a staff rune: the hero's strike damage grows by its value
    kHero = 255,
};

inline bool is_monster(int i) { return i >= kFirstMonster && i <= kLastMonster; }
inline bool is_door(int i) { return i >= kFirstDoor && i <= kLastDoor; }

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
    std::string title;        // sources only; not in the game's file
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
