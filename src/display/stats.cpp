#include "stats.h"

#include <cstdio>
#include <vector>

#include "frame.h"
#include "screen.h"

Stats::Stats() = default;

void Stats::set_stats_display(Screen& s) { screen = &s; }

void Stats::set_drux_info(drux_info* p) { pinfo = p; }

std::string Stats::format_line(const drux_info& info) {
    static const char* const format =
        "Health: %d/%d   Damage: %-2d   Keys: %d   Score: %-6d   Level: %-2d";
    // The line grows with its values: measure first, then format into a
    // buffer of the exact size.
    int n = std::snprintf(nullptr, 0, format, info.hitpoints, info.base_health, info.damage,
                          info.keys, info.score, info.level);
    if (n <= 0) return std::string();
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::snprintf(buf.data(), buf.size(), format, info.hitpoints, info.base_health, info.damage,
                  info.keys, info.score, info.level);
    return std::string(buf.data(), static_cast<size_t>(n));
}

SDL_Rect Stats::band_rect(int text_width) const {
    // The glyphs are 11 cells high; the text lies 2 pixels below the shadow.
    const int margin = 4, line_height = 11 * scale + 2;
    return makerect(x - margin, y - margin, text_width + 2 + 2 * margin, line_height + 2 * margin);
}

void Stats::update(bool band) {
    if (!pinfo || !screen) return;
    stat_string = format_line(*pinfo);
    if (band) screen->darken(band_rect(screen->textwidth(stat_string.c_str(), scale)));
    screen->write(stat_string.c_str(), x, y, color1, scale);
    int color = pinfo->hitpoints > 19 ? color2 : color4;
    screen->write(stat_string.c_str(), x + 2, y + 2, color, scale);
}
