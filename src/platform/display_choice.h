// How the game is shown, as one small value: the whole-number scale of the
// window, and fullscreen or not. The display takes a new one at any moment
// while the game runs. (The frame pacing rule is the frame pacer's own,
// frame.h, set from the settings.)
#ifndef QUENDRIK_DISPLAY_CHOICE_H
#define QUENDRIK_DISPLAY_CHOICE_H

#include "frame.h"
#include "geometry.h"

struct DisplayChoice {
    // Each game pixel becomes a scale by scale block in the window; 0 means
    // the largest scale whose window fits the desktop.
    int scale = 0;
    bool fullscreen = false;

    bool operator==(const DisplayChoice& o) const {
        return scale == o.scale && fullscreen == o.fullscreen;
    }
    bool operator!=(const DisplayChoice& o) const { return !(*this == o); }
};

// The largest whole scale at which a w by h picture fits into an area of
// area_w by area_h, from 1 to max_scale (1 when even that does not fit).
int fitting_scale(int w, int h, int area_w, int area_h);

#endif
