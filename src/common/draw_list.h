// What a frame shows, in the order it is drawn: play appends to it, the
// display draws it. A turn of play says where the view lies on the map and
// which image of which kind stands where; it draws nothing itself, so the
// display can draw the same list again, or pictures between two turns.
#ifndef QUENDRIK_DRAW_LIST_H
#define QUENDRIK_DRAW_LIST_H

#include <cstdint>
#include <vector>

// A rectangle in pixels (window or image), without the 16-bit limits of SDL's.
struct DrawRect {
    int x = 0, y = 0, w = 0, h = 0;
};

enum class DrawWhat : std::uint8_t {
    background,   // the whole window black, then the map seen from origin
    entity,       // a monster's or an item's image, cut to the window
    hero,         // the hero's image at his window position
    status_line,  // the line of health, damage, keys, score and level
    paused,       // the word PAUSED in the middle of the picture
    puff,         // a short puff where a monster or generator was destroyed
};

// Presentation extras an entry may carry. The turn never sets them and the
// rules never read them: they are the display's to show (a flash on a monster
// just hit, a puff where one died, a dark band behind the status line). Add a
// bit here and draw it in the display's painter; the digests of the golden
// sessions then change on purpose.
namespace draw_effect {
constexpr std::uint32_t none = 0;
// On the status line: a dark band behind it, so it reads over any floor.
constexpr std::uint32_t status_band = 1u << 0;
// On a monster or generator: struck by the hero's staff this turn or the
// last, it shows its light copy.
constexpr std::uint32_t hit_flash = 1u << 1;
}  // namespace draw_effect

struct DrawEntry {
    DrawWhat what = DrawWhat::background;
    int kind = 0;   // tile kind of an entity or the hero
    int frame = 0;  // its image slot; a puff's age in turns
    // An entity's or the hero's square on the map, or the background's
    // origin (the map position of the window's top-left corner).
    int map_x = 0, map_y = 0;
    // Where the turn put it in the window, and the part of the image (for
    // the background: the part of the map) it shows there.
    DrawRect dest;
    DrawRect src;
    // Who it is from turn to turn (the hero is hero_id); a new one is a spawn.
    std::uint32_t id = 0;
    std::uint32_t effects = draw_effect::none;
    // An entity just outside the turn's view (within a square of its edges):
    // the turn's own picture leaves it out, but a picture between two turns,
    // whose view lies between theirs, may show part of it as the view slides
    // over it. dest is then its whole square in the turn's window, src the
    // whole image.
    bool outside = false;
};

constexpr std::uint32_t hero_id = 1;

struct DrawList {
    std::vector<DrawEntry> entries;
    // Counts the levels shown: nothing moves smoothly from one level to the next.
    std::uint32_t scene = 0;
    // The longest way anything goes in one turn; a longer one is a jump
    // (a teleport, a new level) and shows at its turn.
    int step_limit = 0;

    void clear() { entries.clear(); }
    DrawEntry& add(DrawWhat what) {
        entries.emplace_back();
        entries.back().what = what;
        return entries.back();
    }
    // Whether the list holds a picture of play (a background), rather than
    // something drawn over the last one (the status line, PAUSED).
    bool has_background() const {
        for (const DrawEntry& e : entries)
            if (e.what == DrawWhat::background) return true;
        return false;
    }
};

#endif
