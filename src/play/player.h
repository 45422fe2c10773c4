// The hero on screen: applies his steps to the hero record, keeps the walk
// and staff-attack animation and puts him in the frame's draw list at his
// window position.
#ifndef QUENDRIK_PLAYER_H
#define QUENDRIK_PLAYER_H

#include "draw_list.h"
#include "fgentity.h"

class Player : public FGEntity {
  public:
    Player();
    ~Player() override;
    Player(const Player&) = default;
    Player& operator=(const Player&) = default;

    // The sprite goes into list (the frame's; not owned).
    void set_draw_list(DrawList* list);
    void set_drux_info(drux_info* p);

    // current_box takes the hero's map position; called first in every turn.
    void update();
    using FGEntity::update;  // the entity's step, which the hero's update() sits beside
    int get_phase();
    // 1 on the strike moment of an attack: the last attack frame, counter 0.
    int get_action();

    // Turn or step (each axis on its own, strict map bounds), then redraw.
    void move(int dir, int move_x, int move_y, int phase);
    // Corner assist: the hero, pushing the way he faces, is carried sideways
    // by by_x and by_y (one of them 0) without turning, under the map-edge
    // rule of a step, and his walk animates as a step's does.
    void slide(int by_x, int by_y, int phase);
    // Draw and take one animation step.
    void redraw(int phase);
    // Turn if asked, draw, no animation step.
    void static_redraw(int dir, int phase);
    // Turn if asked, then redraw.
    void static_redraw_cycle(int dir, int phase);
    // Draw the current state again, above the entities.
    void overlay();

    int get_current_frame() const { return current_frame; }
    int get_in_phase() const { return in_phase; }
    // Image slots drawn since the last update(), in drawing order (a turn
    // draws the hero twice: before the entities and as the overlay).
    int get_drawn_count() const { return drawn_count; }
    int get_drawn_slot(int i) const { return (i >= 0 && i < drawn_count) ? drawn[i] : -1; }

  private:
    int slot_for(int attack) const;
    void draw(int attack);
    void turn_to(int dir, int phase);
    void end_or_start_attack(int phase);

    DrawList* draw_list = nullptr;
    drux_info* record = nullptr;  // the hero record this sprite moves
    int num_frames_phase = 24;
    int attack_frames = 3;
    int frame_dir = 1;
    int in_phase = 0;
    int phase_rate_count = 0;
    int phase_rate_div = 1;
    int drawn[4] = {-1, -1, -1, -1};
    int drawn_count = 0;
};

#endif
