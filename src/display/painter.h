// The display's side of the draw list: draws a frame's list, entry by entry,
// onto the picture. Play says what is shown; this is where it is drawn, and
// where the presentation extras an entry carries (its effects) are to be
// drawn.
#ifndef QUENDRIK_PAINTER_H
#define QUENDRIK_PAINTER_H

#include <SDL.h>

#include <vector>

#include "draw_list.h"
#include "light_copy.h"

class BGDraw;
class Screen;
class Stats;
class Tiles;

// How far an entry is moved from where its turn put it.
struct DrawShift {
    int dx = 0, dy = 0;
};

class Painter {
  public:
    // None of them owned; each must outlive the painter's use. The light
    // copies of the images a strike can hit are made here, once.
    Painter(Screen& screen, BGDraw& background, Tiles& tiles, Stats& stats);

    // Draws every entry of list in its order over what the picture holds,
    // but those outside the turn's view. A list without a background (a
    // paused frame) draws over the last one.
    void paint(const DrawList& list);

    // Draws list with each entry moved: shifts[i] is how far entry i goes,
    // in map pixels for the background's origin and in window pixels for an
    // entity or the hero (an entity's whole square is then cut by the
    // window's edges). Entries past the end of shifts stay where their turn
    // put them. An entry outside the turn's view is drawn only when moved.
    void paint_shifted(const DrawList& list, const std::vector<DrawShift>& shifts);

  private:
    void paint_entry(const DrawEntry& e, DrawShift s);
    // A puff of age 0, 1 or 2 in the square dest, shifted by s: a ring of
    // dust that grows and thins.
    void paint_puff(const DrawEntry& e, DrawShift s);

    Screen& screen;
    BGDraw& background;
    Tiles& tiles;
    Stats& stats;
    LightCopies light;
};

#endif
