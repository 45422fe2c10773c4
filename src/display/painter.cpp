#include "painter.h"

#include "bgdraw.h"
#include "frame.h"
#include "palette.h"
#include "screen.h"
#include "stats.h"
#include "tiles.h"

Painter::Painter(Screen& s, BGDraw& b, Tiles& t, Stats& st)
    : screen(s), background(b), tiles(t), stats(st) {
    light.build(tiles);
}

void Painter::paint_puff(const DrawEntry& e, DrawShift s) {
    SDL_Surface* win = screen.get_screen();
    if (!win) return;
    // Twelve specks round the square's middle, farther out and fewer each turn.
    static const int ring[12][2] = {{8, 0},  {7, 4},   {4, 7},   {0, 8},  {-4, 7}, {-7, 4},
                                    {-8, 0}, {-7, -4}, {-4, -7}, {0, -8}, {4, -7}, {7, -4}};
    const int cx = e.dest.x + s.dx + e.dest.w / 2, cy = e.dest.y + s.dy + e.dest.h / 2;
    const int grow = 2 + e.frame;  // a quarter more each turn: 2/4, 3/4, 4/4
    const int size = 4 - e.frame;  // the specks shrink: 4, 3, 2 pixels
    if (size <= 0) return;
    const Uint8 grey = static_cast<Uint8>(230 - 40 * e.frame);
    const Uint32 colour = SDL_MapRGB(win->format, grey, grey, grey);
    for (int i = 0; i < 12; ++i) {
        if (e.frame == 2 && i % 2) continue;
        const int x = cx + ring[i][0] * grow / 2 - size / 2,
                  y = cy + ring[i][1] * grow / 2 - size / 2;
        SDL_Rect r = makerect(x, y, size, size);
        if (x < 0 || y < 0 || x + size > win->w || y + size > win->h) continue;
        SDL_FillRect(win, &r, colour);
    }
}

void Painter::paint(const DrawList& list) {
    for (const DrawEntry& e : list.entries)
        if (!e.outside) paint_entry(e, DrawShift());
}

void Painter::paint_shifted(const DrawList& list, const std::vector<DrawShift>& shifts) {
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const DrawEntry& e = list.entries[i];
        const DrawShift s = i < shifts.size() ? shifts[i] : DrawShift();
        // Outside the turn's view, it shows only where the view has moved.
        if (e.outside && s.dx == 0 && s.dy == 0) continue;
        paint_entry(e, s);
    }
}

void Painter::paint_entry(const DrawEntry& e, DrawShift s) {
    const bool moved = s.dx != 0 || s.dy != 0;
    switch (e.what) {
        case DrawWhat::background:
            background.draw_view(e.src.x + s.dx, e.src.y + s.dy);
            break;
        case DrawWhat::entity: {
            // Just struck, its light copy.
            SDL_Surface* img =
                (e.effects & draw_effect::hit_flash) ? light.get(e.kind, e.frame) : nullptr;
            if (!img) img = tiles.get_frame(e.kind, e.frame);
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
            stats.update((e.effects & draw_effect::status_band) != 0);
            break;
        case DrawWhat::puff:
            paint_puff(e, s);
            break;
        case DrawWhat::paused:
            screen.write("PAUSED", 320 - screen.textwidth("PAUSED", 6) / 2, 240, palette::green, 6);
            break;
    }
}
