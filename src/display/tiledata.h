// One tile kind of the catalogue: its name, its property descriptor and its
// images, addressed by slot number.
#ifndef QUENDRIK_TILEDATA_H
#define QUENDRIK_TILEDATA_H

#include <SDL.h>

#include <memory>
#include <string>

struct tile_info;

class Tiledata {
  public:
    // An empty kind: no name, frames 0, three empty image slots and a
    // descriptor whose labels are " " and whose numbers are all 0.
    Tiledata();
    // Copies keep their own name and frame count but share the descriptor
    // and the image table with the kind they were copied from.
    Tiledata(const Tiledata& other);
    Tiledata& operator=(const Tiledata& other);
    ~Tiledata();

    std::string get_name() const;
    void set_name(const std::string& tilename);
    int get_frames() const;
    void set_frames(int num_frames);

    // Drops the current image table and installs one of `number` empty slots.
    void set_num_images(int number);
    // Number of slots in the image table (loaded or not).
    int get_num_images() const;
    // Loads an image file into a slot: 1 on success, 0 when the file cannot
    // be loaded or the slot does not exist.
    int load_image(int img_index, const std::string& filename);
    // The image in a slot; nullptr for an empty slot or one past the table.
    SDL_Surface* get_image(int index) const;

    // Copies the values, bounds and labels of `ti` into the kind's own
    // descriptor; its name becomes the kind's name and its image count the
    // kind's frame count. `ti` is not kept.
    void set_tile_info(const tile_info* ti);
    tile_info* get_tile_info() const;

    // Size in pixels of image 0 (0 when the kind has no image 0).
    int get_width() const;
    int get_height() const;

  private:
    struct Descriptor;
    struct ImageTable;

    std::string name;
    int frames;
    std::shared_ptr<Descriptor> info;
    std::shared_ptr<ImageTable> tile;
};

#endif
