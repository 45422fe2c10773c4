/*
 * Moves the hero inside the shared record and draws him from it. A turn starts with update(),
 * which empties the log of drawn slots; then a step, slide or static call changes the state and
 * draws, and overlay() draws that state again. Steps and slides end in redraw(), which draws first
 * and then advances the animation. The record must be set before any of this, because position,
 * direction and map size are read from it.
 */
#include "player.h"

#include "frame.h"

Player::Player() {}

Player::~Player() = default;

void Player::set_draw_list(DrawList* list) { draw_list = list; }

void Player::set_drux_info(drux_info* p) {
    record = p;
    FGEntity::set_drux_info(p);
}

void Player::update() {
    onscreen = 1;
    current_box.x = static_cast<Sint16>(record->drux_ax);
    current_box.y = static_cast<Sint16>(record->drux_ay);
    drawn_count = 0;
}

int Player::get_phase() { return in_phase; }

int Player::get_action() {
    // The counter is 0 just after the frame has advanced, so the next redraw() ends the strike
    // moment although the last frame is still showing.
    return (in_phase && phase_rate_count == 0 && current_frame == attack_frames - 1) ? 1 : 0;
}

int Player::slot_for(int attack) const {
    // Three frames for each direction, with the attack images 24 slots later: direction 2, frame 1
    // is slot 7 walking and 31 attacking.
    int slot = record->direction * attack_frames + current_frame;
    return attack ? slot + num_frames_phase : slot;
}

void Player::draw(int attack) {
    const int slot = slot_for(attack);
    // The slot is logged even when no image exists; past four, drawing goes on without logging.
    if (drawn_count < 4) drawn[drawn_count++] = slot;
    if (!image(slot) || !draw_list) return;  // a kind without this image draws nothing
    DrawEntry& e = draw_list->add(DrawWhat::hero);
    e.kind = index;
    e.frame = slot;
    e.map_x = record->drux_ax;
    e.map_y = record->drux_ay;
    e.dest = DrawRect{record->drux_x, record->drux_y, record->tilesize, record->tilesize};
    e.id = hero_id;
}

void Player::move(int dir, int move_x, int move_y, int phase) {
    // A change of direction uses up the call: the hero turns but does not step.
    if (dir != record->direction) {
        current_frame = 0;
        record->direction = dir;
    } else {
        const int ts = record->tilesize;
        // Each axis is tested and applied on its own, so a diagonal step can
        // go on along one axis at a map edge. A step that would reach the edge
        // is not shortened, it is not taken.
        if (dir == DIR_NE || dir == DIR_E || dir == DIR_SE) {
            // On a map 640 wide with 32 pixel tiles, a step of 4 from 604 gives 640, which is not
            // below 640, so he stays at 604.
            if (record->drux_ax + move_x + ts < record->map_width) record->drux_ax += move_x;
        }
        if (dir == DIR_SW || dir == DIR_W || dir == DIR_NW) {
            if (record->drux_ax - move_x > 0) record->drux_ax -= move_x;
        }
        if (dir == DIR_NW || dir == DIR_N || dir == DIR_NE) {
            if (record->drux_ay - move_y > 0) record->drux_ay -= move_y;
        }
        if (dir == DIR_SE || dir == DIR_S || dir == DIR_SW) {
            if (record->drux_ay + move_y + ts < record->map_height) record->drux_ay += move_y;
        }
    }
    redraw(phase);
}

void Player::slide(int by_x, int by_y, int phase) {
    const int ts = record->tilesize;
    const int x = record->drux_ax + by_x, y = record->drux_ay + by_y;
    if (x > 0 && x + ts < record->map_width) record->drux_ax = x;
    if (y > 0 && y + ts < record->map_height) record->drux_ay = y;
    redraw(phase);
}

void Player::end_or_start_attack(int phase) {
    // Ending comes before starting, so a held attack begins again in the same call.
    if (in_phase && current_frame == 0) in_phase = 0;
    if (phase && !in_phase) in_phase = 1;
}

void Player::redraw(int phase) {
    // Turning round at both ends keeps the frame within 0 to 2: 0, 1, 2, 1, 0.
    if (current_frame == attack_frames - 1) frame_dir = -1;
    if (current_frame == 0) frame_dir = 1;
    draw(phase == 1 || in_phase);
    // Walking advances at each redraw, an attack at every second one, as phase_rate_div is 1.
    if (phase == 0 && in_phase == 0) {
        current_frame += frame_dir;
    } else if (phase_rate_count == phase_rate_div) {
        current_frame += frame_dir;
        phase_rate_count = 0;
    } else {
        phase_rate_count += 1;
    }
    end_or_start_attack(phase);
}

void Player::turn_to(int dir, int phase) {
    if (dir != record->direction && dir != DIR_NONE && phase == 0) {
        current_frame = 0;
        record->direction = dir;
    }
}

void Player::static_redraw(int dir, int phase) {
    turn_to(dir, phase);
    draw(phase == 1 || in_phase);
    end_or_start_attack(phase);
}

void Player::static_redraw_cycle(int dir, int phase) {
    turn_to(dir, phase);
    redraw(phase);
}

void Player::overlay() { draw(in_phase); }
