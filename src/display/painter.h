// The display's side of the draw list: draws a frame's list, entry by entry,
// onto the picture. Play says what is shown; this is where it is drawn, and
// where the presentation extras an entry carries (its effects) are to be
// drawn.
#ifndef QUENDRIK_PAINTER_H
#define QUENDRIK_PAINTER_H

#include "draw_list.h"

class BGDraw;
class Screen;
class Stats;
class Tiles;

class Painter {
  public:
    // None of them owned; each must outlive the painter's use.
    Painter(Screen& screen, BGDraw& background, Tiles& tiles, Stats& stats);

    // Draws every entry of list in its order over what the picture holds.
    // A list without a background (a paused frame) draws over the last one.
    void paint(const DrawList& list);

  private:
    void paint_entry(const DrawEntry& e);

    Screen& screen;
    BGDraw& background;
    Tiles& tiles;
    Stats& stats;
};

#endif
