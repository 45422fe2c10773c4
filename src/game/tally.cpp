/*
 * Adds up what the hero did on a level or over a run and draws it as full-screen pages. A
 * LevelTally gathers the figures, and += folds one tally into another; tally_rows turns a tally
 * into label and value text, which both level_done and victory lay out in columns. Each page
 * blanks the screen, draws everything, updates the screen once and then blocks in wait_for_space,
 * whose PageEnd goes straight back to the caller.
 */
#include "tally.h"

#include <SDL_image.h>

#include <cstdio>

#include "frame.h"
#include "image_file.h"
#include "page_loop.h"
#include "palette.h"
#include "screen.h"
#include "sound.h"

const char* const TallyPage::epilogue[TallyPage::epilogue_lines] = {
    "The last door gave onto a field of wet grass and a grey dawn.",
    "Quendrik walked home along the hill road, past the old mast,",
    "and found his house as he had left it, the lamp still lit.",
    "He hung the staff by the door. Some nights he takes it down",
    "and checks it twice, and does not say what for.",
};

LevelTally& LevelTally::operator+=(const LevelTally& o) {
    ms += o.ms;
    monsters += o.monsters;
    generators += o.generators;
    treasure += o.treasure;
    treasure_total += o.treasure_total;
    scrolls += o.scrolls;
    scrolls_total += o.scrolls_total;
    health_lost += o.health_lost;
    health_found += o.health_found;
    return *this;
}

// The difference is taken in long long so that subtracting two extreme ints cannot overflow. Going
// from 200 to 185 adds 15 to health_lost, and from 185 to 195 adds 10 to health_found; losses and
// gains are never netted against each other.
void LevelTally::health_change(int before, int after) {
    const long long d = static_cast<long long>(after) - before;
    if (d < 0) health_lost += static_cast<int>(-d);
    if (d > 0) health_found += static_cast<int>(d);
}

// Part seconds are dropped, so 59999 ms reads 0:59. For 3725000 ms, s is 3725: 1 hour, 62 % 60 = 2
// minutes and 5 seconds, shown as 1:02:05.
std::string tally_time(Uint32 ms) {
    const Uint32 s = ms / 1000;
    char buf[32];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%u:%02u:%02u", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%u:%02u", s / 60, s % 60);
    return buf;
}

std::vector<TallyRow> tally_rows(const LevelTally& t) {
    auto of = [](int a, int b) { return std::to_string(a) + " of " + std::to_string(b); };
    return {
        {"Time:", tally_time(t.ms)},
        {"Monsters destroyed:", std::to_string(t.monsters)},
        {"Generators destroyed:", std::to_string(t.generators)},
        {"Treasure taken:", of(t.treasure, t.treasure_total)},
        {"Scrolls read:", of(t.scrolls, t.scrolls_total)},
        {"Health lost:", std::to_string(t.health_lost)},
        {"Health found:", std::to_string(t.health_found)},
    };
}

TallyPage::TallyPage(Screen& scr, Sound* snd, HeldKeys* keys)
    : screen(&scr), sound(snd), keyboard(keys) {}

// Frees the home picture through SurfaceFree if one was loaded; the screen, sound and keyboard are
// borrowed and left alone.
TallyPage::~TallyPage() = default;

void TallyPage::centred(const char* s, int y) {
    screen->writesb(s, screen->get_width() / 2 - screen->textwidthsb(s) / 2, y);
}

void TallyPage::text(const std::string& s, int x, int y, int colour) {
    screen->write(s.c_str(), x, y, colour, 1);
}

// The handler answers stay for other keys, PAGE_RETURN among them, so Enter does not close these
// pages as it does a scroll.
PageEnd TallyPage::wait_for_space() {
    return PageLoop(*screen, keyboard).run([](PageKey k, const SDL_Event&) {
        // Space, the pad's A or Start, or a click anywhere on the page.
        return k == PAGE_SPACE || k == PAGE_CONFIRM || k == PAGE_CLICK ? PageStep::close
                                                                       : PageStep::stay;
    });
}

PageEnd TallyPage::level_done(int level, const std::string& title, const LevelTally& t) {
    if (sound) sound->play_sample_name("data/sounds/samples/exit.wav");
    screen->blank(makerect(0, 0, screen->get_width(), screen->get_height()));
    char buf[80];
    std::snprintf(buf, sizeof buf, "Level %d cleared", level);
    centred(buf, 60);
    if (!title.empty()) centred(title.c_str(), 100);
    // The table starts at 180 whether or not a title was drawn. Its seven rows, 24 apart, end at
    // 324.
    int y = 180;
    for (const TallyRow& row : tally_rows(t)) {
        text(row.label, 200, y, palette::yellow);
        text(row.value, 380, y, palette::yellow);
        y += 24;
    }
    centred("Press spacebar to go on", screen->get_height() - 40);
    screen->update_screen();
    return wait_for_space();
}

// place counts from 0 and is printed from 1. The blank in "level " gives it the width of "levels",
// so a continues note starts in the same column on either kind of row.
std::string score_row(int place, const ScoreEntry& e) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%2d. %8d  %2d %s", place + 1, e.score, e.levels,
                  e.levels == 1 ? "level " : "levels");
    std::string row = buf;
    // A score reached with continues says so, so scores stay comparable.
    if (e.continues > 0)
        row += "  " + std::to_string(e.continues) + (e.continues == 1 ? " continue" : " continues");
    return row;
}

PageEnd TallyPage::victory(int score, int levels, int continues, const LevelTally& run,
                           const std::vector<ScoreEntry>& best, int place) {
    if (sound) {
        sound->stop_all();
        sound->load_bgm(home_tune);
        sound->play_bgm();
    }
    // The picture is tried once per TallyPage. A failed load is reported once and later calls draw
    // the page without it, while a loaded picture is kept for reuse.
    if (!home_tried) {
        home_tried = true;
        home.reset(load_image_file(home_picture));
        if (!home) std::fprintf(stderr, "Couldn't load %s: %s\n", home_picture, IMG_GetError());
    }
    screen->blank(makerect(0, 0, screen->get_width(), screen->get_height()));
    centred("Quendrik is home!", 8);
    // The hero home on the left, the epilogue beside it.
    if (home) screen->blit(home.get(), makerect(20, 48, home->w, home->h));
    int y = 56;
    for (const char* line : epilogue) {
        text(line, 200, y, palette::yellow);
        y += 18;
    }
    char buf[96];
    std::snprintf(buf, sizeof buf, "Final score: %d   Levels cleared: %d", score, levels);
    text(buf, 200, y + 12, palette::green);
    if (continues > 0) {
        std::snprintf(buf, sizeof buf, "Continues taken: %d", continues);
        text(buf, 200, y + 30, palette::green);
    }

    // The run's tally on the left, the ten best scores on the right.
    y = 216;
    text("THE RUN:", 20, y, palette::green);
    for (const TallyRow& row : tally_rows(run)) {
        y += 18;
        text(row.label, 20, y, palette::yellow);
        text(row.value, 190, y, palette::yellow);
    }
    y = 216;
    text("THE TEN BEST SCORES:", 340, y, palette::green);
    for (std::size_t i = 0; i < best.size(); ++i) {
        y += 18;
        // This game's row in green.
        const int k = static_cast<int>(i);
        // A place of -1 matches no row, since k starts at 0, so nothing is marked.
        text(score_row(k, best[i]), 340, y, k == place ? palette::green : palette::yellow);
    }
    if (best.empty()) text("(the scores could not be kept)", 340, y + 18, palette::yellow);
    centred("Press spacebar to end the game", screen->get_height() - 40);
    screen->update_screen();
    return wait_for_space();
}
