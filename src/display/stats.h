// The status line over the play area: health, damage, keys, score and level
// in the fixed-cell font at scale 2 with a black drop shadow; yellow while the
// hero is healthy, red when his health is low.
#ifndef QUENDRIK_STATS_H
#define QUENDRIK_STATS_H

#include <SDL.h>

#include <string>

#include "misc.h"
#include "palette.h"

class Screen;

class Stats {
  public:
    Stats();
    void set_stats_display(Screen& s);
    void set_drux_info(drux_info* p);
    // Formats the line from the hero record and draws it over the frame;
    // with band, over a dark band the height of the line first (an addition:
    // the classic line is drawn straight over the map).
    void update(bool band = false);
    // The band behind a line of text_width pixels: 4 pixels around the
    // shadow and the text.
    SDL_Rect band_rect(int text_width) const;

    // The line as update draws it, for any hero record.
    static std::string format_line(const drux_info& info);

  private:
    Screen* screen = nullptr;
    int x = 10;
    int y = 10;
    int color1 = palette::black;   // shadow
    int color2 = palette::yellow;  // healthy
    int color4 = palette::red;     // health below 20
    int scale = 2;
    drux_info* pinfo = nullptr;
    std::string stat_string;
};

#endif
