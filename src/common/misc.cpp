/*
 * Gives play its starting values, level file names, tile descriptions and overflow-proof
 * arithmetic. The largest part describes tile kinds: process_tile picks a row from a constant
 * table by index, or builds one on the spot for monsters and the hero, and fill copies it into a
 * new tile_info. take_blow relies on add_clamped for its subtraction, and two functions print
 * records for debugging. Nothing here keeps changing state between calls, so they may come in any
 * order.
 */
#include "misc.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "tile_kinds.h"

// Only the game-state fields are written. Map, window and position fields keep whatever they held,
// so a new record must get those elsewhere.
void set_start_values(drux_info* p) {
    p->hitpoints = 200;
    p->base_health = 200;
    p->damage = 5;
    p->ranged = 1;
    p->dead = 0;
    p->keys = 0;
    p->level = 1;
    p->score = 0;
    p->direction = DIR_S;
    p->read_scroll = 0;
    p->level_done = 0;
    p->next_level = -1;
}

// The number is neither checked nor padded: 7 gives "maps/level7.ppm" and -1 gives
// "maps/level-1.ppm".
std::string get_level_filename(int level_number) {
    return "maps/level" + std::to_string(level_number) + ".ppm";
}

// The dump is partial: dead, direction, next_level and the tile_start and tile_stop fields, among
// others, are not printed, so two records that print alike may still differ.
void print_drux_info(const drux_info* p) {
    printf("hitpoints: %d\n", p->hitpoints);
    printf("base_health: %d\n", p->base_health);
    printf("damage: %d\n", p->damage);
    printf("ranged: %d\n", p->ranged);
    printf("keys: %d\n", p->keys);
    printf("level: %d\n", p->level);
    printf("score: %d\n", p->score);
    printf("map_width: %d\n", p->map_width);
    printf("map_height: %d\n", p->map_height);
    printf("map_width_in_tiles: %d\n", p->map_width_in_tiles);
    printf("map_height_in_tiles: %d\n", p->map_height_in_tiles);
    printf("win_width: %d\n", p->win_width);
    printf("win_height: %d\n", p->win_height);
    printf("tilesize: %d\n", p->tilesize);
    printf("drux_x: %d\n", p->drux_x);
    printf("drux_y: %d\n", p->drux_y);
    printf("drux_ax: %d\n", p->drux_ax);
    printf("drux_ay: %d\n", p->drux_ay);
    printf("center_x: %d\n", p->center_x);
    printf("center_y: %d\n", p->center_y);
    printf("drux_center_ax: %d\n", p->drux_center_ax);
    printf("drux_center_ay: %d\n", p->drux_center_ay);
    printf("win_ax: %d\n", p->win_ax);
    printf("win_ay: %d\n", p->win_ay);
}

namespace {

// Image file name suffixes. Monsters and the hero list their images by
// direction code (n, ne, e, ... nw), three frames each; the three ranged
// images come last and are used only by kinds that have them.
const char* const plain_suffix[] = {".gif"};
const char* const two_suffix[] = {"_1.gif", "_2.gif"};
const char* const three_suffix[] = {"_1.gif", "_2.gif", "_3.gif"};
// The image for a direction and a frame counted from 0 is at direction * 3 + frame: east is 2, so
// its first frame is entry 6, "_e_1.gif". The ranged images are entries 24 to 26, which lets a
// shorter count leave them off.
const char* const monster_suffix[] = {
    "_n_1.gif",     "_n_2.gif",     "_n_3.gif",     "_ne_1.gif", "_ne_2.gif", "_ne_3.gif",
    "_e_1.gif",     "_e_2.gif",     "_e_3.gif",     "_se_1.gif", "_se_2.gif", "_se_3.gif",
    "_s_1.gif",     "_s_2.gif",     "_s_3.gif",     "_sw_1.gif", "_sw_2.gif", "_sw_3.gif",
    "_w_1.gif",     "_w_2.gif",     "_w_3.gif",     "_nw_1.gif", "_nw_2.gif", "_nw_3.gif",
    "_range_1.gif", "_range_2.gif", "_range_3.gif",
};
// Walking takes entries 0 to 23, attacking 24 to 47 and the ranged images 48 to 50. The first
// attack frame to the east is 24 + 2 * 3 = 30, "_attack_e_1.gif".
const char* const hero_suffix[] = {
    "_walk_n_1.gif",    "_walk_n_2.gif",    "_walk_n_3.gif",    "_walk_ne_1.gif",
    "_walk_ne_2.gif",   "_walk_ne_3.gif",   "_walk_e_1.gif",    "_walk_e_2.gif",
    "_walk_e_3.gif",    "_walk_se_1.gif",   "_walk_se_2.gif",   "_walk_se_3.gif",
    "_walk_s_1.gif",    "_walk_s_2.gif",    "_walk_s_3.gif",    "_walk_sw_1.gif",
    "_walk_sw_2.gif",   "_walk_sw_3.gif",   "_walk_w_1.gif",    "_walk_w_2.gif",
    "_walk_w_3.gif",    "_walk_nw_1.gif",   "_walk_nw_2.gif",   "_walk_nw_3.gif",
    "_attack_n_1.gif",  "_attack_n_2.gif",  "_attack_n_3.gif",  "_attack_ne_1.gif",
    "_attack_ne_2.gif", "_attack_ne_3.gif", "_attack_e_1.gif",  "_attack_e_2.gif",
    "_attack_e_3.gif",  "_attack_se_1.gif", "_attack_se_2.gif", "_attack_se_3.gif",
    "_attack_s_1.gif",  "_attack_s_2.gif",  "_attack_s_3.gif",  "_attack_sw_1.gif",
    "_attack_sw_2.gif", "_attack_sw_3.gif", "_attack_w_1.gif",  "_attack_w_2.gif",
    "_attack_w_3.gif",  "_attack_nw_1.gif", "_attack_nw_2.gif", "_attack_nw_3.gif",
    "_range_1.gif",     "_range_2.gif",     "_range_3.gif",
};

const char* const blank_label = " ";

// Initialisers give value, min, max and label in this order, so {1, 0, 20, "next level"} starts at
// 1 with bounds 0 and 20.
struct prop_slot {
    int value;
    int min;
    int max;
    const char* label;
};

// Holds the place of an unused property. Position matters: the teleporter puts this first so that
// its coordinates land in the second and third properties.
const prop_slot none = {0, 0, 0, blank_label};

// One range of the tile index space and the traits of its kinds.
struct tile_range {
    // Both ends belong to the range; a kind with a single index has first equal to last.
    int first;
    int last;
    prop_slot props[3];
    // The suffix table carries no length of its own, so this count must not exceed the entries the
    // table holds.
    int num_images;
    const char* const* suffix;
};

// Monsters and the hero are built apart, their traits depend on the flag.
const tile_range ranges[] = {
    {tile_kind::background_first,
     tile_kind::background_last,
     {{1, 0, 1, "walkable"}, {1, 0, 10000, "damage"}, none},
     1,
     plain_suffix},
    {tile_kind::key, tile_kind::key, {none, none, none}, 1, plain_suffix},
    {tile_kind::teleporter,
     tile_kind::teleporter,
     {none, {1, 0, 1000, "x coor"}, {1, 0, 1000, "y coor"}},
     3,
     three_suffix},
    {tile_kind::exit, tile_kind::exit, {none, {1, 0, 20, "next level"}, none}, 2, two_suffix},
    {tile_kind::scroll, tile_kind::scroll, {none, none, none}, 1, plain_suffix},
    {tile_kind::door_first,
     tile_kind::door_last,
     {{1, 0, 1, "need key"}, none, none},
     3,
     three_suffix},
    {tile_kind::powerup_first,
     tile_kind::powerup_last,
     {none, {1, -255, 255, "point change"}, none},
     1,
     plain_suffix},
    {tile_kind::treasure_first,
     tile_kind::treasure_last,
     {none, {1, 5, 500, "value"}, none},
     1,
     plain_suffix},
    {tile_kind::generator,
     tile_kind::generator,
     {none,
      {1, tile_kind::monster_first, tile_kind::monster_last, "monster index"},
      {1, -1, 500, "hitpoints"}},
     1,
     plain_suffix},
    {tile_kind::trap_first,
     tile_kind::trap_last,
     {none, {1, 0, 100, "damage"}, none},
     1,
     plain_suffix},
};

// Every other index (221 to 254, above 255, below 0, the placeholder).
const tile_range plain = {0, 0, {none, none, none}, 1, plain_suffix};

// Copies pointers, not text. The range itself may be a local that is soon gone, but its labels and
// suffix table must outlive the tile_info. The name is left alone.
void fill(tile_info* t, const tile_range& r) {
    t->num_images = r.num_images;
    t->suffix = r.suffix;
    t->first_prop = r.props[0].value;
    t->first_min = r.props[0].min;
    t->first_max = r.props[0].max;
    t->first_string = r.props[0].label;
    t->second_prop = r.props[1].value;
    t->second_min = r.props[1].min;
    t->second_max = r.props[1].max;
    t->second_string = r.props[1].label;
    t->third_prop = r.props[2].value;
    t->third_min = r.props[2].min;
    t->third_max = r.props[2].max;
    t->third_string = r.props[2].label;
}

}  // namespace

// Tries the placeholder name, then monsters, the hero, the table of ranges and at last the plain
// descriptor, so every index gets a result and the pointer is never null. The caller owns it.
std::unique_ptr<tile_info> process_tile(int index, int first_flag, const char* tilename) {
    // The name wins over the index passed in. A null name is allowed and skips the comparison.
    if (tilename && strcmp(tilename, "data/TEMP") == 0) index = tile_kind::placeholder;
    auto t = std::make_unique<tile_info>();
    t->name = nullptr;
    // Only the value 1 switches the ranged images on; any other number counts as 0.
    const int ranged = first_flag == 1 ? 1 : 0;
    if (tile_kind::is_monster(index)) {
        // With the flag a monster gets 27 images and a first property of 1, without it 24 images
        // and 0. The index bounds are filled in for form, as fill does not read them.
        tile_range monster = {
            tile_kind::monster_first,
            tile_kind::monster_last,
            {{ranged, 0, 1, "ranged"}, {1, -1, 1000, "hitpoints"}, {1, 0, 100, "damage"}},
            ranged ? 27 : 24,
            monster_suffix};
        fill(t.get(), monster);
        return t;
    }
    if (index == tile_kind::hero) {
        // Unlike a monster's, the hero's first property is 1 whatever the flag says; the flag only
        // decides between 51 images and 48.
        tile_range hero = {tile_kind::hero,
                           tile_kind::hero,
                           {{1, 0, 1, "ranged"}, {1, 0, 500, "hitpoints"}, {1, 1, 50, "damage"}},
                           ranged ? 51 : 48,
                           hero_suffix};
        fill(t.get(), hero);
        return t;
    }
    // The first range that holds the index wins, so if two rows ever overlapped, their order would
    // decide.
    for (const tile_range& r : ranges) {
        if (index >= r.first && index <= r.last) {
            fill(t.get(), r);
            return t;
        }
    }
    // The zero bounds of this row are never compared; it is reached only when no other range
    // matched.
    fill(t.get(), plain);
    return t;
}

void print_tile_info(const tile_info* t) {
    // Passing a null pointer to %s is undefined, and process_tile leaves the name null, so an
    // empty string stands in.
    printf("name: %s\n", t->name ? t->name : "");
    printf("num_images: %d\n", t->num_images);
    printf("first_prop: %d\n", t->first_prop);
    printf("second_prop: %d\n", t->second_prop);
    printf("third_prop: %d\n", t->third_prop);
    printf("first_min: %d\n", t->first_min);
    printf("first_max: %d\n", t->first_max);
    printf("second_min: %d\n", t->second_min);
    printf("second_max: %d\n", t->second_max);
    printf("third_min: %d\n", t->third_min);
    printf("third_max: %d\n", t->third_max);
    printf("first_string: %s\n", t->first_string);
    printf("second_string: %s\n", t->second_string);
    printf("third_string: %s\n", t->third_string);
}

// The sum is made in 64 bits and then cut: 2147483000 plus 1000 gives INT_MAX, 2147483647, instead
// of wrapping. The sum itself must fit a long long, as it does for any delta that came from an
// int.
int add_clamped(int a, long long delta) {
    const long long sum = static_cast<long long>(a) + delta;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

// A killing blow sets dead but leaves the hit points as they were: with 5 left, a force of 5 sets
// dead and hitpoints stays 5, while a force of 3 leaves 2. Callers must look at dead to learn of a
// death. The flag is never cleared here.
void take_blow(int& hitpoints, int& dead, int force) {
    if (static_cast<long long>(hitpoints) - force <= 0) {
        dead = 1;
    } else {
        // Widened before the minus sign, because the negative of INT_MIN does not fit an int. A
        // negative force adds hit points, up to INT_MAX.
        hitpoints = add_clamped(hitpoints, -static_cast<long long>(force));
    }
}
