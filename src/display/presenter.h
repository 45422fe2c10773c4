// Smooth motion: between two turns the display draws pictures of its own,
// with the view and everything that walked placed between where the last
// turn and the one before put them. The turns, their pictures and everything
// the game reads stay as they are; the pictures between are presentation
// only.
#ifndef QUENDRIK_PRESENTER_H
#define QUENDRIK_PRESENTER_H

#include <SDL.h>

#include <vector>

#include "draw_list.h"
#include "painter.h"

class Screen;

// The shifts (for Painter::paint_shifted) that show now a fraction t (0 to
// 1) of the way from before: the view's origin and each entity and the hero,
// matched by identity, moved by linear interpolation and rounded to whole
// map pixels. Empty (now as it is) when either list is no picture of play,
// the two are of different levels, or the view jumped by more than a step.
// An entity new in now, or one that jumped by more than a step (a teleport),
// stands where now has it.
std::vector<DrawShift> motion_shifts(const DrawList& before, const DrawList& now, double t);

// Whether anything moves from before to now: some shift of motion_shifts is
// not zero at t = 0. Found without making the shifts, and at the first move
// (the view's, when the hero walks).
bool motion_between(const DrawList& before, const DrawList& now);

// How many pictures a second smooth motion draws between turns on a display
// that refreshes refresh times a second (0: not known): the display's own
// rate from 50 to 240, otherwise 60.
int picture_rate(int refresh);

class Presenter {
  public:
    // Neither owned.
    Presenter(Screen& screen, Painter& painter);

    // Smooth motion on or off; off shows each turn's picture as it is drawn.
    void set_smooth(bool on);
    bool smooth() const { return smooth_on; }

    // The frame's list has been drawn on the picture: shows it. With smooth
    // motion, a picture of play that follows another is held back: its digest
    // is kept as the frame's, and the pictures between come while the game
    // sleeps (between), ending on it.
    void show_frame(const DrawList& list);
    // The pictures a second between turns, for the display the window is on
    // now (picture_rate).
    int pictures_per_second() const;
    // While the game sleeps before the next turn: slept of total ms.
    void between(Uint32 slept, Uint32 total);
    // After the sleep: the frame's own picture is on the picture surface and
    // on the screen, whatever the sleep managed.
    void finish_frame();

  private:
    Screen& screen;
    Painter& painter;
    bool smooth_on = true;
    DrawList before;  // the turn before the last
    DrawList now;     // the last turn's list
    bool have_now = false;
    bool pending = false;  // now's picture is not on the screen yet
    bool moved = false;    // the picture surface holds a picture between turns
    int rate = 60;         // pictures a second while pending
};

#endif
