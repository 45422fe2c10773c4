#include "game.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bgdraw.h"
#include "bgentity.h"
#include "controls_page.h"
#include "fgentitylist.h"
#include "frame.h"
#include "geometry.h"
#include "help.h"
#include "input.h"
#include "keys.h"
#include "lost_display.h"
#include "menu.h"
#include "options_page.h"
#include "pad.h"
#include "painter.h"
#include "palette.h"
#include "player.h"
#include "pointer.h"
#include "presenter.h"
#include "scores.h"
#include "screen.h"
#include "screenshot.h"
#include "scroll.h"
#include "settings_file.h"
#include "sound.h"
#include "stats.h"
#include "tally.h"
#include "tiles.h"
#include "view.h"
#include "xdg.h"

Game::Game(const RunSettings& run_settings)
    : display_choice(display_choice_of(run_settings.live)), settings(run_settings) {}

Game::~Game() {
    if (!shut_down) shutdown();
}

int Game::run() {
    start_up();
    start_level();
    while (!leaving) {
        frame_loop();
        if (!after_frame_loop()) break;
    }
    shutdown();
    return 0;
}

bool Game::go_on(PageEnd end) {
    if (end == PageEnd::watch) {
        // The game ends in order, as after Quit, and the last game kept is
        // shown (the launcher's part).
        if (settings.watch) settings.watch();
        leaving = true;
    }
    if (end == PageEnd::leave) leaving = true;
    return !leaving;
}

void Game::start_up() {
    set_input(&input());  // pacing goes through the input layer from here on
    set_frame_pacing(pacing_of(settings.live));
    use_bindings();

    pinfo.reset(new drux_info());
    tiles.reset(new Tiles());
    fge_list.reset(new FGEntityList());
    fge_list->set_corner_assist(settings.live.corner_assist);
    player.reset(new Player());
    stats.reset(new Stats());
    bgdraw.reset(new BGDraw());

    set_start_values(pinfo.get());

    tiles->load_tileimages("tilefile");
    fge_list->set_tiles(*tiles);

    screen.reset(new Screen());
    std::atexit(SDL_Quit);
    fit_saved_scale();
    screen->configure(window_width, window_height, window_depth, display_choice);
    painter.reset(new Painter(*screen, *bgdraw, *tiles, *stats));
    presenter.reset(new Presenter(*screen, *painter));
    presenter->set_smooth(settings.live.smooth_motion);
    // SDL has its window: from here a lost display ends the game at once.
    watch_display_connection();
    input().open_pad();
    // The screenshot key, on every page and in play, from the live keyboard.
    shots = std::make_unique<Screenshots>(*screen, xdg_pictures_dir() + "/quendrik");
    set_event_watch([this](const SDL_Event* e) { return shots->watch(e); });

    load_sound_bank();
    apply_volumes();
    sound->load_bgm("data/sounds/back2.mod");
    sound->play_bgm();
    fge_list->set_sound(sound.get());

    scroll_win.reset(new Scroll(*screen, sound.get(), &held_keys));
    help_win.reset(new Help(*screen, sound.get(), *tiles, &held_keys));
    menu.reset(new Menu(*screen, sound.get(), &held_keys));
    options_page.reset(new OptionsPage(*screen, sound.get(), &held_keys));
    tally_page.reset(new TallyPage(*screen, sound.get(), &held_keys));
    controls_page.reset(new ControlsPage(*screen, &held_keys));
    options_page->set_controls([this] {
        return controls_page->run(&settings.live.bindings,
                                  [this](const Bindings& now) { change_bindings(now); });
    });
}

void Game::fit_saved_scale() {
    // A saved scale whose window no longer fits (the desktop is smaller than
    // when it was chosen) gives way to the largest that does, for this run;
    // the file keeps it. A scale asked for on the command line is shown as
    // asked.
    const int fits = screen->largest_window_scale(window_width, window_height);
    Settings& live = settings.live;
    if (settings.scale_given || live.scale == auto_scale || live.scale <= fits) return;
    std::fprintf(stderr,
                 "quendrik: the saved window scale %d is too big for this desktop; using scale "
                 "%d\n",
                 live.scale, fits);
    live.scale = fits;
    display_choice = display_choice_of(live);
}

void Game::load_sound_bank() {
    // The bank names, "data/sounds/samples/" + each sample line.
    std::vector<std::string> lines = read_samplelist(SAMPLELIST_FILE);
    NUM_SAMPLES = static_cast<int>(lines.size());
    sound.reset(new Sound(NUM_SAMPLES));
    for (const std::string& name : lines) sound->load_sfx(name);
}

void Game::start_level() {
    level_entry = *pinfo;
    run_tally_entry = run_tally;
    levels_cleared_entry = levels_cleared;
    level.load(pinfo->level, pinfo.get(), *tiles, *fge_list, *player);
    sound->load_bgm(level.bgm_file);
    sound->play_bgm();
    stats->set_drux_info(pinfo.get());
    stats->set_stats_display(*screen);
    show_pointer(false);

    if (first_time && !first_start_screens()) return;
    if (!go_on(help_win->new_level(pinfo->level, level.title))) return;
    if (first_time) {
        scroll_win->load_data();
        bgdraw->set_display(*screen);
    }

    set_play_area(pinfo.get(), window_width, window_height, level.map_width, level.map_height,
                  tile_size, level.char_x, level.char_y);
    bgdraw->set_tilesize(tile_size);
    bgdraw->set_background(level.bge.get(), level.map_width, level.map_height, window_depth);
    // The level's first picture: its map alone, around the hero's start.
    update_view(pinfo.get());
    bgdraw->draw_view(pinfo->win_ax, pinfo->win_ay);
    screen->update_screen();
    fge_list->draw_list().scene += 1;

    if (first_time) {
        // Key releases stay: a page knows from them that a key held as it
        // opened has been let go.
        SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
        // Mouse button presses come and go with the pointer (show_pointer).
        SDL_EventState(SDL_MOUSEBUTTONUP, SDL_IGNORE);
        // Focus events stay: losing the focus pauses the game.
        SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
        SDL_EnableKeyRepeat(500, 30);
    }
    // The level's tune has played on behind its level-start page; before the
    // first level the pages played their own, and the level's starts now.
    if (first_time) {
        sound->load_bgm(level.bgm_file);
        sound->play_bgm();
    }
    begin_tally();
}

void Game::begin_tally() {
    level_tally = LevelTally();
    level_tally.treasure_total = level.treasure_total;
    level_tally.scrolls_total = level.scrolls_total;
    fge_list->monsters_destroyed = 0;
    fge_list->generators_destroyed = 0;
    level_start_ticks = input().get_ticks();
    level_start_score = pinfo->score;
}

void Game::end_tally() {
    level_tally.ms = input().get_ticks() - level_start_ticks;
    level_tally.monsters = fge_list->monsters_destroyed;
    level_tally.generators = fge_list->generators_destroyed;
    level_tally.treasure = pinfo->score - level_start_score;
    run_tally += level_tally;
}

bool Game::first_start_screens() {
    for (;;) {
        int r = menu->run(0);
        if (r == Menu::OPTIONS) {
            if (!show_options()) return false;
            continue;
        }
        if (r == Menu::QUIT) message("Quitting!  Bye bye!", 2, 100);
        if (r == Menu::QUIT || r == Menu::LEAVE) {
            leaving = true;
            return false;
        }
        break;
    }
    return go_on(help_win->intro(1)) && go_on(help_win->help(1));
}

void Game::message(const char* text, int scale, Uint32 delay_ms) {
    screen->write(text, 300, 450, palette::yellow, scale);
    screen->update_screen();
    input().delay(delay_ms);
}

void Game::set_pause(int on) {
    pause = on;
    if (pause)
        sound->pause_all();
    else
        sound->resume_all();
}

void Game::take_events() {
    const bool count_taps = frame_pacing() == FramePacing::even;
    while (input().poll_event(&event)) {
        held_keys.take(event);
        if (event.type == SDL_QUIT) {
            leaving = true;
        } else if (is_display_toggle(event)) {
            screen->toggle_fullscreen();
        } else if (is_focus_loss(event)) {
            if (settings.live.pause_on_focus_loss) focus_lost = true;
        } else if (count_taps && event.type == SDL_KEYDOWN) {
            taps.press(event.key.keysym.sym);
        } else if (count_taps) {
            // A pad button or D-pad tapped between frames counts as its key.
            for (int sym : pad_tap_keys(event, settings.live.bindings)) taps.press(sym);
        }
    }
}

bool Game::show_options() {
    // F11 or Alt+Enter may have changed fullscreen since: the page shows the
    // window as it is.
    settings.live.fullscreen = screen->get_display_choice().fullscreen;
    return go_on(options_page->run(&settings.live, [this](const Settings& live, SettingKey key) {
        change_setting(live, key);
    }));
}

void Game::change_setting(const Settings& live, SettingKey key) {
    switch (key) {
        case SettingKey::music_volume:
        case SettingKey::effects_volume:
        case SettingKey::sound:
            apply_volumes();
            break;
        case SettingKey::scale:
        case SettingKey::fullscreen:
            // The window opens anew at the new scale, or fullscreen.
            display_choice = display_choice_of(live);
            screen->set_display_choice(display_choice);
            break;
        case SettingKey::pacing:
            set_frame_pacing(pacing_of(live));
            break;
        case SettingKey::pause_on_focus_loss:
            break;  // read at every focus loss
        case SettingKey::corner_assist:
            fge_list->set_corner_assist(live.corner_assist);
            break;
        case SettingKey::smooth_motion:
            presenter->set_smooth(live.smooth_motion);
            break;
        case SettingKey::status_band:
            break;  // read at every frame
        case SettingKey::continue_after_death:
            break;  // read at every death
        case SettingKey::keep_recordings:
            if (settings.keep_changed) settings.keep_changed(live.keep_recordings);
            break;
    }
    // Only the setting the player changed is kept: a choice of the command
    // line for this run stays out of the file.
    copy_setting(key, live, &settings.saved);
    if (settings.path.empty()) {
        if (!settings.no_file_reason.empty())
            std::fprintf(stderr, "settings: %s; not kept\n", settings.no_file_reason.c_str());
        settings.no_file_reason.clear();
        return;
    }
    std::string error;
    if (!save_setting(settings.path, key, settings.saved, &error))
        std::fprintf(stderr, "%s\n", error.c_str());
}

void Game::change_bindings(const Bindings& now) {
    settings.live.bindings = now;
    settings.saved.bindings = now;
    use_bindings();
    if (settings.path.empty()) return;
    std::string error;
    if (!save_settings(settings.path, settings.saved, &error))
        std::fprintf(stderr, "%s\n", error.c_str());
}

void Game::use_bindings() {
    taps.set_bindings(settings.live.bindings);
    set_active_bindings(settings.live.bindings);
}

void Game::apply_volumes() {
    const Settings& s = settings.live;
    sound->set_music_volume(s.sound ? mixer_volume(s.music_volume) : 0);
    sound->set_effects_volume(s.sound ? mixer_volume(s.effects_volume) : 0);
}

void Game::frame_loop() {
    while (done == 0 && menu_loop == 0 && !leaving) {
        if (!played && settings.first_frame) settings.first_frame();
        played = true;
        // The pointer hides in play; a page shows it again.
        show_pointer(false);
        DrawList& frame = fge_list->draw_list();
        frame.clear();
        input().pump_events();
        // With even frames the presses made since the last frame are read
        // first, so a key tapped between two frames is not lost.
        const bool even = frame_pacing() == FramePacing::even;
        if (even) take_events();
        if (leaving) return;
        int numkeys = 0;
        const Uint8* keys = input().get_key_state(&numkeys);
        held_keys.sample(keys, numkeys);
        SDLMod mkeys = input().get_mod_state();
        // The pad's stick, D-pad and buttons count as the keys they stand for.
        const PadState pad = input().get_pad_state();
        const Bindings& bindings = settings.live.bindings;
        FrameKeys held = add_pad(sample_frame_keys(keys, numkeys, mkeys, bindings), pad, bindings);
        if (even) held = taps.sample(held);
        FrameRequests r = frame_requests(held);
        // A window that lost the focus or was minimised pauses, as P does,
        // and stays paused until P.
        if (focus_lost && !pause) set_pause(1);
        focus_lost = false;

        direction = -1;
        phase = 0;
        if (r.iconify) {
            SDL_WM_IconifyWindow();
            set_pause(1 - pause);
        } else {
            direction = r.direction;
        }
        if (r.help) {
            help = 1;
            sound->pause_all();
            for (int i = 0; i < 3; ++i) wait_frame();
        }
        if (r.toggle_pause) {
            set_pause(1 - pause);
            for (int i = 0; i < 3; ++i) wait_frame();
        }
        phase = r.phase;

        if (pause == 0 && help == 0) {
            // A chord whose first arrow came a frame early: that frame's
            // turn toward the lone arrow is taken back, so the diagonal
            // steps as it would have from the facing before.
            if (even && taps.completed_chord() && last_turn.only_turned)
                pinfo->direction = last_turn.facing_before;
            last_turn.facing_before = pinfo->direction;
            const int x = pinfo->drux_ax, y = pinfo->drux_ay;
            const int hitpoints_before = pinfo->hitpoints;
            fge_list->test(direction, phase);
            level_tally.health_change(hitpoints_before, pinfo->hitpoints);
            last_turn.only_turned = pinfo->direction != last_turn.facing_before &&
                                    pinfo->drux_ax == x && pinfo->drux_ay == y;
            fge_list->spawn();
        } else if (help == 1) {
            last_turn.only_turned = false;
            if (pause) save_frame();
            if (!go_on(help_win->help(0))) return;  // nothing more is drawn
            help = 0;
            if (pause) restore_frame();
        } else {
            last_turn.only_turned = false;
            // Drawn over the last frame, which is not redrawn while paused.
            frame.add(DrawWhat::paused);
        }
        if (r.menu) menu_loop = 3;

        frame.add(DrawWhat::status_line).effects =
            settings.live.status_band ? draw_effect::status_band : draw_effect::none;
        painter->paint(frame);
        presenter->show_frame(frame);
        // Pending events are dropped, all but a quit request (the window's
        // close button, or a quit signal), which ends the game in order, and
        // those take_events acts on.
        take_events();
        if (leaving) return;
        // With smooth motion the pictures between this turn and the next come
        // while the frame waits, at the display's rate (60 a second where it
        // cannot be told).
        if (presenter->smooth())
            set_sleep_pictures(
                [this](Uint32 slept, Uint32 total) { presenter->between(slept, total); },
                static_cast<Uint32>(presenter->pictures_per_second()));
        wait_frame();
        set_sleep_pictures(nullptr, 0);
        presenter->finish_frame();

        handle_requests();
    }
}

namespace {
// Our addition to the classic sounds, played by the page that follows the
// moment (a page pauses all sound as it opens).
constexpr const char* kDeathSample = "data/sounds/samples/death.wav";
}  // namespace

void Game::victory() {
    // Kept before the page shows: Escape there ends the game at once.
    Scores scores(Scores::default_path());
    const ScoreEntry game{pinfo->score, levels_cleared, continues};
    int place;
    if (settings.keep_scores) {
        place = scores.record(game);
    } else {
        // A played-back session shows the table with its score but never
        // writes the player's own.
        scores.load();
        place = scores.add(game);
    }
    go_on(tally_page->victory(pinfo->score, levels_cleared, continues, run_tally,
                              place == Scores::not_kept ? std::vector<ScoreEntry>{} : scores.best(),
                              place));
}

bool Game::handle_requests() {
    if (pinfo->read_scroll) {
        ++level_tally.scrolls;
        if (!go_on(scroll_win->display())) return false;
        sound->load_bgm(level.bgm_file);
        sound->play_bgm();
        pinfo->read_scroll = 0;
    }
    if (pinfo->level_done) {
        pinfo->level_done = 0;
        ++levels_cleared;
        end_tally();
        if (!go_on(tally_page->level_done(pinfo->level, level.title, level_tally))) return false;
        if (pinfo->next_level == 0) {
            done = 1;
            victory();
        } else {
            pinfo->level = pinfo->next_level;
            first_time = 0;
            teardown_level();
            start_level();
            return !leaving;
        }
    }
    if (pinfo->dead) {
        done = 1;
        menu_loop = 1;
        pinfo->dead = 0;
        help_win->sound_on_next_page(kDeathSample);
        go_on(help_win->dead());
    }
    return false;
}

void Game::teardown_level() { level.teardown(); }

void Game::save_frame() {
    SDL_Surface* window = screen->get_screen();
    saved_frame.reset(window ? SDL_ConvertSurface(window, window->format, SDL_SWSURFACE) : nullptr);
}

void Game::restore_frame() {
    if (saved_frame) screen->blit(saved_frame.get(), makerect(0, 0, 0, 0));
    saved_frame.reset();
}

bool Game::after_frame_loop() {
    if (leaving) return false;
    if (menu_loop == 3 && pause) save_frame();
    while (menu_loop > 0) {
        done = 0;
        // After a death (menu_loop 1) the menu may offer the level again.
        const int at = menu_loop == 1 && settings.live.continue_after_death ? pinfo->level : 0;
        int r = menu->run(menu_loop, at);
        switch (r) {
            case Menu::NEW:
                // A new game starts from the start values, not with what the
                // last game left (after a death the health is below 0).
                set_start_values(pinfo.get());
                levels_cleared = 0;
                run_tally = LevelTally();
                continues = 0;
                pinfo->level = 1;
                start_from_menu();
                return !leaving;
            case Menu::CONTINUE:
                continue_level();
                start_from_menu();
                return !leaving;
            case Menu::OPTIONS:
                if (!show_options()) return false;
                break;
            case Menu::QUIT:
                message("Quitting!  Bye bye!", 2, 100);
                return false;
            case Menu::RESUME:
                menu_loop = 0;
                if (pause) restore_frame();
                return true;
            case Menu::LEAVE:
                leaving = true;
                return false;
            default:
                return false;
        }
    }
    return false;
}

void Game::continue_level() {
    // The game-state fields a new game sets, as they were on entering; the
    // rest of the record is the window's geometry, which the level sets anew.
    drux_info& p = *pinfo;
    const drux_info& e = level_entry;
    p.hitpoints = e.hitpoints;
    p.base_health = e.base_health;
    p.damage = e.damage;
    p.ranged = e.ranged;
    p.dead = 0;
    p.keys = e.keys;
    p.level = e.level;
    p.score = e.score;
    p.direction = e.direction;
    p.read_scroll = 0;
    p.level_done = 0;
    p.next_level = e.next_level;
    run_tally = run_tally_entry;
    levels_cleared = levels_cleared_entry;
    ++continues;
}

void Game::start_from_menu() {
    // Not paused when the menu was opened from a paused game: it would show
    // the bare map under "PAUSED".
    if (pause) {
        saved_frame.reset();
        set_pause(0);
    }
    level.input_state = 0;
    first_time = 0;
    teardown_level();
    menu_loop = 0;
    start_level();
}

void Game::shutdown() {
    shut_down = true;
    set_event_watch(nullptr);
    shots.reset();
    presenter.reset();
    painter.reset();
    fge_list.reset();
    bgdraw.reset();
    level.bge.reset();
    sound.reset();
    screen.reset();
    SDL_Quit();
    tally_page.reset();
    controls_page.reset();
    options_page.reset();
    menu.reset();
    help_win.reset();
    scroll_win.reset();
    stats.reset();
    player.reset();
    tiles.reset();
}
