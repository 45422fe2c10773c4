/*
 * Keeps one tile kind: its name and frame count by value, its descriptor and image table behind
 * shared pointers. Called on a copy, load_image and set_tile_info therefore change what the source
 * kind shows too, while set_num_images installs a fresh table and parts this object's images from
 * the others'. The slot count has to be set before images are loaded beyond the first three slots,
 * and set_tile_info takes the name and frame count as they stand at the call.
 */
#include "tiledata.h"

#include <SDL_image.h>

#include <vector>

#include "image_file.h"
#include "misc.h"

// The kind's own descriptor, with the storage its name points into.
struct Tiledata::Descriptor {
    tile_info info;
    std::string name_text;
    Descriptor() : info(), name_text(" ") {
        info.name = name_text.c_str();
        info.first_string = " ";
        info.second_string = " ";
        info.third_string = " ";
        info.suffix = nullptr;
    }
    // A copied info.name would still point into the other object's name_text, so copying is ruled
    // out.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// The images of a kind, one per slot. The table owns what it holds and is
// shared by every copy of the kind, so each image is freed exactly once.
struct Tiledata::ImageTable {
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::vector<std::unique_ptr<SDL_Surface, SurfaceFree>> slots;
    // A negative count gives an empty table; converted to the vector's unsigned size it would be
    // huge.
    explicit ImageTable(int n) : slots(n > 0 ? n : 0) {}
};

Tiledata::Tiledata()
    : frames(0), info(std::make_shared<Descriptor>()), tile(std::make_shared<ImageTable>(3)) {}

Tiledata::Tiledata(const Tiledata& other) = default;
Tiledata& Tiledata::operator=(const Tiledata& other) = default;
Tiledata::~Tiledata() = default;

std::string Tiledata::get_name() const { return name; }
void Tiledata::set_name(const std::string& tilename) { name = tilename; }
int Tiledata::get_frames() const { return frames; }
void Tiledata::set_frames(int num_frames) { frames = num_frames; }

void Tiledata::set_num_images(int number) { tile = std::make_shared<ImageTable>(number); }

int Tiledata::get_num_images() const { return static_cast<int>(tile->slots.size()); }

// On failure the slot keeps its earlier image. On success that image is freed, so pointers
// get_image gave out for it dangle.
int Tiledata::load_image(int img_index, const std::string& filename) {
    if (img_index < 0 || img_index >= get_num_images()) {
        IMG_SetError("image slot %d is outside the kind's %d slots", img_index, get_num_images());
        return 0;
    }
    SDL_Surface* image = load_image_file(filename);
    if (!image) return 0;
    tile->slots[img_index].reset(image);
    return 1;
}

SDL_Surface* Tiledata::get_image(int index) const {
    if (index < 0 || index >= get_num_images()) return nullptr;
    return tile->slots[index].get();
}

// ti must not be null. A later set_name reaches the descriptor only when this runs again; suffix
// is not taken over.
void Tiledata::set_tile_info(const tile_info* ti) {
    tile_info& d = info->info;
    // Stored before its pointer is taken, since the assignment may move the string's buffer.
    info->name_text = name;
    d.name = info->name_text.c_str();
    d.num_images = frames;
    d.first_prop = ti->first_prop;
    d.second_prop = ti->second_prop;
    d.third_prop = ti->third_prop;
    d.first_min = ti->first_min;
    d.first_max = ti->first_max;
    d.second_min = ti->second_min;
    d.second_max = ti->second_max;
    d.third_min = ti->third_min;
    d.third_max = ti->third_max;
    d.first_string = ti->first_string;
    d.second_string = ti->second_string;
    d.third_string = ti->third_string;
}

tile_info* Tiledata::get_tile_info() const { return &info->info; }

int Tiledata::get_width() const {
    SDL_Surface* s = get_image(0);
    return s ? s->w : 0;
}

int Tiledata::get_height() const {
    SDL_Surface* s = get_image(0);
    return s ? s->h : 0;
}
