// The play engine: every monster and item of the level in one chain, in the
// order they were added, with what play needs around them (the cells, the
// hero sprite, the sound manager, the catalogue and the hero record). A turn
// draws nothing: it says what the frame shows in the list's draw list. The
// hero is not in the chain; he is the player member.
#ifndef QUENDRIK_FGENTITYLIST_H
#define QUENDRIK_FGENTITYLIST_H

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "draw_list.h"
#include "fgentity.h"
#include "misc.h"
#include "player.h"

class BGEntity;
class Sound;
class Tiles;

class FGEntityList {
  public:
    // One link of the chain. The chain is singly linked; previous is never
    // set. index is the entity's tile index when it was added.
    struct node {
        FGEntity* fgentity = nullptr;
        node* next = nullptr;
        node* previous = nullptr;
        int index = 0;
    };

    FGEntityList();
    // Destroys the nodes still in the chain and their entities.
    ~FGEntityList();
    FGEntityList(const FGEntityList&) = delete;
    FGEntityList& operator=(const FGEntityList&) = delete;

    // Appends the entity at the tail and tells it its list. The list owns the
    // entity from now on (it must come from new): an entity that leaves the
    // chain is destroyed with its node.
    void add_fgentity(FGEntity* fgentity);
    // Appends new_node at the tail; a null node is ignored.
    void add_node(node* new_node);
    // Unlinks bye_node (which must be in the chain) and destroys it together
    // with its entity.
    void remove_node(node* bye_node);
    // Removes every node front to back; index and node_count become 0.
    void delete_all();

    void set_bgentity(BGEntity* bge);
    void set_sound(Sound* snd);
    void set_tiles(Tiles& t);
    // The list's player becomes a copy of p (tile data, counters), drawn into
    // the list's draw list.
    void set_player(Player& p);
    void set_drux_info(drux_info* p);

    // Collision and walkability queries.
    // Cuts the step so that the mover ends flush against blocking cells; a
    // probe outside the map counts as a blocking cell. 1 when a step is left.
    int check_fg_bg_collisions(int dir, SDL_Rect fge_box, int move_amt, int& move_x, int& move_y,
                               int player);
    // Cancels a step that would overlap a blocking entity; for the hero
    // (list_count 9999) knocks on doors and flags teleporters and exits.
    int check_fg_walkable(int dir, SDL_Rect char_box, int& move_x, int& move_y, int move_amt,
                          int list_count);
    // The hero's strike: every monster and generator within reach is hit.
    void check_fg_hit(int dir, SDL_Rect char_box);
    // 1 unless some entity's map square lies within a tile of (chk_x, chk_y).
    int check_door_space(int chk_x, int chk_y);

    // Corner assist, an addition (off, the hero's pushes follow the classic
    // rule exactly): when a straight push of the hero is stopped outright by
    // a wall or a blocking thing and a clear way lies at most corner_reach
    // pixels to one side (a doorway he is not quite lined up with, the end
    // of a wall, a monster's corner), he slides sideways onto it instead.
    static constexpr int corner_reach = 8;  // a quarter of a tile
    void set_corner_assist(bool on) { corner_assist = on; }
    bool get_corner_assist() const { return corner_assist; }
    // The slide for a push in dir from the hero's square at (x, y): the
    // signed pixels along the other axis (slide_x or slide_y), both 0 when
    // the push is clear already or no clear way lies within reach; the
    // nearer way wins. A way is clear when the square beside him is free of
    // walls and of everything that blocks, and a push of one pixel from
    // there meets nothing that blocks but a door (a door he pushes against
    // is knocked on and opens). Asks nothing of the entities: no door is
    // knocked, no teleporter flagged.
    void corner_slide(int dir, int x, int y, int& slide_x, int& slide_y);
    // The hero's square at (x, y) lies inside the map as his steps keep it
    // and overlaps no blocking cell and no entity that blocks (doors left out
    // when doors_pass).
    bool hero_square_free(int x, int y, bool doors_pass);

    // Lets generators whose countdown ran out place a monster next to them.
    void spawn();
    // One frame of play: dir the direction code or -1, phase 1 while the
    // attack key is down. What it shows is appended to draw_list(), in the
    // order it is to be drawn: the view, the hero, the entities in view in
    // chain order, the hero again on top.
    void test(int dir, int phase);

    // The frame's draw list: the game empties it at the start of a frame and
    // the display draws it at the end.
    DrawList& draw_list() { return frame; }

    // Called with the name of every sample the play logic plays (after it is
    // handed to the sound manager); empty by default. Tests and recorders
    // listen here.
    void set_sample_listener(std::function<void(const std::string&)> listener);

    // The monsters' walkability queries in the turn look only at the entities
    // near the step, through an index of the chain by cell, instead of
    // scanning the whole chain: the same answers, at a cost that grows with
    // the crowd around a monster rather than with the whole level. On by
    // default; tests turn it off to compare with the plain scan.
    void set_square_index(bool on) { use_square_index = on; }

    // Read access for the game and for tests.
    node* get_first() { return first; }
    Player& get_player() { return player; }
    int get_index() const { return index; }
    // The entity at chain position k (from 0), or nullptr.
    FGEntity* get_entity(int k);

    int node_count = 0;
    // What the hero has struck down since the game last set these to 0.
    int monsters_destroyed = 0;
    int generators_destroyed = 0;

  private:
    // The chain's entities bucketed by the cell of their map square's
    // top-left corner (positions outside the map go to the nearest edge
    // cell). Its storage is kept from turn to turn.
    struct SquareIndex {
        int cols = 0, rows = 0, ts = 0;
        std::vector<int> head;  // first slot of each cell, -1 for none
        std::vector<int> next;  // next slot in the same cell
        std::vector<int> cell;  // the cell each slot is in
        std::vector<FGEntity*> entity;
        int cell_of(const FGEntity* e) const;
        void build(node* first, const drux_info* p);
        // Slot k's entity moved: puts it in the bucket of its new square.
        void moved(int k);
        // A new entity at the end of the chain (a monster just spawned).
        void add(FGEntity* e);
    };
    // The monster query of the entity pass for the entity in slot k of the
    // index: cancels the step when an entity that blocks, other than the
    // monster itself, overlaps its square after a full step.
    void indexed_monster_walkable(int dir, SDL_Rect char_box, int& move_x, int& move_y,
                                  int move_amt, int k);

    bool cell_blocks(int c, int r);
    void play(const char* sample);
    // activate() with the sound of what it did: a key, a power-up, treasure
    // or a trap used up, a door starting to open, a teleport.
    int activate_and_sound(FGEntity* e);
    void redraw_background();
    // Everything within one cell of the hero acts on him (after he moved).
    void touch_pass();
    void draw_entity(FGEntity* e);

    BGEntity* bgentity = nullptr;
    node* first = nullptr;
    node* last = nullptr;  // the chain's tail, where add_node appends
    int index = 0;
    Player player;
    DrawList frame;
    // Where monsters and generators were destroyed lately, and how many turns
    // ago: the puffs the turn shows there.
    struct Puff {
        int map_x, map_y, age;
        std::uint32_t id;
    };
    std::vector<Puff> puffs;
    void draw_puffs();
    std::uint32_t next_draw_id = hero_id + 1;
    Sound* sound = nullptr;
    Tiles* tiles = nullptr;
    drux_info* pinfo = nullptr;
    std::function<void(const std::string&)> sample_listener;
    bool use_square_index = true;
    bool corner_assist = false;
    SquareIndex square_index;
};

#endif
