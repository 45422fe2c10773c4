// The whole game around the frame loop: start-up, starting each level, the
// frame loop with its keys, the menu, story, help, level-start, scroll and
// death pages at their moments, new games, the end of the game and the
// orderly shutdown. main() only creates a Game and runs it.
#ifndef QUENDRIK_GAME_H
#define QUENDRIK_GAME_H

#include <SDL.h>

#include <memory>

#include "display_choice.h"
#include "keys.h"
#include "level.h"
#include "misc.h"
#include "page_end.h"
#include "run_settings.h"
#include "tally.h"

class BGDraw;
class ControlsPage;
class FGEntityList;
class Help;
class Menu;
class OptionsPage;
class Painter;
class Presenter;
class Player;
class Screen;
class Screenshots;
class Scroll;
class Sound;
class Stats;
class TallyPage;
class Tiles;

class Game {
  public:
    // settings: what the run plays with and the file it keeps them in.
    explicit Game(const RunSettings& settings = RunSettings());
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Plays the game from start-up to shutdown; returns main's exit status.
    // Every end of the game comes back here and shuts down in order (quit on
    // a menu, Escape or a closed window on a page, the last level done);
    // a failure it cannot go on after (bad data, no audio device) leaves as
    // a FatalExit for the launcher, and the game is shut down when it goes.
    int run();

    // The hero record; null until start-up has made it. It outlives the
    // shutdown, so the end of a recorded session can still print it.
    const drux_info* get_drux_info() const { return pinfo.get(); }

  private:
    void start_up();
    void load_sound_bank();
    // A saved window scale too big for the desktop falls back, with a line.
    void fit_saved_scale();
    void start_level();
    // The menu, story and help before the first level; false when the
    // player left the game there.
    bool first_start_screens();
    // Notes a page's end; false once the player has asked to leave the game.
    bool go_on(PageEnd end);
    // Plays frames until done or menu_loop is set.
    void frame_loop();
    // Takes every pending event off the queue: F11 and Alt+Enter switch
    // fullscreen, a lost focus pauses, and with even frames a key press
    // counts as a tap for the next frame; everything else is dropped.
    void take_events();
    void set_pause(int on);
    // The three requests the play logic left in the hero record; returns true
    // when the next level has been started.
    bool handle_requests();
    // Our addition after the last exit: the scores kept and the victory page.
    void victory();
    void teardown_level();
    // Our continue after a death: the level where the hero fell starts again
    // with the hero record, the run's tally and the levels cleared as they
    // were when he entered it.
    void continue_level();
    // A new game or a continue leaves the menu for the level in pinfo->level.
    void start_from_menu();
    // The tally of the level the hero has just entered starts from nothing.
    void begin_tally();
    // The level's tally as the hero steps onto its exit, added to the run's.
    void end_tally();
    // The menu after the frame loop; returns true when play goes on.
    bool after_frame_loop();
    void message(const char* text, int scale, Uint32 delay_ms);
    // The options page from the menu; false once the player has asked to
    // leave the game there.
    bool show_options();
    // Acts on one setting that changed on the options page and writes the
    // settings file with it.
    void change_setting(const Settings& live, SettingKey key);
    // The keys and pad buttons of play, as the live settings give them.
    void use_bindings();
    // New bindings from the Controls page: into play at once, and kept.
    void change_bindings(const Bindings& now);
    // The two volumes, silent while the sound is off.
    void apply_volumes();
    // A paused game is not redrawn: the frame under a page shown while paused
    // is kept and put back when the page closes.
    void save_frame();
    void restore_frame();
    void shutdown();

    // The objects of the game, in the order they are created.
    std::unique_ptr<drux_info> pinfo;
    std::unique_ptr<Tiles> tiles;
    std::unique_ptr<FGEntityList> fge_list;
    std::unique_ptr<Player> player;
    std::unique_ptr<Stats> stats;
    std::unique_ptr<BGDraw> bgdraw;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<Painter> painter;      // draws the frame's draw list on the screen
    std::unique_ptr<Presenter> presenter;  // shows it, and the pictures between turns
    std::unique_ptr<Sound> sound;
    std::unique_ptr<Scroll> scroll_win;
    std::unique_ptr<Help> help_win;
    std::unique_ptr<Menu> menu;
    std::unique_ptr<OptionsPage> options_page;
    std::unique_ptr<Screenshots> shots;
    std::unique_ptr<TallyPage> tally_page;
    std::unique_ptr<ControlsPage> controls_page;
    Level level;  // the loader's values and the current grid
    DisplayChoice display_choice;
    KeyTaps taps;
    // What the frame loop and the pages know to be held, for the pages.
    HeldKeys held_keys;
    // What the last turn of play did to the hero's facing: whether it only
    // turned him (no step), and the facing he had before it.
    struct LastTurn {
        bool only_turned = false;
        int facing_before = 0;
    } last_turn;
    bool focus_lost = false;
    bool played = false;  // a frame of play has run
    RunSettings settings;

    int first_time = 1;
    int pause = 0;
    int help = 0;
    int done = 0;
    int menu_loop = 0;
    int levels_cleared = 0;  // exits reached since the game began
    LevelTally level_tally;  // the level being played, so far
    LevelTally run_tally;    // the levels done since the game began
    Uint32 level_start_ticks = 0;
    // What a continue puts back: the hero as he entered the level being played.
    drux_info level_entry{};
    LevelTally run_tally_entry;
    int levels_cleared_entry = 0;
    int continues = 0;  // continues taken since the game began
    int level_start_score = 0;
    int direction = -1;
    int phase = -1;
    int NUM_SAMPLES = 0;
    SDL_Event event{};
    bool shut_down = false;
    bool leaving = false;  // a page or menu asked to leave the game
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, SurfaceFree> saved_frame;
};

#endif
