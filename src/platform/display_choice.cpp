/*
 * Takes the tighter of the two whole-number ratios and clamps it into range.
 */
#include "display_choice.h"

int fitting_scale(int w, int h, int area_w, int area_h) {
    if (w <= 0 || h <= 0) return min_scale;
    int s = area_w / w < area_h / h ? area_w / w : area_h / h;
    if (s < min_scale) return min_scale;
    if (s > max_scale) return max_scale;
    return s;
}
