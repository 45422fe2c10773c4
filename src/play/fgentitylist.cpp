/*
 * Keeps the level's entities in a singly linked chain, with head, tail and count held in step as
 * they come and go. An entity enters through add_fgentity and is deleted along with its node. The
 * setters supply what play works with, and activate_and_sound compares an entity before and after
 * its activation to pick the sample that play sends out.
 */
#include "fgentitylist.h"

#include "fgentitylist_rules.h"
#include "sound.h"
#include "tile_kinds.h"

FGEntityList::FGEntityList() { frame.step_limit = play_rules::hero_step; }

FGEntityList::~FGEntityList() {
    while (first) remove_node(first);
}

void FGEntityList::add_fgentity(FGEntity* fgentity) {
    if (!fgentity) return;
    node* n = new node;
    n->fgentity = fgentity;
    n->next = nullptr;
    // Copied once, so set_index must be called before the entity is added.
    n->index = fgentity->get_index();
    add_node(n);
    fgentity->set_fgentity_list(this);
    // delete_all does not restart these ids, so a later entity does not take over an earlier
    // one's.
    fgentity->draw_id = next_draw_id++;
    node_count += 1;
    // Unlike node_count, this does not fall when a node is removed; only delete_all resets it.
    index += 1;
}

void FGEntityList::add_node(node* new_node) {
    if (!new_node) return;
    new_node->next = nullptr;
    // The tail is kept, so a turn that spawns thousands of monsters does not
    // walk the chain for each.
    if (!first)
        first = new_node;
    else
        last->next = new_node;
    last = new_node;
}

void FGEntityList::remove_node(node* bye_node) {
    if (!bye_node || !first) return;
    if (bye_node == first) {
        first = bye_node->next;
        if (last == bye_node) last = nullptr;
    } else {
        // Nodes have no usable back link, so the predecessor is searched from the front.
        node* before = first;
        while (before->next && before->next != bye_node) before = before->next;
        if (before->next != bye_node) return;  // not in this chain
        before->next = bye_node->next;
        // Otherwise the next add_node would write through a deleted node.
        if (last == bye_node) last = before;
    }
    // Nothing refers to the entity once its node is gone: it is destroyed
    // here, so a long game does not collect the dead and the used up. Its
    // kind's images and descriptor belong to the catalogue and stay.
    delete bye_node->fgentity;
    // Code walking the chain must read next before it removes a node.
    delete bye_node;
    node_count -= 1;
}

void FGEntityList::delete_all() {
    // remove_node lowers node_count, so the loop needs a copy as its bound.
    const int count = node_count;
    for (int i = 0; i < count && first; ++i) remove_node(first);
    while (first) remove_node(first);
    node_count = 0;
    first = nullptr;
    last = nullptr;
    index = 0;
    puffs.clear();
}

void FGEntityList::set_bgentity(BGEntity* bge) { bgentity = bge; }
void FGEntityList::set_sound(Sound* snd) { sound = snd; }
void FGEntityList::set_tiles(Tiles& t) { tiles = &t; }
void FGEntityList::set_player(Player& p) {
    player = p;
    // Must follow the assignment, which overwrites the whole player.
    player.set_draw_list(&frame);
}
void FGEntityList::set_drux_info(drux_info* p) { pinfo = p; }

FGEntity* FGEntityList::get_entity(int k) {
    node* n = first;
    for (int i = 0; n && i < k; ++i) n = n->next;
    // A negative k skips the loop and would yield the first entity without this test.
    return (n && k >= 0) ? n->fgentity : nullptr;
}

void FGEntityList::play(const char* sample) {
    if (sound) sound->play_sample_name(sample);
    // The listener is called even when no sound manager is set.
    if (sample_listener) sample_listener(sample);
}

void FGEntityList::set_sample_listener(std::function<void(const std::string&)> listener) {
    sample_listener = std::move(listener);
}

int FGEntityList::activate_and_sound(FGEntity* e) {
    const int index = e->get_index();
    // Taken before activate, which may change both flags.
    const int was_animate = e->animate, was_teleport = e->teleport;
    const int used = e->activate();
    if (used) {
        if (index == tile_kind::key)
            play(play_rules::key_sample);
        else if (tile_kind::is_powerup(index) || index == tile_kind::rune)
            play(play_rules::powerup_sample);
        else if (tile_kind::is_treasure(index))
            play(play_rules::treasure_sample);
        else if (tile_kind::is_trap(index))
            play(play_rules::trap_sample);
    } else if (tile_kind::is_door(index) && !was_animate && e->animate) {
        // Sounds only when animate goes from 0 to set, so touching a door already in motion stays
        // silent.
        play(play_rules::door_sample);
    } else if (index == tile_kind::teleporter && was_teleport && !e->teleport) {
        play(play_rules::teleport_sample);
    }
    return used;
}
