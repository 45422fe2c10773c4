#include "tiles.h"

#include <SDL_image.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "fatal.h"
#include "file_read.h"
#include "misc.h"

namespace {

enum class Number { read, absent, too_large };

// Reads one decimal integer the way "%d" would (optional sign, digits). A
// number beyond the range of int is not taken: it is too_large.
Number read_int(std::istringstream& in, int* out) {
    long long v = 0;
    if (!(in >> v)) {
        // Digits that do not fit even a long long are too large as well.
        bool overflow = in.fail() && !in.bad() && v != 0;
        in.setstate(std::ios::failbit);
        return overflow ? Number::too_large : Number::absent;
    }
    if (v < INT_MIN || v > INT_MAX) {
        in.setstate(std::ios::failbit);
        return Number::too_large;
    }
    *out = static_cast<int>(v);
    return Number::read;
}

}  // namespace

TileLineKind classify_tilefile_line(const std::string& raw, tilefile_record* rec) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return TILELINE_EMPTY;
    if (line[0] == '#') return TILELINE_COMMENT;
    if (line[0] == ' ') return TILELINE_BLANK;

    tilefile_record r;
    std::istringstream in(line);
    if (read_int(in, &r.index) != Number::read) return TILELINE_BAD;
    if (!(in >> r.name)) return TILELINE_BAD;
    if (r.index < 0 || r.index >= Tiles::NUM_TILES) return TILELINE_BAD;
    // The three numbers are optional; the first one missing ends the record.
    // One that an int cannot hold is not missing but wrong.
    int* const numbers[] = {&r.flag, &r.hitpoints, &r.damage};
    for (int* n : numbers) {
        Number got = read_int(in, n);
        if (got == Number::too_large) return TILELINE_TOO_LARGE;
        if (got == Number::absent) break;
    }
    if (rec) *rec = r;
    return TILELINE_RECORD;
}

Tiles::Tiles() = default;

void Tiles::load_tileimages(const std::string& filename) {
    tilefile_name = filename;
    std::string text, why;
    // No catalogue (or one that cannot be taken) is an empty one.
    const FileRead r = read_regular_file(filename, FileKind::catalogue, &text, &why);
    if (r == FileRead::refused) fprintf(stderr, "%s: %s\n", filename.c_str(), why.c_str());
    if (r != FileRead::ok) return;
    std::istringstream in(text);

    auto where = [&filename](int line_number) {
        return filename + ":" + std::to_string(line_number);
    };
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        tilefile_record rec;
        switch (classify_tilefile_line(line, &rec)) {
            case TILELINE_COMMENT:
            case TILELINE_BLANK:
            case TILELINE_EMPTY:
                continue;
            case TILELINE_BAD:
                fatal_exit(where(line_number) +
                               ": not a tile record (an index 0 to 255 and a name are needed)",
                           1);
            case TILELINE_TOO_LARGE:
                fatal_exit(
                    where(line_number) + ": a number of the tile record is too large for an int",
                    1);
            case TILELINE_RECORD:
                break;
        }

        std::unique_ptr<tile_info> d = process_tile(rec.index, rec.flag, rec.name.c_str());
        Tiledata& kind = tiles[rec.index];
        kind.set_name(rec.name);
        kind.set_num_images(d->num_images);
        kind.set_tile_info(d.get());
        for (int i = 0; i < d->num_images; ++i) {
            std::string image_file = rec.name + d->suffix[i];
            if (!kind.load_image(i, image_file)) {
                // The catalogue line that named it, too: a cut or mistyped
                // line shows only as a strange image name.
                fatal_exit("Couldn't load tile " + image_file + ": " + IMG_GetError() + " (" +
                               where(line_number) + ")",
                           1);
            }
        }
    }
}

const std::string& Tiles::get_tilefile_name() const { return tilefile_name; }

Tiledata* Tiles::get_tiledata(int index) {
    if (index < 0 || index >= NUM_TILES) return nullptr;
    return &tiles[index];
}

SDL_Surface* Tiles::get_frame(int tile_index, int frame_index) {
    Tiledata* t = get_tiledata(tile_index);
    return t ? t->get_image(frame_index) : nullptr;
}

int Tiles::get_num_frames(int tile_index) {
    Tiledata* t = get_tiledata(tile_index);
    return t ? t->get_frames() : 0;
}

std::string Tiles::get_name(int tile_index) {
    Tiledata* t = get_tiledata(tile_index);
    return t ? t->get_name() : std::string();
}

void Tiles::set_name(int tile_index, const std::string& name) {
    if (Tiledata* t = get_tiledata(tile_index)) t->set_name(name);
}

void Tiles::set_num_frames(int tile_index, int num_frames) {
    if (Tiledata* t = get_tiledata(tile_index)) t->set_frames(num_frames);
}

void Tiles::set_num_images(int tile_index, int number) {
    if (Tiledata* t = get_tiledata(tile_index)) t->set_num_images(number);
}
