/*
 * Makes brightened duplicates of tile images and keeps them in a map keyed by kind and image slot.
 * LightCopies::build fills the map through make_light_copy, which recolours either the palette or
 * each pixel, and get then only looks up. The source images are left as they were.
 */
#include "light_copy.h"

#include <cstddef>
#include <vector>

#include "tile_kinds.h"
#include "tiledata.h"
#include "tiles.h"

namespace {

// Integer arithmetic that cannot pass 255: 0 becomes 153, 100 becomes 100 + 155 * 3 / 5 = 193, and
// 255 stays 255.
Uint8 lift(Uint8 c) { return static_cast<Uint8>(c + (255 - c) * 3 / 5); }

// Returns the raw pixel value in the surface's own format, not a colour. The caller keeps x and y
// inside the surface and holds the lock if one is needed.
Uint32 read_pixel(const SDL_Surface* s, int x, int y) {
    const Uint8* p =
        static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
        case 1:
            return *p;
        case 2:
            return *reinterpret_cast<const Uint16*>(p);
        case 3:
            // Three-byte pixels have no integer type of their own, so the value is put together in
            // the machine's byte order; write_pixel splits it the same way.
            return SDL_BYTEORDER == SDL_BIG_ENDIAN ? (p[0] << 16 | p[1] << 8 | p[2])
                                                   : (p[0] | p[1] << 8 | p[2] << 16);
        default:
            return *reinterpret_cast<const Uint32*>(p);
    }
}

void write_pixel(SDL_Surface* s, int x, int y, Uint32 v) {
    Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
        case 1:
            *p = static_cast<Uint8>(v);
            break;
        case 2:
            *reinterpret_cast<Uint16*>(p) = static_cast<Uint16>(v);
            break;
        case 3:
            if (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
                p[0] = static_cast<Uint8>(v >> 16);
                p[1] = static_cast<Uint8>(v >> 8);
                p[2] = static_cast<Uint8>(v);
            } else {
                p[0] = static_cast<Uint8>(v);
                p[1] = static_cast<Uint8>(v >> 8);
                p[2] = static_cast<Uint8>(v >> 16);
            }
            break;
        default:
            *reinterpret_cast<Uint32*>(p) = v;
            break;
    }
}

}  // namespace

SDL_Surface* make_light_copy(SDL_Surface* image) {
    if (!image) return nullptr;
    SDL_Surface* c = SDL_ConvertSurface(image, image->format, SDL_SWSURFACE);
    if (!c) return nullptr;
    // The key is a raw pixel value, or a palette index for a palette picture. It stays valid for
    // the copy because the copy has the same format.
    const bool keyed = (image->flags & SDL_SRCCOLORKEY) != 0;
    const Uint32 key = image->format->colorkey;
    if (keyed) SDL_SetColorKey(c, SDL_SRCCOLORKEY, key);
    if (SDL_Palette* pal = c->format->palette) {
        // A palette picture: its colours are lifted, the key's entry kept.
        std::vector<SDL_Color> colours(pal->colors, pal->colors + pal->ncolors);
        for (std::size_t i = 0; i < colours.size(); ++i) {
            // Lifting this entry would be harmless to transparency, which goes by index, but the
            // entry keeps its colour.
            if (keyed && i == key) continue;
            colours[i].r = lift(colours[i].r);
            colours[i].g = lift(colours[i].g);
            colours[i].b = lift(colours[i].b);
        }
        SDL_SetColors(c, colours.data(), 0, pal->ncolors);
        return c;
    }
    // If the lock fails, the caller still gets a copy, with its colours not lifted.
    if (SDL_MUSTLOCK(c) && SDL_LockSurface(c) < 0) return c;
    for (int y = 0; y < c->h; ++y)
        for (int x = 0; x < c->w; ++x) {
            const Uint32 v = read_pixel(c, x, y);
            // Transparent pixels must keep the exact key value, or they would be drawn as a pale
            // block around the figure.
            if (keyed && v == key) continue;
            Uint8 r, g, b, a;
            SDL_GetRGBA(v, c->format, &r, &g, &b, &a);
            // Alpha is passed through unchanged, so soft edges stay as soft as in the source.
            write_pixel(c, x, y, SDL_MapRGBA(c->format, lift(r), lift(g), lift(b), a));
        }
    if (SDL_MUSTLOCK(c)) SDL_UnlockSurface(c);
    return c;
}

// Clearing frees the earlier copies, so pointers handed out by get before this call are no longer
// valid.
void LightCopies::build(Tiles& tiles) {
    copies.clear();
    auto add_kind = [&](int kind) {
        Tiledata* t = tiles.get_tiledata(kind);
        if (!t) return;
        // A slot whose copy comes back null gets no entry, and get answers nullptr for it.
        for (int slot = 0; slot < t->get_num_images(); ++slot)
            if (SDL_Surface* light = make_light_copy(t->get_image(slot)))
                copies[{kind, slot}].reset(light);
    };
    for (int kind = tile_kind::monster_first; kind <= tile_kind::monster_last; ++kind)
        add_kind(kind);
    add_kind(tile_kind::generator);
}

// The map still owns the surface, so the caller must not free it. The painter falls back to the
// ordinary frame on nullptr.
SDL_Surface* LightCopies::get(int kind, int slot) const {
    auto it = copies.find({kind, slot});
    return it == copies.end() ? nullptr : it->second.get();
}
