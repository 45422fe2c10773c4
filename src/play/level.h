// The level loader: reads "maps/level<n>.ppm" line by line, builds the grid of
// background cells, sets up the hero sprite and adds every monster and item to
// the entity list. A level file that the game cannot play (cannot be opened,
// a header line missing, a map size of zero or less, a cell, entity or
// teleporter target outside the map, a music name over 99 characters, a grid
// cell no line gave, a generator of no monster kind, a cell of no tile kind)
// ends the game through fatal_exit with one line naming the file and line,
// and status 1.
#ifndef QUENDRIK_LEVEL_H
#define QUENDRIK_LEVEL_H

#include <memory>
#include <string>
#include <vector>

#include "bgentity.h"
#include "misc.h"

class FGEntityList;
class Player;
class Tiles;

class Level {
  public:
    Level();
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Loads level level_number from get_level_filename(level_number).
    void load(int level_number, drux_info* record, Tiles& tiles, FGEntityList& list,
              Player& player);
    // The same from a named file.
    void load_file(const std::string& filename, drux_info* record, Tiles& tiles, FGEntityList& list,
                   Player& player);
    // Ends the loaded level: the list is emptied (its entities destroyed), the
    // grid freed and the next file read from its map size line on. The hero
    // sprite, the hero record and the values below stay.
    void teardown();

    // What a load produces.
    int map_width = 0;   // tiles
    int map_height = 0;  // tiles
    int char_x = 0;      // hero's start column
    int char_y = 0;      // hero's start row
    std::string bgm_file;
    std::string title;       // from a "#title" comment line; "" without one
    int treasure_total = 0;  // the score the level's treasure gives
    int scrolls_total = 0;
    std::unique_ptr<BGEntity[]> bge;  // map_width * map_height cells, row by row

    // Working state between lines.
    int input_state = 0;
    int tile_x = 0, tile_y = 0, tile_index = 0;
    int wflag = 0, hitpoints = 0, damage = 0;

    // Largest map edge in tiles: map pixels must fit 16-bit rectangles.
    static constexpr int kMaxMapTiles = 1023;
    static constexpr int kMaxMusicName = 99;
    static constexpr size_t kMaxTitle = 60;  // a longer title is cut there

  private:
    void handle_line(const std::string& line, int line_number);
    void size_line(const std::string& line, int line_number);
    void start_line(const std::string& line, int line_number);
    void music_line(const std::string& line, int line_number);
    void cell_line(const std::string& line, int line_number);
    void entity_line(const std::string& line, int line_number);
    void check_complete();
    [[noreturn]] void fail(int line_number, const std::string& what);
    bool inside(int x, int y) const;

    std::string filename;
    drux_info* record = nullptr;
    Tiles* tiles = nullptr;
    FGEntityList* list = nullptr;
    Player* player = nullptr;
    std::vector<char> cell_given;
};

#endif
