#include "run_settings.h"

DisplayChoice display_choice_of(const Settings& s) {
    DisplayChoice c;
    c.scale = s.scale;  // auto_scale is the display's 0 too: the largest that fits
    c.fullscreen = s.fullscreen;
    return c;
}

FramePacing pacing_of(const Settings& s) {
    return s.classic_pacing ? FramePacing::classic : FramePacing::even;
}
