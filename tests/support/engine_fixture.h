// A small world for the play tests: a fixture catalogue of tiny images written
// by the test (no window: play draws nothing, it fills a draw list), and helpers that build level
// files from ASCII maps and play them turn by turn.
#ifndef QUENDRIK_ENGINE_FIXTURE_H
#define QUENDRIK_ENGINE_FIXTURE_H

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "character.h"
#include "draw_list.h"
#include "fgentitylist.h"
#include "fgitem.h"
#include "geometry.h"
#include "level.h"
#include "misc.h"
#include "palette.h"
#include "player.h"
#include "testutil.h"
#include "tile_kinds.h"
#include "tiles.h"
#include "view.h"

namespace fixture {

// Kinds of the fixture catalogue: two backgrounds, four monsters, and the
// first kind of each item range (tile_kind::door_first, ...).
constexpr int kFloor = 0;
constexpr int kWall = 1;
constexpr int kFast = tile_kind::monster_first;        // intelligence 50, ranged images present
constexpr int kMiddle = tile_kind::monster_first + 1;  // intelligence 40
constexpr int kSlow = tile_kind::monster_first + 2;    // intelligence 30
constexpr int kPlain = tile_kind::monster_first + 4;   // intelligence 40, 24 images

// Every image of the catalogue is one flat colour whose 16-bit 5-6-5 value
// tells which kind and slot it is.
inline Uint16 image_id(int kind, int slot) { return static_cast<Uint16>(kind * 64 + slot + 1); }

inline void write_image(const std::string& file, Uint16 id) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, tile_size, tile_size, 24, 0xFF0000,
                                          0x00FF00, 0x0000FF, 0);
    SDL_FillRect(
        s, nullptr,
        SDL_MapRGB(s->format, palette::red_of(id), palette::green_of(id), palette::blue_of(id)));
    SDL_SaveBMP(s, file.c_str());  // the image loader knows the format by its content
    SDL_FreeSurface(s);
}

// The one world of a test program: the scratch directory with the
// catalogue and the catalogue itself.
struct World {
    ScratchDir dir;
    Tiles tiles;

    World() {
        struct Kind {
            int index;
            int flag;
        };
        const Kind kinds[] = {{kFloor, 0},
                              {kWall, 0},
                              {kFast, 1},
                              {kMiddle, 0},
                              {kSlow, 0},
                              {kPlain, 0},
                              {tile_kind::key, 0},
                              {tile_kind::teleporter, 0},
                              {tile_kind::exit, 0},
                              {tile_kind::scroll, 0},
                              {tile_kind::door_first, 0},
                              {tile_kind::powerup_first, 0},
                              {tile_kind::treasure_first, 0},
                              {tile_kind::generator, 0},
                              {tile_kind::trap_first, 0},
                              {tile_kind::hero, 0}};
        write_file("t/.keep", "");
        std::ostringstream tilefile;
        tilefile << "# fixture catalogue\n";
        for (const Kind& k : kinds) {
            std::string name = "t/k" + std::to_string(k.index);
            tilefile << k.index << " " << name << " " << k.flag << " 1 1\n";
            std::unique_ptr<tile_info> d = process_tile(k.index, k.flag, name.c_str());
            for (int i = 0; i < d->num_images; ++i)
                write_image(name + d->suffix[i], image_id(k.index, i));
        }
        write_file("tilefile", tilefile.str());
        tiles.load_tileimages("tilefile");
    }
};

// Lives for the whole test program; its scratch directory goes at exit.
inline World& world() {
    static World w;
    return w;
}

// The entity or hero the draw list shows on top at window pixel (x, y), or
// null where only the map shows.
inline const DrawEntry* top_at(const DrawList& list, int x, int y) {
    const DrawEntry* top = nullptr;
    for (const DrawEntry& e : list.entries) {
        if (e.what != DrawWhat::entity && e.what != DrawWhat::hero) continue;
        if (e.outside) continue;  // not in the turn's picture
        if (x >= e.dest.x && x < e.dest.x + e.dest.w && y >= e.dest.y && y < e.dest.y + e.dest.h)
            top = &e;
    }
    return top;
}

// Every entry of a draw list, one line each.
inline std::string describe(const DrawList& list) {
    std::ostringstream out;
    for (const DrawEntry& e : list.entries)
        out << static_cast<int>(e.what) << " kind " << e.kind << " frame " << e.frame << " at "
            << e.map_x << "," << e.map_y << " dest " << e.dest.x << "," << e.dest.y << " "
            << e.dest.w << "x" << e.dest.h << " src " << e.src.x << "," << e.src.y << " id " << e.id
            << (e.outside ? " outside" : "") << "\n";
    return out.str();
}

// Builds a level file from an ASCII map: '.' floor, '#' wall; any other
// character is floor too. The hero starts at (hx, hy); entity lines follow
// the "L1" marker as given ("x y index a b c").
inline std::string level_text(const std::vector<std::string>& rows, int hx, int hy,
                              const std::vector<std::string>& entities = {}) {
    std::ostringstream out;
    const int h = static_cast<int>(rows.size());
    const int w = h ? static_cast<int>(rows[0].size()) : 0;
    out << "# test level\n" << w << " " << h << "\n" << hx << " " << hy << "\n";
    out << "data/sounds/test.mod\n";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool wall = rows[y][x] == '#';
            out << x << " " << y << " " << (wall ? kWall : kFloor) << " " << (wall ? 0 : 1)
                << " 0 0\n";
        }
    out << "L1\n";
    for (const std::string& e : entities) out << e << "\n";
    return out.str();
}

// One entity line of a level file: "x y index a b c".
inline std::string entity(int x, int y, int kind, int a = 0, int b = 0, int c = 0) {
    return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(kind) + " " +
           std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c);
}

// An open floor of w by h cells enclosed by one ring of wall.
inline std::vector<std::string> walled_room(int w, int h) {
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string row(w, '.');
        if (y == 0 || y == h - 1) row.assign(w, '#');
        row[0] = row[w - 1] = '#';
        rows.push_back(row);
    }
    return rows;
}

// One level being played the way the game plays it: loaded, the view placed,
// the list configured; turn() runs the turn and then the spawner.
struct Play {
    drux_info rec{};
    Level level;
    FGEntityList list;
    Player player;
    std::vector<std::string> samples;

    explicit Play(const std::string& text, const std::string& file = "maps/test.ppm") {
        World& w = world();
        write_file(file, text);
        set_start_values(&rec);
        list.set_tiles(w.tiles);
        level.load_file(file, &rec, w.tiles, list, player);
        set_play_area(&rec, 640, 480, level.map_width, level.map_height, tile_size, level.char_x,
                      level.char_y);
        update_view(&rec);
        list.set_sample_listener([this](const std::string& s) { samples.push_back(s); });
    }
    ~Play() { level.teardown(); }

    void turn(int dir, int phase = 0) {
        samples.clear();
        list.test(dir, phase);
        list.spawn();
    }
    void turns(int n, int dir, int phase = 0) {
        for (int i = 0; i < n; ++i) turn(dir, phase);
    }
    int count(const std::string& sample) const {
        int n = 0;
        for (const std::string& s : samples) n += (s == sample);
        return n;
    }
    const DrawList& drawn() { return list.draw_list(); }
    FGEntity* at(int k) { return list.get_entity(k); }
    Character* monster(int k) { return dynamic_cast<Character*>(list.get_entity(k)); }
    FGItem* item(int k) { return dynamic_cast<FGItem*>(list.get_entity(k)); }
    // Entities of the chain whose tile index is i.
    int count_index(int i) {
        int n = 0;
        for (FGEntityList::node* p = list.get_first(); p; p = p->next)
            n += (p->fgentity->get_index() == i);
        return n;
    }
};

inline const char* const kChop = "data/sounds/samples/chop.wav";
inline const char* const kSplat = "data/sounds/samples/splat.wav";
inline const char* const kSlice = "data/sounds/samples/slice.wav";
inline const char* const kUgh = "data/sounds/samples/ugh.wav";
inline const char* const kGuardianBlow = "data/sounds/samples/guardian.wav";

}  // namespace fixture

#endif
