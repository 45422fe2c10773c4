/*
 * Draws the full-screen text pages and holds each one until the player dismisses it: the level
 * announcement, the key and legend page, the story and the death page. Each page blanks the
 * screen, draws its lines and pictures, shows the result with one update_screen call and then
 * blocks in wait_for_space. The PageEnd from that wait goes back to the caller, which learns from
 * it whether play goes on. Sound is optional throughout, and a sample name left in next_sample is
 * consumed by the next level or death page.
 */
#include "help.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame.h"
#include "geometry.h"
#include "keys.h"
#include "misc.h"
#include "page_loop.h"
#include "palette.h"
#include "pointer.h"
#include "screen.h"
#include "sound.h"
#include "tile_kinds.h"
#include "tiledata.h"
#include "tiles.h"

namespace {

// A tile kind with this name gets no picture in the legend rows and leaves no gap there.
const char* const placeholder_name = "data/TEMP";

}  // namespace

const char* const Help::story[Help::story_lines] = {
    "Quendrik was an engineer, and a careful one. He checked his",
    "work twice, took his walking staff along on every site visit",
    "and never stood under the old mast on the hill in a storm.",
    "Until the night he did. The lightning found the mast, the mast",
    "found Quendrik, and the world he knew went white and silent.",
    "He woke in a dungeon that was strangely familiar: its halls",
    "were made of pieces of his own life, his office, his cellar,",
    "the caves where he played as a boy, all twisted and dark.",
    "Things walked there that wanted him dead. He still had his",
    "staff, and he found that he knew how to swing it.",
    "To get back to his normal life he must make his way down",
    "through the levels, collecting treasure and slaying enemies.",
    "The scrolls he finds on the way hold entries from his log.",
};

const char* const Help::strike_help[Help::strike_help_lines] = {
    "STRIKES: the staff lands one step ahead of him, the way he faces.",
    "Face a monster to hit it, diagonally too; a struck one flashes.",
};

// Paired with story by index, so both need story_lines entries. Lines of a paragraph are 16 apart
// and a new paragraph starts 32 below: the fifth line is at 112, the sixth at 144.
const int Help::story_y[Help::story_lines] = {48,  64,  80,  96,  112, 144, 160,
                                              176, 192, 208, 240, 256, 288};

// The page keeps plain pointers to what it is given, so these objects must outlive it. Only the
// sound is checked for null before use here.
Help::Help(Screen& scr, Sound* snd, Tiles& t, HeldKeys* kb)
    : screen(&scr), sound(snd), tiles(&t), keyboard(kb) {}

void Help::pause_sound() {
    if (sound) sound->pause_all();
}

void Help::resume_sound() {
    if (sound) sound->resume_all();
}

void Help::blank_page() {
    screen->blank(makerect(0, 0, screen->get_width(), screen->get_height()));
}

void Help::centred(const char* s, int y) {
    int x = screen->get_width() / 2 - screen->textwidthsb(s) / 2;
    screen->writesb(s, x, y);
}

// Gives an empty string while the keys equal the classic set, and the help page then draws no
// extra line. Only the keys member is compared, so a difference elsewhere in the bindings does not
// bring the line up.
std::string Help::own_keys_line(const Bindings& b) {
    if (b.keys == Bindings::classic().keys) return "";
    const std::string line =
        "Your keys: walk " + keys_label(b, Action::north) + " " + keys_label(b, Action::south) +
        " " + keys_label(b, Action::east) + " " + keys_label(b, Action::west) + ", strike " +
        keys_label(b, Action::strike) + ", pause " + keys_label(b, Action::pause) + ", help " +
        keys_label(b, Action::help) + ", menu " + keys_label(b, Action::menu);
    // One line between the classic text and the legend: long key names are cut.
    return wrap_text(line, own_keys_width).front();
}

void Help::text(const char* s, int x, int y) { screen->write(s, x, y, palette::yellow, 1); }

// Leaves the kind it looked up in the tiledata member, null included, so each call overwrites the
// last one's value.
void Help::picture(int index, int image, int x, int y) {
    tiledata = tiles->get_tiledata(index);
    if (!tiledata) return;
    SDL_Surface* s = tiledata->get_image(image);
    // A kind without that image leaves its place empty.
    if (s)
        screen->blit_part(s, makerect(0, 0, tile_size, tile_size),
                          makerect(x, y, tile_size, tile_size));
}

namespace {
// The classic legend's step from one picture to the next.
constexpr int legend_step = 48;
}  // namespace

void Help::picture_row(const char* label, int first, int last, int image, int line) {
    text(label, 40, line + 6);
    auto shown = [this](int i) {
        const Tiledata* t = tiles->get_tiledata(i);
        return t && t->get_name() != placeholder_name;
    };
    int count = 0;
    // Counts with the same test the drawing loop uses; if the two differed, the step would be
    // worked out for the wrong number of pictures.
    for (int i = first; i <= last; ++i) count += shown(i);
    // A row that would run past the window's edge at the classic step (the
    // sixteen monsters) closes up until its last picture fits.
    const int x0 = 100;
    int step = legend_step;
    // The count check also keeps the division below from dividing by zero. If the screen were 640
    // wide and tiles 32, sixteen pictures at step 48 would end at 100 + 15 * 48 + 32 = 852; the
    // step becomes 508 / 15 = 33 and the last picture ends at 627. The floor of 1 keeps the
    // pictures moving right on a very narrow screen.
    if (count > 1 && x0 + (count - 1) * step + tile_size > screen->get_width())
        step = std::max(1, (screen->get_width() - x0 - tile_size) / (count - 1));
    int x = x0;
    for (int i = first; i <= last; ++i) {
        if (!shown(i)) continue;
        picture(i, image, x, line);
        x += step;
    }
}

PageEnd Help::wait_for_space() {
    return PageLoop(*screen, keyboard).run([](PageKey k, const SDL_Event&) {
        // A click anywhere goes on, as Space.
        return k == PAGE_SPACE || k == PAGE_CONFIRM || k == PAGE_CLICK ? PageStep::close
                                                                       : PageStep::stay;
    });
}

// The name is cleared even when there is no sound, so a request is dropped rather than kept for a
// later page.
void Help::play_next_sample() {
    if (sound && !next_sample.empty()) sound->play_sample_name(next_sample.c_str());
    next_sample.clear();
}

PageEnd Help::new_level(int level, const std::string& title) {
    // The music goes on behind the page: the tune that was playing, or the
    // level's own, which the game has started.
    play_next_sample();
    blank_page();
    char buf[80];
    std::snprintf(buf, sizeof buf, "Ready for level %d?", level);
    centred(buf, screen->get_height() / 2);
    // Our addition: the level's title beneath, in the small yellow text.
    if (!title.empty())
        screen->write(title.c_str(),
                      screen->get_width() / 2 - screen->textwidth(title.c_str(), 1) / 2,
                      screen->get_height() / 2 + 48, palette::yellow, 1);
    centred("Press spacebar to begin", screen->get_height() - 40);
    screen->update_screen();
    return wait_for_space();
}

// With music at 0 the sound is paused for as long as the page is up; any other value leaves it
// alone. It resumes only when the page ends with go_on, so a player leaving the game hears nothing
// start again.
PageEnd Help::help(int music) {
    if (music == 0) pause_sound();
    blank_page();
    centred("Quendrik Help", 0);

    int line = 64;
    text("CONTROLS:", 40, 48);
    text("Use arrow keys to move.  Spacebar to attack.", 50, line);
    line += 16;
    text("F1: Help screen      P: Pause the game      ESC: Quit game", 50, line);
    // Our addition below the classic text: the player's own keys, when they
    // are not the classic ones.
    const std::string own = own_keys_line(active_bindings());
    // Drawn at its own fixed height, so the legend below stays in the same place whether or not
    // this line appears.
    if (!own.empty()) text(own.c_str(), 50, own_keys_y);
    line += 32;

    text("PLAYER: ", 40, line + 6);
    picture(tile_kind::hero, 12, 100, line);
    line += 40;
    picture_row("ENEMIES: ", tile_kind::monster_first, tile_kind::monster_last, 12, line);
    line += 40;
    picture_row("POWERUPS: ", tile_kind::powerup_first, tile_kind::powerup_last, 0, line);
    line += 40;
    picture_row("TRAPS: ", tile_kind::trap_first, tile_kind::trap_last, 0, line);
    line += 40;
    picture_row("TREASURE: ", tile_kind::treasure_first, tile_kind::treasure_last, 0, line);
    line += 40;
    picture_row("DOORS: ", tile_kind::door_first, tile_kind::door_last, 0, line);
    line += 40;

    // The label is what gets drawn, while measured, the same text without its trailing space, sets
    // how far right the picture goes.
    struct Pair {
        const char* label;
        const char* measured;
        int index;
        int image;
    };
    static const Pair pairs[] = {
        {"MONSTER GENERATOR: ", "MONSTER GENERATOR:", tile_kind::generator, 0},
        {"EXIT: ", "EXIT:", tile_kind::exit, 0},
        {"SCROLL: ", "SCROLL:", tile_kind::scroll, 0},
        {"TELEPORTER: ", "TELEPORTER:", tile_kind::teleporter, 2},
        {"KEY: ", "KEY:", tile_kind::key, 0},
    };
    int x = 40;
    for (const Pair& p : pairs) {
        text(p.label, x, line + 6);
        // The picture starts 12 past the measured label, and the next label 50 past the picture's
        // left edge, so a longer label pushes the rest of the row right.
        x += screen->textwidth(p.measured, 1) + 12;
        picture(p.index, p.image, x, line);
        x += 50;
    }
    line += 44;
    // Our addition below the classic legend: where a strike lands.
    for (const char* l : strike_help) {
        text(l, 40, line);
        line += 16;
    }

    centred("Press spacebar to continue", screen->get_height() - 40);
    screen->update_screen();
    PageEnd end = wait_for_space();
    if (music == 0 && end == PageEnd::go_on) resume_sound();
    return end;
}

PageEnd Help::intro(int music) {
    if (music == 0) pause_sound();
    blank_page();
    centred("Project Quendrik", 0);
    for (int i = 0; i < story_lines; ++i) text(story[i], 40, story_y[i]);
    centred("Press spacebar to continue", screen->get_height() - 40);
    screen->update_screen();
    PageEnd end = wait_for_space();
    if (music == 0 && end == PageEnd::go_on) resume_sound();
    return end;
}

PageEnd Help::dead() {
    pause_sound();
    // Comes after the pause, so that pause_all stops what was already sounding and not the sample
    // started here.
    play_next_sample();
    blank_page();
    centred("Oh Snap!  Quendrik died!", 100);
    centred("You need to work on your", 200);
    centred("staff skills.", 300);
    centred("Press spacebar to continue", screen->get_height() - 40);
    screen->update_screen();
    PageEnd end = wait_for_space();
    if (end == PageEnd::go_on) resume_sound();
    return end;
}
