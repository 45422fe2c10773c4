#include "fgentitylist.h"

#include <algorithm>
#include <cstdlib>

#include "bgdraw.h"
#include "bgentity.h"
#include "character.h"
#include "screen.h"
#include "sound.h"
#include "tiledata.h"
#include "tiles.h"

namespace {

constexpr int kHeroStep = 10;
constexpr int kHeroListPosition = 9999;
const char* const kChop = "data/sounds/samples/chop.wav";
const char* const kSplat = "data/sounds/samples/splat.wav";
const char* const kSlice = "data/sounds/samples/slice.wav";
const char* const kUgh = "data/sounds/samples/ugh.wav";
// Our additions to the classic sounds: the events of play. A sample list
// without one of them leaves that event silent, as before.
const char* const kKeySample = "data/sounds/samples/key.wav";
const char* const kTreasureSample = "data/sounds/samples/treasure.wav";
const char* const kPowerUpSample = "data/sounds/samples/powerup.wav";
const char* const kDoorSample = "data/sounds/samples/door.wav";
const char* const kTeleportSample = "data/sounds/samples/teleport.wav";
const char* const kTrapSample = "data/sounds/samples/trap.wav";
const char* const kGeneratorSample = "data/sounds/samples/generator.wav";

bool north_going(int d) { return d == DIR_NW || d == DIR_N || d == DIR_NE; }
bool south_going(int d) { return d == DIR_SE || d == DIR_S || d == DIR_SW; }
bool east_going(int d) { return d == DIR_NE || d == DIR_E || d == DIR_SE; }
bool west_going(int d) { return d == DIR_SW || d == DIR_W || d == DIR_NW; }
bool is_door(int i) { return i >= 197 && i <= 200; }

// Division and remainder rounding towards minus infinity. For every probe
// inside the map they equal the machine's truncating rule; a probe left of or
// above the map then falls into column or row -1, outside the grid, and the
// step is still cut flush at the map's edge.
int floor_div(int a, int b) { return (a >= 0) ? a / b : -((-a + b - 1) / b); }
int floor_mod(int a, int b) { return a - floor_div(a, b) * b; }

// Moves (x, y) by amt in each axis the direction uses.
void step_point(int dir, int amt, int& x, int& y) {
    if (dir < 0 || dir > 7) return;
    if (north_going(dir)) y -= amt;
    if (south_going(dir)) y += amt;
    if (east_going(dir)) x += amt;
    if (west_going(dir)) x -= amt;
}

}  // namespace

FGEntityList::FGEntityList() {}

FGEntityList::~FGEntityList() {
    while (first) remove_node(first);
}

void FGEntityList::add_fgentity(FGEntity* fgentity) {
    if (!fgentity) return;
    node* n = new node;
    n->fgentity = fgentity;
    n->next = nullptr;
    n->index = fgentity->get_index();
    add_node(n);
    fgentity->set_fgentity_list(this);
    node_count += 1;
    index += 1;
}

void FGEntityList::add_node(node* new_node) {
    if (!new_node) return;
    if (!first) {
        first = new_node;
        return;
    }
    node* last = first;
    while (last->next) last = last->next;
    last->next = new_node;
}

void FGEntityList::remove_node(node* bye_node) {
    if (!bye_node || !first) return;
    if (bye_node == first) {
        first = bye_node->next;
    } else {
        node* before = first;
        while (before->next && before->next != bye_node) before = before->next;
        if (before->next != bye_node) return;  // not in this chain
        before->next = bye_node->next;
    }
    // Nothing refers to the entity once its node is gone: it is destroyed
    // here, so a long game does not collect the dead and the used up. Its
    // kind's images and descriptor belong to the catalogue and stay.
    delete bye_node->fgentity;
    delete bye_node;
    node_count -= 1;
}

void FGEntityList::delete_all() {
    const int count = node_count;
    for (int i = 0; i < count && first; ++i) remove_node(first);
    while (first) remove_node(first);
    node_count = 0;
    first = nullptr;
    index = 0;
}

void FGEntityList::set_bgentity(BGEntity* bge) { bgentity = bge; }
void FGEntityList::set_background_draw(BGDraw& bgd) { bgdraw = &bgd; }
void FGEntityList::set_screen(Screen& s) { screen = &s; }
void FGEntityList::set_sound(Sound* snd) { sound = snd; }
void FGEntityList::set_tiles(Tiles& t) { tiles = &t; }
void FGEntityList::set_player(Player& p) { player = p; }
void FGEntityList::set_drux_info(drux_info* p) { pinfo = p; }

FGEntity* FGEntityList::get_entity(int k) {
    node* n = first;
    for (int i = 0; n && i < k; ++i) n = n->next;
    return (n && k >= 0) ? n->fgentity : nullptr;
}

int FGEntityList::activate_and_sound(FGEntity* e) {
    const int index = e->get_index();
    const int was_animate = e->animate, was_teleport = e->teleport;
    const int used = e->activate();
    if (used) {
        if (index == 193)
            play(kKeySample);
        else if ((index >= 201 && index <= 207) || index == 221)
            play(kPowerUpSample);
        else if (index >= 208 && index <= 215)
            play(kTreasureSample);
        else if (index >= 217 && index <= 220)
            play(kTrapSample);
    } else if (is_door(index) && !was_animate && e->animate) {
        play(kDoorSample);
    } else if (index == 194 && was_teleport && !e->teleport) {
        play(kTeleportSample);
    }
    return used;
}

void FGEntityList::play(const char* sample) {
    if (sound) sound->play_sample_name(sample);
    if (sample_listener) sample_listener(sample);
}

void FGEntityList::set_sample_listener(std::function<void(const std::string&)> listener) {
    sample_listener = std::move(listener);
}

void FGEntityList::redraw_background() {
    if (bgdraw) bgdraw->initialize();
}

bool FGEntityList::cell_blocks(int c, int r) {
    // Outside the grid counts as wall: no cell is read beyond the map.
    if (!bgentity || c < 0 || r < 0 || c >= pinfo->map_width_in_tiles ||
        r >= pinfo->map_height_in_tiles)
        return true;
    return bgentity[r * pinfo->map_width_in_tiles + c].is_walkable() == 0;
}

int FGEntityList::check_fg_bg_collisions(int dir, SDL_Rect fge_box, int move_amt, int& move_x,
                                         int& move_y, int player_flag) {
    const int ts = pinfo->tilesize;
    int move_xt = move_x, move_yt = move_y;
    if (player_flag) {
        // The hero's step is a length per axis; an axis his direction does not
        // use has none, so walking straight into a wall leaves no step at all.
        move_x = east_going(dir) || west_going(dir) ? move_amt : 0;
        move_y = north_going(dir) || south_going(dir) ? move_amt : 0;
        if (dir == -1) {
            move_x = move_y = 0;
            return 0;
        }
    }
    if (dir >= 0 && dir <= 7) {
        const int bx = fge_box.x, by = fge_box.y;
        int x = bx, y = by;
        if (east_going(dir)) x = bx + move_amt + ts;
        if (west_going(dir)) x = bx - move_amt;
        if (north_going(dir)) y = by - move_amt;
        if (south_going(dir)) y = by + move_amt + ts;
        const int c = floor_div(x, ts), r = floor_div(y, ts);
        const int xm = floor_mod(x, ts), ym = floor_mod(y, ts);
        move_xt = move_yt = move_amt;

        // Vertical part: the probe row, and the next column when the square
        // straddles two (to the left for east-going, else to the right).
        if (north_going(dir) || south_going(dir)) {
            const int other_c = east_going(dir) ? c - 1 : c + 1;
            bool blocked = cell_blocks(c, r) || (xm > 0 && cell_blocks(other_c, r));
            if (blocked) {
                if (south_going(dir) && ym <= move_amt) move_yt = move_amt - ym;
                if (north_going(dir) && ts - ym <= move_amt) move_yt = floor_mod(y + move_amt, ts);
            }
        }
        // Horizontal part: the probe column, and the next row when the square
        // straddles two (above for south-going, else below).
        if (east_going(dir) || west_going(dir)) {
            const int other_r = south_going(dir) ? r - 1 : r + 1;
            bool blocked = cell_blocks(c, r) || (ym > 0 && cell_blocks(c, other_r));
            if (blocked) {
                if (east_going(dir) && xm <= move_amt) move_xt = move_amt - xm;
                if (west_going(dir) && ts - xm <= move_amt) move_xt = floor_mod(x + move_amt, ts);
            }
        }
    }
    if (player_flag) {
        if (move_x > move_xt) move_x = move_xt;
        if (move_y > move_yt) move_y = move_yt;
    } else {
        if (std::abs(move_x) > move_xt) {
            if (west_going(dir)) move_x = -move_xt;
            if (east_going(dir)) move_x = move_xt;
        }
        if (std::abs(move_y) > move_yt) {
            if (north_going(dir)) move_y = -move_yt;
            if (south_going(dir)) move_y = move_yt;
        }
    }
    return (move_x != 0 || move_y != 0) ? 1 : 0;
}

int FGEntityList::check_door_space(int chk_x, int chk_y) {
    const int ts = pinfo->tilesize;
    for (node* n = first; n; n = n->next) {
        SDL_Rect sq = n->fgentity->map_square();
        if (std::abs(sq.x - chk_x) < ts && std::abs(sq.y - chk_y) < ts) return 0;
    }
    return 1;
}

int FGEntityList::check_fg_walkable(int dir, SDL_Rect char_box, int& move_x, int& move_y,
                                    int move_amt, int list_count) {
    const int ts = pinfo->tilesize;
    const bool check_player = (list_count == kHeroListPosition);
    int prx = char_box.x, pry = char_box.y;
    step_point(dir, move_amt, prx, pry);

    int k = 0;
    for (node* n = first; n; n = n->next, ++k) {
        if (!check_player && k == list_count) continue;  // the hero skips no node
        FGEntity* e = n->fgentity;
        const SDL_Rect fgr = e->map_square();
        int i = e->get_index();
        if (!(std::abs(fgr.x - prx) < ts && std::abs(fgr.y - pry) < ts)) continue;
        if (check_player) {
            if (is_door(i)) {
                // A closed, idle door is knocked; it stays in the way this step.
                if (e->animate == 0 && e->current_frame == 0) i = activate_and_sound(e);
                if (is_door(i)) {
                    // Aligning the hero on a door he walks through; the space
                    // test always finds the door itself, so it never aligns.
                    if ((dir == DIR_N || dir == DIR_S) && std::abs(fgr.x - prx) <= 4 &&
                        check_door_space(fgr.x, pry)) {
                        pinfo->drux_ax = fgr.x;
                        pinfo->win_ax = ts / 2 + pinfo->drux_ax - pinfo->win_width / 2;
                        if (pinfo->win_ax < 0) pinfo->win_ax = 0;
                        if (pinfo->win_ax + pinfo->win_width > pinfo->map_width)
                            pinfo->win_ax = pinfo->map_width - pinfo->win_width;
                    }
                    if ((dir == DIR_E || dir == DIR_W) && std::abs(fgr.y - pry) <= 4 &&
                        check_door_space(prx, fgr.y)) {
                        pinfo->drux_ay = fgr.y;
                        pinfo->win_ay = ts / 2 + pinfo->drux_ay - pinfo->win_height / 2;
                        if (pinfo->win_ay < 0) pinfo->win_ay = 0;
                        if (pinfo->win_ay + pinfo->win_height > pinfo->map_height)
                            pinfo->win_ay = pinfo->map_height - pinfo->win_height;
                    }
                }
            } else if (i == 194) {
                e->set_teleport();
                move_x = move_y = 0;
                break;
            } else if (i == 195) {
                e->set_exit();
                break;
            }
        }
        if (e->walkable == 0 && e->spacesaver == 0) move_x = move_y = 0;
    }
    return (move_x != 0 || move_y != 0) ? 1 : 0;
}

void FGEntityList::check_fg_hit(int dir, SDL_Rect char_box) {
    const int ts = pinfo->tilesize;
    int prx = char_box.x, pry = char_box.y;
    step_point(dir, kHeroStep, prx, pry);
    for (node* n = first; n; n = n->next) {
        FGEntity* e = n->fgentity;
        const SDL_Rect fgr = e->map_square();
        if (!(std::abs(fgr.x - prx) < ts && std::abs(fgr.y - pry) < ts)) continue;
        if (!e->character && !e->generator_flag) continue;
        if (e->character) play(kUgh);
        e->update_hitpoints(pinfo->damage);
    }
}

void FGEntityList::spawn() {
    for (node* n = first; n; n = n->next) {
        FGEntity* gen = n->fgentity;
        if (!gen->spawn(0) || gen->generator_flag != 1) continue;

        const int gx = gen->box.x, gy = gen->box.y;
        const int mw = pinfo->map_width_in_tiles, mh = pinfo->map_height_in_tiles;
        int flag[9] = {0};
        for (int k = 0; k < 9; ++k) {
            const int i = k / 3, j = k % 3;
            const int c = gx - 1 + j, r = gy - 1 + i;
            if (k == 4) continue;
            if (gx == 0 && j == 0) continue;
            if (gx == mw - 1 && j == 2) continue;
            if (gy == 0 && i == 0) continue;
            if (gy == mh - 1 && i == 2) continue;
            flag[k] = cell_blocks(c, r) ? 0 : 1;
        }
        // A candidate next to (or under) a blocking entity or the hero is
        // refused; generators never occupy a candidate.
        const int gen_index = gen->get_index();
        for (int k = 0; k < 9; ++k) {
            if (!flag[k]) continue;
            const int grx = 32 * (gx - 1 + k % 3), gry = 32 * (gy - 1 + k / 3);
            for (node* m = first; m && flag[k]; m = m->next) {
                FGEntity* e = m->fgentity;
                if (e->walkable != 0 || e->spacesaver != 0 || e->get_index() == gen_index) continue;
                const SDL_Rect sq = e->map_square();
                if (std::abs(sq.x - grx) <= 32 && std::abs(sq.y - gry) <= 32) flag[k] = 0;
            }
            if (std::abs(pinfo->drux_ax - grx) <= 32 && std::abs(pinfo->drux_ay - gry) <= 32)
                flag[k] = 0;
        }
        int winner = -1;
        for (int k = 8; k >= 0; --k) {
            if (flag[k]) {
                winner = k;
                break;
            }
        }
        if (winner < 0) {
            gen->spawn(1);  // no room: try again four polls later
            continue;
        }
        int mindex = 0;
        gen->get_spawn_info(mindex);
        if (!tiles || mindex < 177 || mindex > 192) continue;
        Tiledata* kind = tiles->get_tiledata(mindex);
        tile_info* desc = kind ? kind->get_tile_info() : nullptr;
        if (!kind || !desc) continue;
        Character* monster = new Character;
        monster->set_index(mindex);
        monster->set_tileinfo(desc->first_prop, desc->second_prop, desc->third_prop);
        monster->set_walkable(0);
        monster->set_tiledata(*kind);
        monster->set_drux_info(pinfo);
        monster->set_location(gx - 1 + winner % 3, gy - 1 + winner / 3);
        add_fgentity(monster);
    }
}

int FGEntityList::SquareIndex::cell_of(const FGEntity* e) const {
    const SDL_Rect sq = e->map_square();
    const int c = std::min(std::max(floor_div(sq.x, ts), 0), cols - 1);
    const int r = std::min(std::max(floor_div(sq.y, ts), 0), rows - 1);
    return r * cols + c;
}

void FGEntityList::SquareIndex::build(node* first, const drux_info* p) {
    ts = p->tilesize;
    cols = std::max(p->map_width_in_tiles, 1);
    rows = std::max(p->map_height_in_tiles, 1);
    head.assign(static_cast<size_t>(cols) * rows, -1);
    next.clear();
    cell.clear();
    entity.clear();
    for (node* n = first; n; n = n->next) {
        const int k = static_cast<int>(entity.size());
        const int c = cell_of(n->fgentity);
        entity.push_back(n->fgentity);
        cell.push_back(c);
        next.push_back(head[c]);
        head[c] = k;
    }
}

void FGEntityList::SquareIndex::moved(int k) {
    const int to = cell_of(entity[k]);
    const int from = cell[k];
    if (to == from) return;
    int* link = &head[from];
    while (*link != k) link = &next[*link];
    *link = next[k];
    next[k] = head[to];
    head[to] = k;
    cell[k] = to;
}

void FGEntityList::indexed_monster_walkable(int dir, SDL_Rect char_box, int& move_x, int& move_y,
                                            int move_amt, int k) {
    const SquareIndex& ix = square_index;
    const int ts = ix.ts;
    int prx = char_box.x, pry = char_box.y;
    step_point(dir, move_amt, prx, pry);
    // An entity overlaps the stepped square only when the cell of its corner
    // is at most one away from the cell of the square's corner.
    const int pc = floor_div(prx, ts), pr = floor_div(pry, ts);
    const int c0 = std::min(std::max(pc - 1, 0), ix.cols - 1);
    const int c1 = std::min(std::max(pc + 1, 0), ix.cols - 1);
    const int r0 = std::min(std::max(pr - 1, 0), ix.rows - 1);
    const int r1 = std::min(std::max(pr + 1, 0), ix.rows - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (int j = ix.head[r * ix.cols + c]; j >= 0; j = ix.next[j]) {
                if (j == k) continue;
                const FGEntity* e = ix.entity[j];
                const SDL_Rect fgr = e->map_square();
                if (std::abs(fgr.x - prx) < ts && std::abs(fgr.y - pry) < ts && e->walkable == 0 &&
                    e->spacesaver == 0) {
                    move_x = move_y = 0;
                    return;
                }
            }
}

void FGEntityList::draw_entity(FGEntity* e) {
    const int slot =
        e->character ? e->direction * e->num_frames_action + e->current_frame : e->current_frame;
    SDL_Surface* img = e->image(slot);
    if (img && screen && e->current_box.w > 0 && e->current_box.h > 0)
        screen->blit_part(img, e->portion_box, e->current_box);
}

void FGEntityList::test(int dir, int phase) {
    const int tsize = pinfo->tilesize;
    int move_x = 0, move_y = 0;

    player.update();

    // The hero: standing or attacking, walking, or blocked.
    if (dir == -1 || player.get_phase()) {
        redraw_background();
        if (phase || player.get_phase()) {
            move_x = move_y = 0;
            if (player.get_action()) {
                check_fg_hit(pinfo->direction, player.current_box);
                play(kChop);
            }
            player.static_redraw_cycle(dir, phase);
        } else {
            player.static_redraw(dir, phase);
        }
    } else {
        int room = check_fg_bg_collisions(dir, player.current_box, kHeroStep, move_x, move_y, 1);
        if (room)
            room = check_fg_walkable(dir, player.current_box, move_x, move_y, kHeroStep,
                                     kHeroListPosition);
        if (room) {
            redraw_background();
            player.move(dir, move_x, move_y, phase);
            // Touch pass: everything within one cell of the hero, diagonally
            // too, on the cell rule of items.
            const int prx = pinfo->drux_ax, pry = pinfo->drux_ay;
            for (node* n = first; n;) {
                node* next = n->next;
                FGEntity* e = n->fgentity;
                const int ex = e->box.x * tsize, ey = e->box.y * tsize;
                if (std::abs(ex - prx) <= tsize && std::abs(ey - pry) <= tsize) {
                    if (activate_and_sound(e)) remove_node(n);
                }
                n = next;
            }
        } else {
            redraw_background();
            player.static_redraw_cycle(dir, phase);
        }
    }

    // Status pass: the dead leave.
    for (node* n = first; n;) {
        node* next = n->next;
        if (n->fgentity->check_status()) {
            const bool generator = n->fgentity->generator_flag != 0;
            remove_node(n);
            play(kSplat);
            if (generator) play(kGeneratorSample);
        }
        n = next;
    }

    // Entity pass: monsters choose and strike; everything updates and draws.
    // Nothing joins or leaves the chain in this pass, and only a monster's
    // own update moves it, so the index follows each move as it is made.
    // (Position 9999 is the hero's mark in the plain query: a monster that
    // far down the chain keeps the plain scan.)
    const bool indexed = use_square_index && tsize > 0;
    if (indexed) square_index.build(first, pinfo);
    int k = 0;
    for (node* n = first; n; n = n->next, ++k) {
        FGEntity* e = n->fgentity;
        move_x = move_y = 0;
        if (e->character) {
            const int d = e->find_dir(move_x, move_y);
            if (e->attack_status()) {
                pinfo->hitpoints =
                    add_clamped(pinfo->hitpoints, -static_cast<long long>(e->damage));
                if (pinfo->hitpoints < 0) pinfo->dead = 1;
                play(kSlice);
            }
            if (move_x != 0 || move_y != 0) {
                const int amt = e->get_intelligence() / 10;
                if (check_fg_bg_collisions(d, e->box, amt, move_x, move_y, 0)) {
                    if (indexed && k != kHeroListPosition)
                        indexed_monster_walkable(d, e->box, move_x, move_y, amt, k);
                    else
                        check_fg_walkable(d, e->box, move_x, move_y, amt, k);
                }
            }
        }
        e->update(move_x, move_y);
        if (indexed) square_index.moved(k);
        if (!e->spacesaver && e->is_onscreen()) {
            if (e->animate) activate_and_sound(e);
            draw_entity(e);
            if (e->character) e->update_frame();
        }
    }

    player.overlay();
}
