#include "launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "data_path.h"
#include "fatal.h"
#include "frame_digest.h"
#include "input.h"
#include "kept_sessions.h"
#include "lost_display.h"
#include "options.h"
#include "playback.h"
#include "quit_signal.h"
#include "recorder.h"
#include "settings_file.h"
#include "sound.h"
#include "standard_output.h"
#include "xdg.h"

namespace {

// A session being recorded or played back, for the end-of-run handler.
struct Session {
    Input sdl;
    std::unique_ptr<Recorder> recorder;
    std::unique_ptr<Playback> playback;
    std::function<const drux_info*()> record;
    bool finished = false;
    bool kept = false;      // the recording is the game kept in the sessions folder
    bool watching = false;  // the playback is the player watching a kept game
    bool keep_off = false;  // "Keep recordings" was turned off during the game
    bool played = false;    // a frame of play ran
};

Session* session = nullptr;

// The hero record and the level reached, on standard output at the end of
// a session.
void print_hero_record(const Session& s) {
    const drux_info* p = s.record ? s.record() : nullptr;
    if (p) {
        print_drux_info(p);
        std::printf("level reached: %d\n", p->level);
    }
    flush_standard_output();
}

// The end of a recorded or played-back run: the end line of a recording
// (first, so that nothing printed can keep the session from being whole), the
// hero record and the level reached on standard output, and for a playback
// the check that the game ended where and how the recording did. Returns the
// status the process is to end with.
// The line after a fault that names the kept game to attach to a bug
// report; empty when the game is not kept (nothing was played, or it could
// not be written).
std::string kept_game_line(const Session& s) {
    if (!s.kept || !s.recorder) return "";
    struct stat st;
    if (lstat(s.recorder->path().c_str(), &st) != 0) return "";
    return "quendrik: this game is kept in " + s.recorder->path() +
           "; attach that file to a bug report";
}

int finish_session(int status) {
    Session* s = session;
    if (!s || s->finished) return status;
    s->finished = true;
    // A recording that could not be written in full has said so on
    // standard error already; the status says it too, except for a kept
    // game: the player did not ask for it, and the game's status stands.
    const bool recorded = !s->recorder || s->recorder->finish(status);
    const bool stopped = s->watching && s->playback->watch_stopped();
    // A kept game is quiet, as plain play always was.
    if (!s->kept && !stopped) print_hero_record(*s);
    // A game turned off, and one that never left the menu and its pages
    // (unless it ended on a fault), are not kept.
    if (s->kept && (s->keep_off || (!s->played && status == 0))) {
        std::remove(s->recorder->path().c_str());
        return status;
    }
    if (s->kept) {
        const std::string line = status != 0 ? kept_game_line(*s) : "";
        if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
        return status;
    }
    if (!recorded) return bad_session_status;
    if (s->playback && status != bad_session_status && !stopped) {
        const Playback& pb = *s->playback;
        if (!pb.at_end()) {
            std::fprintf(stderr,
                         "%s: the game ended (status %d) before the session did: the replay has "
                         "left the recorded session\n",
                         pb.position().c_str(), status);
            return bad_session_status;
        }
        if (status != pb.recorded_status()) {
            std::fprintf(stderr, "%s: the game ended with status %d, the recorded one with %d\n",
                         pb.position().c_str(), status, pb.recorded_status());
            return bad_session_status;
        }
    }
    return status;
}

// Finds the game's data and makes its folder the working directory, so the
// data keeps its classic names. A relative session file names a file in the
// folder the player started in: it is made absolute first. False after one
// line on standard error when no place holds the data.
bool enter_data_dir(Options* o) {
    const DataSources sources = process_data_sources(o->data_dir);
    const std::vector<DataPlace> places = data_places(sources);
    int found = find_data(places);
    if (found < 0) {
        std::fprintf(stderr, "quendrik: no game data (%s) in any of: %s\n", data_marker,
                     describe_places(places).c_str());
        return false;
    }
    // A folder the player named that lacks the data is worth a word: the game
    // then plays from another one.
    for (int i = 0; i < found; ++i) {
        const DataPlace& p = places[static_cast<std::size_t>(i)];
        if (p.what == "--data" || p.what == "$QUENDRIK_DATA")
            std::fprintf(stderr, "quendrik: no game data (%s) in %s %s; looking further\n",
                         data_marker, p.what.c_str(), p.dir.c_str());
    }
    const std::string& dir = places[static_cast<std::size_t>(found)].dir;
    if (dir == sources.cwd) return true;
    o->record_file = resolve_from(sources.cwd, o->record_file);
    o->playback_file = resolve_from(sources.cwd, o->playback_file);
    o->digest_file = resolve_from(sources.cwd, o->digest_file);
    if (chdir(dir.c_str()) != 0) {
        std::fprintf(stderr, "quendrik: cannot enter the game data folder %s\n", dir.c_str());
        return false;
    }
    return true;
}

// The display connection or the window is gone and the process ends on the spot: the
// hero record as at any end of a session, and a recording closed with the
// line that says it was cut here.
void on_display_lost(DisplayLoss what) {
    Session* s = session;
    if (!s || s->finished) return;
    s->finished = true;
    if (s->recorder) s->recorder->cut(display_loss_word(what), lost_display_status);
    if (!s->kept) print_hero_record(*s);
    if (s->kept && s->keep_off)
        std::remove(s->recorder->path().c_str());
    else
        set_lost_display_last_line(kept_game_line(*s));
}

// How one run of the game goes.
enum class RunKind {
    play,      // plain play, kept in the sessions folder unless the settings say no
    record,    // --record FILE
    playback,  // --playback FILE
    watch,     // the last game kept, watched (--replay-last, or from the options page)
};

// What came of one run.
struct RunEnd {
    int status = 0;
    bool watch_asked = false;    // the player chose "Watch the last game"
    bool watch_stopped = false;  // the player stopped watching (Escape)
    bool watch_quit = false;     // the player closed the window while watching
    bool failed = false;         // a failure ended the game: the program ends too
};

// The folder of the kept games, made when missing; empty after one line on
// standard error when it cannot be made.
std::string sessions_folder() {
    std::string dir, error;
    if (game_sessions_dir(&dir, &error)) return dir;
    std::fprintf(stderr, "quendrik: %s; this game is not kept\n", error.c_str());
    return "";
}

// The one way out of a failure the game cannot go on after: whatever meets
// it (a data reader, the sound bank, the video, a session that cannot be
// replayed) throws a FatalExit, and here its line is printed and the run
// ends with its status, as after Quit: the session is finished after it and
// the game shut down when it goes.
int play_through(const std::function<int(const RunSettings&)>& play, const RunSettings& settings,
                 RunEnd* end) {
    try {
        return play(settings);
    } catch (const FatalExit& failure) {
        end->failed = true;
        return report_fatal(failure);
    }
}

// Plays the game once as kind says; file is the session to record or play.
RunEnd run_once(const Options& o, RunKind kind, const std::string& file,
                const std::function<int(const RunSettings&)>& play,
                const std::function<const drux_info*()>& record, Input* live, bool settings_file,
                const Settings* start) {
    RunEnd end;
    std::string error;
    const bool played_back = kind == RunKind::playback || kind == RunKind::watch;
    // A played-back session plays the same whatever the settings file says:
    // it neither reads nor writes it, nor the scores.
    RunSettings settings;
    if (start) settings.live = settings.saved = *start;
    if (settings_file && !played_back) {
        settings.path = settings_path();
        if (settings.path.empty()) {
            settings.no_file_reason = xdg_unset_reason("XDG_CONFIG_HOME");
        } else {
            settings.saved = load_settings(settings.path);
            settings.live = settings.saved;
        }
    }
    settings.keep_scores = !played_back;
    // The command line's choices are for this run only: live, never saved.
    if (o.no_sound) settings.live.sound = false;
    if (o.scale_given) {
        settings.live.scale = o.display.scale;
        settings.scale_given = true;
    }
    if (o.window_given) settings.live.fullscreen = o.display.fullscreen;
    if (o.pacing_given) settings.live.classic_pacing = o.pacing == FramePacing::classic;
    if (o.motion_given) settings.live.smooth_motion = o.smooth_motion;

    auto s = std::make_unique<Session>();
    s->record = record;
    std::string path = file;
    if (kind == RunKind::play) {
        // Every game played is kept, unless the settings say no; the route
        // driver and the tests of the launcher play without a settings file.
        if (!settings_file || !settings.saved.keep_recordings) {
            end.status = play_through(play, settings, &end);
            return end;
        }
        const std::string dir = sessions_folder();
        if (!dir.empty()) {
            rotate_kept_sessions(dir);
            path = new_kept_session_path(dir, std::time(nullptr));
        }
        s->kept = !path.empty();
    }
    if (!s->kept && kind == RunKind::play) {
        end.status = play_through(play, settings, &end);
        return end;
    }
    if (kind == RunKind::play) {
        settings.watch = [&end] { end.watch_asked = true; };
        Session* kept = s.get();
        settings.keep_changed = [kept](bool on) { kept->keep_off = !on; };
        settings.first_frame = [kept] { kept->played = true; };
    }
    // A session is played back with the pacing it names, and recorded with
    // the run's; focus losses are in the session and pause it on both sides
    // (a kept game as the player's setting says, and its file says so).
    if (!s->kept) settings.live.pause_on_focus_loss = true;

    Input* source = nullptr;
    if (played_back) {
        s->playback = std::make_unique<Playback>(s->sdl);
        if (!s->playback->load(path, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            end.status = bad_session_status;
            return end;
        }
        s->playback->set_fast(o.fast);
        s->watching = kind == RunKind::watch;
        s->playback->set_watching(s->watching);
        settings.live.classic_pacing = s->playback->pacing() == FramePacing::classic;
        settings.live.bindings = s->playback->bindings();
        settings.live.corner_assist = s->playback->corner_assist();
        settings.live.pause_on_focus_loss = s->playback->pause_on_focus_loss();
        settings.live.continue_after_death = s->playback->continue_after_death();
        // Shown as it was recorded unless the command line says otherwise:
        // the turns are the same either way.
        if (!o.motion_given) settings.live.smooth_motion = s->playback->smooth_motion();
        source = s->playback.get();
    } else {
        s->recorder = std::make_unique<Recorder>(
            live ? *live : s->sdl, path, pacing_of(settings.live), settings.live.corner_assist,
            settings.live.smooth_motion, settings.live.bindings, settings.live.continue_after_death,
            settings.live.pause_on_focus_loss);
        if (!s->recorder->ok()) {
            if (!s->kept) {
                std::fprintf(stderr, "%s\n", s->recorder->error().c_str());
                end.status = bad_session_status;
                return end;
            }
            // A game that cannot be kept is played all the same.
            std::fprintf(stderr, "quendrik: %s; this game is not kept\n",
                         s->recorder->error().c_str());
            s->recorder.reset();
            s->kept = false;
            end.status = play_through(play, settings, &end);
            return end;
        }
        source = s->recorder.get();
    }
    session = s.get();
    set_lost_display_hook(on_display_lost);
    set_lost_display_last_line("");
    set_input(source);
    end.status = finish_session(play_through(play, settings, &end));
    set_input(nullptr);
    set_lost_display_hook(nullptr);
    session = nullptr;
    if (s->watching) {
        end.watch_stopped = s->playback->watch_stopped();
        end.watch_quit = s->playback->watch_quit();
    }
    return end;
}

}  // namespace

int launch(int argc, char** argv, const std::function<int(const RunSettings&)>& play,
           const std::function<const drux_info*()>& record, Input* live, bool settings_file,
           const Settings* start) {
    // A reader of standard output that goes away never ends the game.
    ignore_broken_pipes();
    Options o;
    std::string error;
    if (!parse_options(argc, argv, &o, &error)) {
        std::fprintf(stderr, "quendrik: %s\nTry 'quendrik --help'.\n", error.c_str());
        return usage_status;
    }
    if (o.help) {
        std::fputs(usage_text().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("quendrik %s (session format %d)\n", QUENDRIK_VERSION, session_version);
        return 0;
    }
    if (!enter_data_dir(&o)) return 1;
    if (!o.digest_file.empty() && !record_frame_digests(o.digest_file, &error)) {
        std::fprintf(stderr, "quendrik: %s\n", error.c_str());
        return 1;
    }
    // Before SDL starts, so that SDL leaves these signals to the game.
    install_quit_signals();
    Sound::set_silent(o.no_sound);
    if (o.headless) {
        // Before anything starts SDL: no window and no audio device.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (!o.record_file.empty())
        return run_once(o, RunKind::record, o.record_file, play, record, live, settings_file, start)
            .status;
    if (!o.playback_file.empty())
        return run_once(o, RunKind::playback, o.playback_file, play, record, live, settings_file,
                        start)
            .status;

    // Plain play, and watching the last game kept: from the command line, or
    // chosen on the options page, after which the menu comes back.
    bool watch = o.replay_last;
    bool from_menu = false;
    for (;;) {
        if (!watch) {
            RunEnd end = run_once(o, RunKind::play, "", play, record, live, settings_file, start);
            if (!end.watch_asked || end.status != 0 || end.failed) return end.status;
            watch = true;
            from_menu = true;
            continue;
        }
        watch = false;
        std::string dir, last;
        if (game_sessions_dir(&dir, &error)) last = newest_kept_session(dir);
        if (last.empty()) {
            std::fprintf(
                stderr, "quendrik: no game is kept in %s yet\n",
                dir.empty() ? (xdg_state_home() + "/quendrik/sessions").c_str() : dir.c_str());
            if (!from_menu) return bad_session_status;
            continue;
        }
        std::printf("Watching %s\n", last.c_str());
        std::fflush(stdout);
        RunEnd end = run_once(o, RunKind::watch, last, play, record, live, settings_file, start);
        // The watching ends where the game kept ends; Escape comes back to
        // the menu, and so does the end of a game watched from the menu. A
        // closed window ends the program, and there is no menu without one.
        if (end.failed) return end.status;
        if (end.watch_quit || o.headless) return end.watch_quit ? 0 : end.status;
        if (!end.watch_stopped && !from_menu) return end.status;
        from_menu = true;
    }
}
