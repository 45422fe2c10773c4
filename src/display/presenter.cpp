#include "presenter.h"

#include <cmath>
#include <cstdlib>

#include "frame_digest.h"
#include "screen.h"

namespace {

const DrawEntry* background_of(const DrawList& l) {
    for (const DrawEntry& e : l.entries)
        if (e.what == DrawWhat::background) return &e;
    return nullptr;
}

// The entry of the same thing in l. Both lists hold the chain in its order,
// so the search starts after the last one found (*hint) and goes round once:
// a picture with hundreds of monsters costs one pass, not one per monster.
const DrawEntry* find_id(const DrawList& l, DrawWhat what, std::uint32_t id, std::size_t* hint) {
    if (id == 0) return nullptr;
    const std::size_t n = l.entries.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = (*hint + k) % n;
        const DrawEntry& e = l.entries[i];
        if (e.what == what && e.id == id) {
            *hint = i + 1;
            return &e;
        }
    }
    return nullptr;
}

int between_of(int from, int to, double t) {
    return from + static_cast<int>(std::lround((to - from) * t));
}

bool within_step(int from, int to, int limit) { return std::abs(to - from) <= limit; }

}  // namespace

namespace {

// The two views, when now follows before smoothly: the same level, and the
// view gone a step at most.
bool views_follow(const DrawList& before, const DrawList& now, const DrawEntry** vb,
                  const DrawEntry** vn) {
    *vb = background_of(before);
    *vn = background_of(now);
    if (!*vb || !*vn || before.scene != now.scene) return false;
    const int limit = now.step_limit;
    return within_step((*vb)->map_x, (*vn)->map_x, limit) &&
           within_step((*vb)->map_y, (*vn)->map_y, limit);
}

}  // namespace

bool motion_between(const DrawList& before, const DrawList& now) {
    const DrawEntry *vb, *vn;
    if (!views_follow(before, now, &vb, &vn)) return false;
    // The view moved: the floor moves in the window.
    if (vb->map_x != vn->map_x || vb->map_y != vn->map_y) return true;
    // The view stands: only a walker found before, a step away at most.
    const int limit = now.step_limit;
    std::size_t hint = 0;
    for (const DrawEntry& e : now.entries) {
        if (e.what != DrawWhat::entity && e.what != DrawWhat::hero) continue;
        const DrawEntry* b = find_id(before, e.what, e.id, &hint);
        if (b && (b->map_x != e.map_x || b->map_y != e.map_y) &&
            within_step(b->map_x, e.map_x, limit) && within_step(b->map_y, e.map_y, limit))
            return true;
    }
    return false;
}

std::vector<DrawShift> motion_shifts(const DrawList& before, const DrawList& now, double t) {
    std::vector<DrawShift> shifts;
    const DrawEntry *vb, *vn;
    if (!views_follow(before, now, &vb, &vn)) return shifts;
    const int limit = now.step_limit;
    if (t < 0) t = 0;
    if (t > 1) t = 1;
    // The view's origin, between the two; what stands still on the map moves
    // the other way in the window.
    const int ox = between_of(vb->map_x, vn->map_x, t) - vn->map_x;
    const int oy = between_of(vb->map_y, vn->map_y, t) - vn->map_y;
    shifts.resize(now.entries.size());
    std::size_t hint = 0;
    for (std::size_t i = 0; i < now.entries.size(); ++i) {
        const DrawEntry& e = now.entries[i];
        DrawShift& s = shifts[i];
        switch (e.what) {
            case DrawWhat::background:
                s.dx = ox;
                s.dy = oy;
                break;
            case DrawWhat::entity:
            case DrawWhat::hero: {
                int mx = e.map_x, my = e.map_y;
                const DrawEntry* b = find_id(before, e.what, e.id, &hint);
                if (b && within_step(b->map_x, e.map_x, limit) &&
                    within_step(b->map_y, e.map_y, limit)) {
                    mx = between_of(b->map_x, e.map_x, t);
                    my = between_of(b->map_y, e.map_y, t);
                }
                s.dx = (mx - e.map_x) - ox;
                s.dy = (my - e.map_y) - oy;
                break;
            }
            case DrawWhat::puff:
                // Still on the map, where the destroyed one stood.
                s.dx = -ox;
                s.dy = -oy;
                break;
            case DrawWhat::status_line:
            case DrawWhat::paused:
                break;
        }
    }
    return shifts;
}

int picture_rate(int refresh) { return refresh >= 50 && refresh <= 240 ? refresh : 60; }

Presenter::Presenter(Screen& s, Painter& p) : screen(s), painter(p) {}

int Presenter::pictures_per_second() const { return picture_rate(screen.refresh_rate()); }

void Presenter::set_smooth(bool on) { smooth_on = on; }

void Presenter::show_frame(const DrawList& list) {
    pending = false;
    moved = false;
    const bool play_picture = list.has_background();
    if (play_picture) {
        if (have_now) before = now;
        now = list;
    }
    // Only when something moves: a still picture is shown as it is.
    const bool held = smooth_on && play_picture && have_now && motion_between(before, now);
    have_now = have_now || play_picture;
    if (!held) {
        screen.update_screen();
        return;
    }
    // The frame's picture is the one drawn now; it is shown at the end of
    // the pictures between.
    note_presented_picture(screen.get_screen());
    pending = true;
    rate = pictures_per_second();
}

void Presenter::between(Uint32 slept, Uint32 total) {
    if (!pending || total == 0) return;
    // Each picture shows the moment one picture later than now, so the
    // first one already moves and the last one is the turn's own.
    const double step = 1000.0 / rate;
    const double t = (slept + step) / total;
    if (t >= 1.0) {
        if (moved) painter.paint(now);
        moved = false;
        screen.show_picture();
        pending = false;
        return;
    }
    painter.paint_shifted(now, motion_shifts(before, now, t));
    moved = true;
    screen.show_picture();
}

void Presenter::finish_frame() {
    if (moved) painter.paint(now);
    moved = false;
    if (pending) screen.show_picture();
    pending = false;
}
