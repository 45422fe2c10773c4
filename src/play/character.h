// A monster: chases the hero while it is in the window, strikes him when it
// stands next to him, walks a random detour when it has been blocked for long,
// and dies when the hero's staff has taken all its hit points.
#ifndef QUENDRIK_CHARACTER_H
#define QUENDRIK_CHARACTER_H

#include "fgentity.h"

class Character : public FGEntity {
  public:
    Character();
    ~Character() override;

    void set_drux_info(drux_info* p);
    // ranged, hit points and damage; then the speed class by tile index
    // (call after set_index): intelligence 50, 40 or 30.
    void set_tileinfo(int first_prop, int second_prop, int third_prop);

    // Both rectangles at (32 x, 32 y): a monster's box is in map pixels.
    void set_location(int x, int y) override;
    void update(int move_x, int move_y) override;
    int find_dir(int& move_x, int& move_y) override;
    void update_frame() override;
    int get_intelligence() override;
    void update_hitpoints(int force) override;
    int check_status() override;
    int attack_status() override;

    int ranged = 0;
    int hitpoints = 0;
    int dead = 0;
    int num_frames = 24;
    int intelligence = 10;
    int frame_dir = 1;
    int stuck_count = 0;
    int random_count = 100;
    int dir_count = 0;
    float stuck_x = -1.0f;
    float stuck_y = -1.0f;
    int attack_flag = 0;
    int attack_count = 10000000;
    int stuck_dir = 0;
    int still_stuck = 0;
};

#endif
