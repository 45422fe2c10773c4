// The tile catalogue: 256 tile kinds read from the "tilefile" with all their
// images.
#ifndef QUENDRIK_TILES_H
#define QUENDRIK_TILES_H

#include <SDL.h>

#include <array>
#include <string>

#include "tiledata.h"

// What one line of the catalogue file is.
enum TileLineKind {
    TILELINE_COMMENT,    // first character "#"
    TILELINE_BLANK,      // first character a blank: skipped whole
    TILELINE_EMPTY,      // nothing on the line
    TILELINE_RECORD,     // index, name and up to three numbers
    TILELINE_BAD,        // no index and name to be read, or an index outside 0 to 255
    TILELINE_TOO_LARGE,  // a flag, hit points or damage that an int cannot hold
};

// One record of the catalogue file. Missing numbers read as -9999.
struct tilefile_record {
    int index = -9999;
    std::string name;
    int flag = -9999;
    int hitpoints = -9999;
    int damage = -9999;
};

// Classifies one line (its trailing CR already removed or not) and, for a
// record, fills `rec`.
TileLineKind classify_tilefile_line(const std::string& line, tilefile_record* rec);

class Tiles {
  public:
    static const int NUM_TILES = 256;

    Tiles();
    // There is one catalogue; others refer to it and never copy it.
    Tiles(const Tiles&) = delete;
    Tiles& operator=(const Tiles&) = delete;

    // Reads the catalogue file and loads every image of every record. A file
    // that cannot be opened leaves the kinds as they are. A malformed record
    // line, or an image that cannot be loaded, ends the game through
    // fatal_exit with one line and status 1.
    void load_tileimages(const std::string& filename);
    const std::string& get_tilefile_name() const;

    // The kind in slot `index`; nullptr outside 0 to 255.
    Tiledata* get_tiledata(int index);
    // Image `frame_index` of kind `tile_index` (nullptr when there is none).
    SDL_Surface* get_frame(int tile_index, int frame_index);
    int get_num_frames(int tile_index);
    std::string get_name(int tile_index);
    void set_name(int tile_index, const std::string& name);
    void set_num_frames(int tile_index, int num_frames);
    void set_num_images(int tile_index, int number);

  private:
    std::string tilefile_name;
    std::array<Tiledata, NUM_TILES> tiles;
};

#endif
