#include "fgentity.h"

#include "frame.h"
#include "geometry.h"

namespace {
// Cells are placed by the fixed tile size, not the record's tilesize.
constexpr int kCell = tile_size;
}  // namespace

FGEntity::FGEntity() {
    box = makerect(0, 0, 0, 0);
    current_box = makerect(0, 0, 0, 0);
    portion_box = makerect(0, 0, tile_size, tile_size);
}

FGEntity::~FGEntity() = default;

void FGEntity::set_location(int x, int y) {
    int w = kCell, h = kCell;
    if (SDL_Surface* s = image(0)) {
        w = s->w;
        h = s->h;
    }
    box = makerect(x, y, w, h);
    current_box = makerect(kCell * x, kCell * y, w, h);
}

int FGEntity::activate() { return 0; }
void FGEntity::update(int, int) {}
void FGEntity::set_teleport() { teleport = 1; }
void FGEntity::set_exit() { exit = 1; }
int FGEntity::find_dir(int&, int&) { return -1; }
void FGEntity::update_frame() {}
int FGEntity::get_intelligence() { return 1; }
void FGEntity::update_hitpoints(int) {}
int FGEntity::check_status() { return 0; }
int FGEntity::attack_status() { return 0; }
int FGEntity::spawn(int) { return 0; }
void FGEntity::get_spawn_info(int&) {}

void FGEntity::set_tiledata(Tiledata& t) {
    tiledata = t;
    name = tiledata.get_name();
}

void FGEntity::set_drux_info(drux_info* p) { pinfo = p; }
void FGEntity::set_fgentity_list(FGEntityList* new_list) { fge_list = new_list; }
void FGEntity::set_index(int i) { index = i; }
int FGEntity::get_index() { return index; }
void FGEntity::set_walkable(int i) { walkable = i; }
int FGEntity::is_onscreen() { return onscreen; }
SDL_Rect FGEntity::get_box() { return box; }
void FGEntity::set_name(std::string str) { name = std::move(str); }

SDL_Rect FGEntity::map_square() const {
    int ts = pinfo ? pinfo->tilesize : kCell;
    if (character) return makerect(box.x, box.y, ts, ts);
    return makerect(box.x * ts, box.y * ts, ts, ts);
}

SDL_Surface* FGEntity::image(int i) { return i < 0 ? nullptr : tiledata.get_image(i); }

bool square_visible(const drux_info* p, int ax, int ay) {
    const int ts = p->tilesize;
    auto inside = [](int lo, int v, int len) { return lo < v && v < lo + len; };
    bool h = inside(p->win_ax, ax, p->win_width) || inside(p->win_ax, ax + ts, p->win_width);
    bool v = inside(p->win_ay, ay, p->win_height) || inside(p->win_ay, ay + ts, p->win_height);
    return h && v;
}

bool square_near_view(const drux_info* p, int ax, int ay) {
    const int ts = p->tilesize;
    auto overlaps = [ts](int lo, int a, int len) { return a + ts > lo - ts && a < lo + len + ts; };
    return overlaps(p->win_ax, ax, p->win_width) && overlaps(p->win_ay, ay, p->win_height);
}

namespace {

// One axis of a square clipped to the window: where its visible part starts
// on screen, how long it is and where it starts in the image.
struct AxisClip {
    int screen, len, image;
};

AxisClip clip_axis(int a, int win_a, int win_len, int ts) {
    AxisClip c{a - win_a, ts, 0};
    if (a < win_a) {
        c.len = ts - (win_a - a);
        c.screen = 0;
        c.image = ts - c.len;
    }
    if (a + ts > win_a + win_len) {
        c.len = win_a + win_len - a;
        c.screen = win_len - c.len;
        c.image = 0;
    }
    // A square that a move took wholly out of the window has nothing to show;
    // a negative length must not wrap to 65535 in the 16-bit rectangle.
    if (c.len < 0) c.len = 0;
    return c;
}

}  // namespace

void clip_to_window(const drux_info* p, int ax, int ay, SDL_Rect& dest, SDL_Rect& src) {
    const AxisClip h = clip_axis(ax, p->win_ax, p->win_width, p->tilesize);
    const AxisClip v = clip_axis(ay, p->win_ay, p->win_height, p->tilesize);
    dest = makerect(h.screen, v.screen, h.len, v.len);
    src = makerect(h.image, v.image, h.len, v.len);
}
