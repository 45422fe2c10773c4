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
    for (const DrawEntry& e : list.entries) paint_entry(e, DrawShift());
}

void Painter::paint_shifted(const DrawList& list, const std::vector<DrawShift>& shifts) {
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        paint_entry(list.entries[i], i < shifts.size() ? shifts[i] : DrawShift());
}

void Painter::paint_entry(const DrawEntry& e, DrawShift s) {
    const bool moved = s.dx != 0 || s.dy != 0;
    switch (e.what) {
        case DrawWhat::background:
            background.draw_view(e.src.x + s.dx, e.src.y + s.dy);
            break;
        case DrawWhat::entity: {
            SDL_Surface* img = tiles.get_frame(e.kind, e.frame);
            if (!img) break;
            if (!moved) {
                // Exactly the part of the image the turn cut to the window.
                screen.blit_part(img, makerect(e.src.x, e.src.y, e.src.w, e.src.h),
                                 makerect(e.dest.x, e.dest.y, e.dest.w, e.dest.h));
                break;
            }
            // The whole square from where it stood before the cut (the
            // window position less the part cut off), moved.
            const int ts = background.get_tilesize();
            screen.blit_part(
                img, makerect(0, 0, ts, ts),
                makerect(e.dest.x - e.src.x + s.dx, e.dest.y - e.src.y + s.dy, ts, ts));
            break;
        }
        case DrawWhat::hero:
            if (SDL_Surface* img = tiles.get_frame(e.kind, e.frame))
                screen.blit(img, makerect(e.dest.x + s.dx, e.dest.y + s.dy, e.dest.w, e.dest.h));
            break;
        case DrawWhat::status_line:
            stats.update();
            break;
        case DrawWhat::paused:
            screen.write("PAUSED", 320 - screen.textwidth("PAUSED", 6) / 2, 240, palette::green, 6);
            break;
    }
}
