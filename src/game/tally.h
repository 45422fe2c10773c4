// Our additions at the end of a level and of the game: the tally page after
// each exit (what the level held and what the hero made of it) and the
// victory page (an epilogue, the hero home, the run's tally and the ten best
// scores). Each waits for the space bar; Escape or closing the window leaves
// the game (PageEnd::leave).
#ifndef QUENDRIK_TALLY_H
#define QUENDRIK_TALLY_H

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "page_end.h"
#include "scores.h"

class HeldKeys;
class Screen;
class Sound;

// What one level, or a whole run, came to.
struct LevelTally {
    Uint32 ms = 0;  // time on the level (pages and pauses included)
    int monsters = 0;
    int generators = 0;
    int treasure = 0;  // score taken
    int treasure_total = 0;
    int scrolls = 0;
    int scrolls_total = 0;
    int health_lost = 0;
    int health_found = 0;

    LevelTally& operator+=(const LevelTally& o);
    // Follows the hero's hit points over one turn: a drop is health lost,
    // a rise health found.
    void health_change(int before, int after);
};

// "M:SS", or "H:MM:SS" from an hour on.
std::string tally_time(Uint32 ms);
// The rows a tally shows, in order: a label and its figure.
struct TallyRow {
    std::string label;
    std::string value;
    bool operator==(const TallyRow& o) const { return label == o.label && value == o.value; }
};
std::vector<TallyRow> tally_rows(const LevelTally& t);
// A row of the best scores: " 1.     5230  12 levels", then "  2 continues"
// when the score was reached with any.
std::string score_row(int place, const ScoreEntry& e);

class TallyPage {
  public:
    // keyboard: the keys held as the page opens (see PageLoop); may be null.
    TallyPage(Screen& scr, Sound* snd, HeldKeys* keyboard = nullptr);
    ~TallyPage();
    TallyPage(const TallyPage&) = delete;
    TallyPage& operator=(const TallyPage&) = delete;

    // After the exit of `level`: its title and tally. The level's tune plays
    // on behind it.
    [[nodiscard]] PageEnd level_done(int level, const std::string& title, const LevelTally& t);
    // After the last exit: the epilogue, the hero home, the score (with the
    // continues taken, if any), the run's tally and the ten best scores, the new one marked at
    // `place` (-1: not in the table; an empty table: the scores could not be kept), with the home
    // tune behind it.
    [[nodiscard]] PageEnd victory(int score, int levels, int continues, const LevelTally& run,
                                  const std::vector<ScoreEntry>& best, int place);

    static const int epilogue_lines = 5;
    static const char* const epilogue[epilogue_lines];
    static constexpr const char* home_tune = "data/sounds/home.mod";
    static constexpr const char* home_picture = "data/menu/home.gif";

  private:
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    void centred(const char* s, int y);
    void text(const std::string& s, int x, int y, int colour);
    PageEnd wait_for_space();

    Screen* screen;
    Sound* sound;
    HeldKeys* keyboard;
    std::unique_ptr<SDL_Surface, SurfaceFree> home;
    bool home_tried = false;
};

#endif
