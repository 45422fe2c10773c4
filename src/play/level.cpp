/*
 * Turns the text of a level file into a playable level in one pass. load_file() reads the whole
 * text and hands each line to handle_line(), which picks the parser by input_state: map size, hero
 * start, music, then cells until an "L1" line switches to entities. The size line has to come
 * first, because it makes the grid and sets the bounds that inside() tests for the later lines. A
 * broken rule goes to fail(), which does not return, so the parsers carry on without error codes.
 * teardown() has to run between two loads, since it is what sets input_state back to the first
 * header line.
 */
#include "level.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "bgentity.h"
#include "character.h"
#include "fatal.h"
#include "fgentitylist.h"
#include "fgitem.h"
#include "file_read.h"
#include "geometry.h"
#include "player.h"
#include "tile_kinds.h"
#include "tiledata.h"
#include "tiles.h"

namespace {

// The order counts: handle_line() and load_file() compare states with <, so the three header
// states must stay below CELLS. Level::input_state starts at 0, which has to remain the map size
// state.
enum State { MAP_SIZE = 0, HERO_START = 1, MUSIC = 2, CELLS = 3, ENTITIES = 4 };

// The first of the line's first `count` numbers that an int cannot hold
// ("%d" would read it as garbage), or "" when they all fit.
std::string oversized_number(const std::string& line, int count) {
    // With count 2, "5 99999999999" passes 5, moves p behind it and returns "99999999999", the
    // text as the file has it, for the error message.
    const char* p = line.c_str();
    for (int i = 0; i < count; ++i) {
        while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (!*p) break;
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // condemn a good number.
        errno = 0;
        const long long v = std::strtoll(p, &end, 10);
        if (end == p) break;  // not a number: "%d" stops here as well
        if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return std::string(p, end - p);
        p = end;
    }
    return "";
}

// Called only while the state is below CELLS, so the default case stands for MUSIC.
const char* header_name(int state) {
    switch (state) {
        case MAP_SIZE:
            return "map size";
        case HERO_START:
            return "hero start";
        default:
            return "music";
    }
}

}  // namespace

Level::Level() {}
Level::~Level() = default;

// Line number 0 marks a problem of the file as a whole, and the message then names the file
// without a line.
void Level::fail(int line_number, const std::string& what) {
    const std::string where =
        line_number > 0 ? filename + ":" + std::to_string(line_number) : filename;
    fatal_exit(where + ": " + what, 1);
}

bool Level::inside(int x, int y) const {
    return x >= 0 && y >= 0 && x < map_width && y < map_height;
}

void Level::load(int level_number, drux_info* rec, Tiles& t, FGEntityList& l, Player& p) {
    load_file(get_level_filename(level_number), rec, t, l, p);
}

void Level::load_file(const std::string& name, drux_info* rec, Tiles& t, FGEntityList& l,
                      Player& p) {
    // Stored before anything can go wrong, because fail() builds its message from it.
    filename = name;
    // The title and the two totals start afresh here because teardown() leaves them alone.
    // bgm_file is not reset, so a blank music line keeps the name of the level before.
    title.clear();
    treasure_total = 0;
    scrolls_total = 0;
    record = rec;
    tiles = &t;
    list = &l;
    player = &p;

    std::string text, why;
    const FileRead r = read_regular_file(filename, FileKind::level, &text, &why);
    if (r == FileRead::missing) fail(0, "cannot open the level file");
    if (r == FileRead::refused) fail(0, "cannot read the level file: " + why);
    std::istringstream in(text);

    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        // getline removes only the "\n", so a file with "\r\n" line ends would otherwise carry a
        // "\r" into the title and make an empty line look filled.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        handle_line(line, line_number);
    }
    // Reached with a header state when the text ends too soon; an empty file reports the map size
    // line. A file without an L1 line passes this test and simply has no entities.
    if (input_state < CELLS)
        fail(0, std::string("the ") + header_name(input_state) + " line is missing");
    check_complete();
}

void Level::handle_line(const std::string& line, int line_number) {
    // Our addition: "#title NAME", a comment to a reader that knows no titles.
    if (line.compare(0, 7, "#title ") == 0) {
        // The prefix is 7 characters long, so substr(7) is valid even when nothing follows it.
        // Titles are taken in any state, and a later one replaces an earlier one.
        title = line.substr(7, kMaxTitle);
        return;
    }
    // Skipped lines still count in line_number. A line of spaces is not empty, so in the MUSIC
    // state it does serve as the music line.
    if (line.empty() || line[0] == '#') return;
    // Runs before the parsers because sscanf has no defined result for a number that does not fit.
    // The music line is exempt, as a file name may begin with digits; header lines have two
    // numbers to test, cells and entities six.
    if (input_state != MUSIC && line.compare(0, 2, "L1") != 0) {
        const std::string big = oversized_number(line, input_state < MUSIC ? 2 : 6);
        if (!big.empty()) fail(line_number, "the number " + big + " is out of range");
    }
    // Only the first two characters are compared, so text after the marker does not matter, and a
    // second marker changes nothing.
    if (line.compare(0, 2, "L1") == 0) {
        if (input_state < CELLS)
            fail(line_number, std::string("the ") + header_name(input_state) +
                                  " line is missing before the L1 marker");
        input_state = ENTITIES;
        return;
    }
    switch (input_state) {
        case MAP_SIZE:
            size_line(line, line_number);
            break;
        case HERO_START:
            start_line(line, line_number);
            break;
        case MUSIC:
            music_line(line, line_number);
            break;
        case CELLS:
            cell_line(line, line_number);
            break;
        default:
            entity_line(line, line_number);
            break;
    }
}

void Level::size_line(const std::string& line, int line_number) {
    std::sscanf(line.c_str(), "%d %d", &map_width, &map_height);
    input_state = HERO_START;
    if (map_width <= 0 || map_height <= 0)
        fail(line_number, "map size " + std::to_string(map_width) + " x " +
                              std::to_string(map_height) + " is not positive");
    // Both edges are limited before the grid is allocated, so the cell count stays at or below
    // 1023 * 1023 = 1046529.
    if (map_width > kMaxMapTiles || map_height > kMaxMapTiles)
        fail(line_number, "map size " + std::to_string(map_width) + " x " +
                              std::to_string(map_height) + " is larger than " +
                              std::to_string(kMaxMapTiles) + " tiles");
    // The renderer draws the whole map into one picture, which SDL makes at
    // most 16383 pixels wide: 511 cells across.
    const int widest = max_map_width_pixels / tile_size;
    if (map_width > widest)
        fail(line_number, "map size " + std::to_string(map_width) + " x " +
                              std::to_string(map_height) + " is wider than " +
                              std::to_string(widest) + " cells, the widest map the game can draw");
    // Level owns the grid, while the list receives a plain pointer to it that teardown() must take
    // back before the grid is freed. cell_given holds one flag for each cell under the same index.
    bge.reset(new BGEntity[static_cast<size_t>(map_width) * map_height]);
    cell_given.assign(static_cast<size_t>(map_width) * map_height, 0);
    list->set_bgentity(bge.get());
}

void Level::start_line(const std::string& line, int line_number) {
    std::sscanf(line.c_str(), "%d %d", &char_x, &char_y);
    input_state = MUSIC;
    if (!inside(char_x, char_y))
        fail(line_number, "hero start (" + std::to_string(char_x) + ", " + std::to_string(char_y) +
                              ") is outside the map");
    // Without the hero's images (no catalogue, or one without him) there is
    // nothing to play.
    if (!tiles->get_tiledata(tile_kind::hero)->get_image(0))
        fail(line_number, "the hero (tile kind " + std::to_string(tile_kind::hero) +
                              ") has no image: the tilefile gives him none");
    // The sprite gets its record, kind, images and start cell before the list is told of him, so
    // the list is handed a finished hero.
    player->set_drux_info(record);
    player->set_index(tile_kind::hero);
    player->set_tiledata(*tiles->get_tiledata(tile_kind::hero));
    player->set_location(char_x, char_y);
    list->set_player(*player);
    list->set_drux_info(record);
}

void Level::music_line(const std::string& line, int line_number) {
    // Set before the early return below, so a line of blanks also completes the header.
    input_state = CELLS;
    // The first token of the line; a line of blanks leaves the name as it was.
    const std::string blanks = " \t\n\v\f\r";
    const size_t start = line.find_first_not_of(blanks);
    if (start == std::string::npos) return;
    const size_t end = line.find_first_of(blanks, start);
    // For "  theme.ogg loud", start is 2 and end is 11, which gives the 9 characters "theme.ogg".
    // Without a blank after the token, npos as the length takes the rest of the line.
    std::string token = line.substr(start, end == std::string::npos ? end : end - start);
    if (token.size() > static_cast<size_t>(kMaxMusicName))
        fail(line_number,
             "the music file name is longer than " + std::to_string(kMaxMusicName) + " characters");
    bgm_file = token;
}

void Level::cell_line(const std::string& line, int line_number) {
    // The six values live in members, so a line with fewer numbers keeps the previous line's
    // values for the rest.
    std::sscanf(line.c_str(), "%d %d %d %d %d %d", &tile_x, &tile_y, &tile_index, &wflag,
                &hitpoints, &damage);
    if (!inside(tile_x, tile_y))
        fail(line_number, "cell (" + std::to_string(tile_x) + ", " + std::to_string(tile_y) +
                              ") is outside the map");
    if (!tile_kind::is_valid(tile_index))
        fail(line_number, "tile index " + std::to_string(tile_index) + " is not " +
                              std::to_string(tile_kind::first) + " to " +
                              std::to_string(tile_kind::last));
    // Row by row: on a map 20 cells wide, column 3 of row 2 is 2 * 20 + 3 = 43. check_complete()
    // must use the same formula. A second line for the same cell overwrites the first.
    const size_t at = static_cast<size_t>(tile_y) * map_width + tile_x;
    BGEntity& cell = bge[at];
    cell.set_tileinfo(process_tile(tile_index, wflag, "dummy"));
    cell.set_tile_props(wflag, hitpoints);
    cell.set_tiledata(tiles->get_tiledata(tile_index));
    cell.set_index(tile_index);
    cell.set_location(tile_x, tile_y);
    cell_given[at] = 1;
}

// The fourth and fifth numbers change meaning with the kind: a teleporter reads them as target
// column and row, a treasure takes the fourth as its score, and a generator takes it as the kind
// of monster.
void Level::entity_line(const std::string& line, int line_number) {
    std::sscanf(line.c_str(), "%d %d %d %d %d %d", &tile_x, &tile_y, &tile_index, &wflag,
                &hitpoints, &damage);
    const int i = tile_index;
    // The staff rune is ours; the classic kinds end with the traps.
    if (!tile_kind::is_entity(i) && i != tile_kind::rune) return;  // anything else creates nothing
    // Comes after the kind filter, so a line of an unknown kind is ignored even when its cell lies
    // outside the map.
    if (!inside(tile_x, tile_y))
        fail(line_number, "entity (" + std::to_string(tile_x) + ", " + std::to_string(tile_y) +
                              ") is outside the map");
    Tiledata& kind = *tiles->get_tiledata(i);

    if (tile_kind::is_monster(i)) {
        std::unique_ptr<Character> monster(new Character);
        monster->set_index(i);
        monster->set_tileinfo(wflag, hitpoints, damage);
        monster->set_walkable(0);
        monster->set_tiledata(kind);
        monster->set_drux_info(record);
        monster->set_location(tile_x, tile_y);
        list->add_fgentity(monster.release());  // the chain owns it from here
        return;
    }

    // Owned here until the chain takes it: a refused line loses nothing.
    std::unique_ptr<FGItem> item(new FGItem);
    // Releases item to the list and leaves it null, so each branch must make its own settings
    // first and call this last.
    auto common_tail = [&]() {
        item->set_index(i);
        item->set_tiledata(kind);
        item->set_drux_info(record);
        item->set_location(tile_x, tile_y);
        list->add_fgentity(item.release());
    };
    if (i == tile_kind::key) {
        item->set_numframes(1);
        item->set_walkable(1);
        common_tail();
    } else if (i == tile_kind::teleporter) {
        if (!inside(wflag, hitpoints)) {
            fail(line_number, "teleporter target (" + std::to_string(wflag) + ", " +
                                  std::to_string(hitpoints) + ") is outside the map");
        }
        item->set_numframes(3);
        item->set_walkable(1);
        item->set_teleporterinfo(wflag, hitpoints);
        common_tail();
        // The space saver: an invisible companion on the teleporter's cell.
        std::unique_ptr<FGItem> saver(new FGItem);
        // The companion blocks its cell although the teleporter itself is walkable. It gets no
        // kind, images or frame count here.
        saver->set_walkable(0);
        saver->set_spacesaver();
        saver->set_location(tile_x, tile_y);
        saver->set_drux_info(record);
        list->add_fgentity(saver.release());
    } else if (i == tile_kind::exit) {
        item->set_numframes(2);
        item->set_walkable(1);
        item->set_nextlevel(wflag);
        common_tail();
    } else if (i == tile_kind::scroll) {
        ++scrolls_total;
        item->set_index(i);
        item->set_numframes(1);
        item->set_walkable(1);
        item->set_tiledata(kind);
        item->set_drux_info(record);
        item->set_location(tile_x, tile_y);
        list->add_fgentity(item.release());
    } else if (tile_kind::is_door(i)) {
        // Doors and generators do not call set_walkable, so they keep the value a new FGItem has.
        item->set_numframes(3);
        item->set_needkey(wflag);
        common_tail();
    } else if (tile_kind::is_powerup(i)) {
        item->set_numframes(1);
        item->set_walkable(1);
        item->set_pointchange(wflag);
        common_tail();
    } else if (tile_kind::is_treasure(i)) {
        // Each value may be as large as an int can hold, so a plain + could overflow after two
        // treasure lines.
        treasure_total = add_clamped(treasure_total, wflag);
        item->set_numframes(1);
        item->set_walkable(1);
        item->set_scorechange(wflag);
        common_tail();
    } else if (i == tile_kind::generator) {
        if (!tile_kind::is_monster(wflag)) {
            fail(line_number, "generator monster index " + std::to_string(wflag) +
                                  " is not a monster kind (" +
                                  std::to_string(tile_kind::monster_first) + " to " +
                                  std::to_string(tile_kind::monster_last) + ")");
        }
        item->set_numframes(1);
        item->set_generatorinfo(wflag, hitpoints);
        common_tail();
    } else if (tile_kind::is_trap(i)) {
        item->set_numframes(1);
        item->set_walkable(1);
        item->set_damage(wflag);
        common_tail();
    } else {
        // A staff rune: its first value is the strike damage it adds.
        item->set_numframes(1);
        // Everything the filter at the top lets through without a branch of its own ends here, so
        // a new entity kind needs its branch above this one.
        item->set_walkable(1);
        item->set_pointchange(wflag);
        common_tail();
    }
}

// Needs the whole file read, since cells may come in any order. On a 2 by 2 map where only flag 1
// is unset, it reports column 1, row 0.
void Level::check_complete() {
    for (int y = 0; y < map_height; ++y)
        for (int x = 0; x < map_width; ++x)
            if (!cell_given[static_cast<size_t>(y) * map_width + x])
                fail(0, "no line gives the cell at column " + std::to_string(x) + ", row " +
                            std::to_string(y));
}

void Level::teardown() {
    // The list is null until the first load, so a teardown before that only resets the members.
    if (list) {
        list->delete_all();
        list->set_bgentity(nullptr);
    }
    // Freed only after the list has dropped its entities and its pointer to the grid.
    bge.reset();
    cell_given.clear();
    input_state = MAP_SIZE;
}
