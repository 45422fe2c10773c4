#include "painter.h"

#include "bgdraw.h"
#include "frame.h"
#include "palette.h"
#include "screen.h"
#include "stats.h"
#include "tiles.h"

Painter::Painter(Screen& s, BGDraw& b, Tiles& t, Stats& st)
    : screen(s), background(b), tiles(t), stats(st) {}

void Painter::paint(const DrawList& list) {
    for (const DrawEntry& e : list.entries) paint_entry(e);
}

void Painter::paint_entry(const DrawEntry& e) {
    switch (e.what) {
        case DrawWhat::background:
            background.draw_view(e.src.x, e.src.y);
            break;
        case DrawWhat::entity:
            // Exactly the part of the image the turn cut to the window.
            if (SDL_Surface* img = tiles.get_frame(e.kind, e.frame))
                screen.blit_part(img, makerect(e.src.x, e.src.y, e.src.w, e.src.h),
                                 makerect(e.dest.x, e.dest.y, e.dest.w, e.dest.h));
            break;
        case DrawWhat::hero:
            if (SDL_Surface* img = tiles.get_frame(e.kind, e.frame))
                screen.blit(img, makerect(e.dest.x, e.dest.y, e.dest.w, e.dest.h));
            break;
        case DrawWhat::status_line:
            stats.update();
            break;
        case DrawWhat::paused:
            screen.write("PAUSED", 320 - screen.textwidth("PAUSED", 6) / 2, 240, palette::green, 6);
            break;
    }
}
