// One frame of play: the hero walks or strikes, items act, the dead leave,
// monsters chase and strike, and everything is put in the draw list.
#include <cstdlib>

#include "character.h"
#include "fgentitylist.h"
#include "fgentitylist_rules.h"
#include "tile_kinds.h"
#include "view.h"

namespace {
DrawRect draw_rect(const SDL_Rect& r) { return DrawRect{r.x, r.y, r.w, r.h}; }
}  // namespace

// The view follows the hero: it is placed anew and the whole window shows
// the map from its origin.
void FGEntityList::redraw_background() {
    if (!pinfo) return;
    update_view(pinfo);
    DrawEntry& v = frame.add(DrawWhat::background);
    v.map_x = pinfo->win_ax;
    v.map_y = pinfo->win_ay;
    v.src = DrawRect{pinfo->win_ax, pinfo->win_ay, pinfo->win_width, pinfo->win_height};
    v.dest = DrawRect{0, 0, pinfo->win_width, pinfo->win_height};
}

void FGEntityList::draw_entity(FGEntity* e) {
    const int slot =
        e->character ? e->direction * e->num_frames_action + e->current_frame : e->current_frame;
    if (!e->image(slot)) return;
    const SDL_Rect square = e->map_square();
    const bool shown = e->is_onscreen() && e->current_box.w > 0 && e->current_box.h > 0;
    // One just outside the view is listed for the pictures between turns.
    if (!shown && !square_near_view(pinfo, square.x, square.y)) return;
    DrawEntry& d = frame.add(DrawWhat::entity);
    d.kind = e->get_index();
    d.frame = slot;
    d.map_x = square.x;
    d.map_y = square.y;
    d.id = e->draw_id;
    if (!shown) {
        d.outside = true;
        d.dest = DrawRect{square.x - pinfo->win_ax, square.y - pinfo->win_ay, square.w, square.h};
        d.src = DrawRect{0, 0, square.w, square.h};
        return;
    }
    d.dest = draw_rect(e->current_box);
    d.src = draw_rect(e->portion_box);
    if (e->flash_turns > 0) {
        d.effects |= draw_effect::hit_flash;
        --e->flash_turns;
    }
}

void FGEntityList::draw_puffs() {
    for (Puff& p : puffs) {
        DrawEntry& d = frame.add(DrawWhat::puff);
        d.frame = p.age++;
        d.map_x = p.map_x;
        d.map_y = p.map_y;
        const int ts = pinfo->tilesize;
        d.dest = DrawRect{p.map_x - pinfo->win_ax, p.map_y - pinfo->win_ay, ts, ts};
        d.src = DrawRect{0, 0, ts, ts};
        d.id = p.id;
    }
    while (!puffs.empty() && puffs.front().age >= play_rules::puff_turns)
        puffs.erase(puffs.begin());
}

// A slide is one turn's move at most: never longer than a step.
static_assert(FGEntityList::corner_reach <= play_rules::hero_step, "a slide outruns a step");

void FGEntityList::touch_pass() {
    // Everything within one cell of the hero, diagonally too, on the cell
    // rule of items.
    const int tsize = pinfo->tilesize;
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
}

void FGEntityList::test(int dir, int phase) {
    const int tsize = pinfo->tilesize;
    int move_x = 0, move_y = 0;

    frame.clear();  // the turn's picture is drawn whole
    player.update();

    // The hero: standing or attacking, walking, or blocked.
    if (dir == DIR_NONE || player.get_phase()) {
        redraw_background();
        if (phase || player.get_phase()) {
            move_x = move_y = 0;
            if (player.get_action()) {
                check_fg_hit(pinfo->direction, player.current_box);
                play(play_rules::chop);
            }
            player.static_redraw_cycle(dir, phase);
        } else {
            player.static_redraw(dir, phase);
        }
    } else {
        int room = check_fg_bg_collisions(dir, player.current_box, play_rules::hero_step, move_x,
                                          move_y, 1);
        if (room)
            room = check_fg_walkable(dir, player.current_box, move_x, move_y, play_rules::hero_step,
                                     play_rules::hero_list_position);
        int slide_x = 0, slide_y = 0;
        // A push he faces already and that is stopped outright may slide him
        // onto a clear way beside it; turning always comes first.
        if (!room && corner_assist && dir == pinfo->direction)
            corner_slide(dir, pinfo->drux_ax, pinfo->drux_ay, slide_x, slide_y);
        if (room) {
            redraw_background();
            player.move(dir, move_x, move_y, phase);
            touch_pass();
        } else if (slide_x != 0 || slide_y != 0) {
            redraw_background();
            player.slide(slide_x, slide_y, phase);
            touch_pass();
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
            if (generator)
                ++generators_destroyed;
            else if (n->fgentity->character)
                ++monsters_destroyed;
            const SDL_Rect square = n->fgentity->map_square();
            puffs.push_back(Puff{square.x, square.y, 0, next_draw_id++});
            remove_node(n);
            play(play_rules::splat);
            if (generator) play(play_rules::generator_sample);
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
                play(play_rules::slice);
                if (e->get_index() == tile_kind::guardian) play(play_rules::guardian_sample);
            }
            if (move_x != 0 || move_y != 0) {
                const int amt = e->get_intelligence() / 10;
                if (check_fg_bg_collisions(d, e->box, amt, move_x, move_y, 0)) {
                    if (indexed && k != play_rules::hero_list_position)
                        indexed_monster_walkable(d, e->box, move_x, move_y, amt, k);
                    else
                        check_fg_walkable(d, e->box, move_x, move_y, amt, k);
                }
            }
        }
        e->update(move_x, move_y);
        if (indexed) square_index.moved(k);
        if (e->spacesaver) continue;
        if (e->is_onscreen()) {
            if (e->animate) activate_and_sound(e);
            draw_entity(e);
            if (e->character) e->update_frame();
        } else {
            draw_entity(e);  // only when near the view, for the pictures between
        }
    }

    draw_puffs();
    player.overlay();
}
