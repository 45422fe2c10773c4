// How the game is shown and paced, as one small value: the whole-number
// scale of the window, fullscreen or not, and the frame pacing rule. The
// command line fills one in for a run; the display and the frame pacing take
// a new one at any moment while the game runs.
#ifndef QUENDRIK_DISPLAY_CHOICE_H
#define QUENDRIK_DISPLAY_CHOICE_H

#include "frame.h"
#include "geometry.h"

struct DisplayChoice {
    // Each game pixel becomes a scale by scale block in the window; 0 means
    // the largest scale whose window fits the desktop.
    int scale = 0;
    bool fullscreen = false;
    FramePacing pacing = FramePacing::even;

    bool operator==(const DisplayChoice& o) const {
        return scale == o.scale && fullscreen == o.fullscreen && pacing == o.pacing;
    }
    bool operator!=(const DisplayChoice& o) const { return !(*this == o); }
};

// The largest whole scale at which a w by h picture fits into an area of
// area_w by area_h, from 1 to max_scale (1 when even that does not fit).
int fitting_scale(int w, int h, int area_w, int area_h);

#endif
