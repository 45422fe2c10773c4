#include "launcher.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "data_path.h"
#include "frame_digest.h"
#include "input.h"
#include "lost_display.h"
#include "options.h"
#include "playback.h"
#include "quit_signal.h"
#include "recorder.h"
#include "settings_file.h"
#include "sound.h"
#include "standard_output.h"

namespace {

// A session being recorded or played back, for the end-of-run handler.
struct Session {
    Input sdl;
    std::unique_ptr<Recorder> recorder;
    std::unique_ptr<Playback> playback;
    std::function<const drux_info*()> record;
    bool finished = false;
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
int finish_session(int status) {
    Session* s = session;
    if (!s || s->finished) return status;
    s->finished = true;
    // A recording that could not be written in full has said so on
    // standard error already; the status says it too.
    const bool recorded = !s->recorder || s->recorder->finish(status);
    print_hero_record(*s);
    if (!recorded) return bad_session_status;
    if (s->playback && status != bad_session_status) {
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

// Runs when the game leaves from inside through fatal_exit (a fatal data
// error, a session that cannot go on), after SDL has shut down.
void on_session_exit(int status, void*) {
    int final_status = finish_session(status);
    if (final_status != status) {
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(final_status);
    }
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
    print_hero_record(*s);
}

}  // namespace

int launch(int argc, char** argv, const std::function<int(const RunSettings&)>& play,
           const std::function<const drux_info*()>& record, Input* live, bool settings_file) {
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
    // A played-back session plays the same whatever the settings file says:
    // it neither reads nor writes it.
    RunSettings settings;
    if (settings_file && o.playback_file.empty()) {
        settings.path = settings_path();
        settings.saved = load_settings(settings.path);
        settings.live = settings.saved;
    }
    // The command line's choices are for this run only: live, never saved.
    if (o.no_sound) settings.live.sound = false;
    if (o.scale_given) settings.live.scale = o.display.scale;
    if (o.window_given) settings.live.fullscreen = o.display.fullscreen;
    if (o.pacing_given) settings.live.classic_pacing = o.display.pacing == FramePacing::classic;
    // A session is played back with the pacing it names, and recorded with
    // the run's; focus losses are in the session and pause it on both sides.
    if (!o.playback_file.empty() || !o.record_file.empty())
        settings.live.pause_on_focus_loss = true;
    if (o.record_file.empty() && o.playback_file.empty()) return play(settings);

    if (o.headless) {
        // Before anything starts SDL: no window and no audio device.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    auto s = std::make_unique<Session>();
    s->record = record;
    Input* source = nullptr;
    if (!o.playback_file.empty()) {
        s->playback = std::make_unique<Playback>(s->sdl);
        if (!s->playback->load(o.playback_file, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return bad_session_status;
        }
        s->playback->set_fast(o.fast);
        settings.live.classic_pacing = s->playback->pacing() == FramePacing::classic;
        source = s->playback.get();
    } else {
        s->recorder = std::make_unique<Recorder>(live ? *live : s->sdl, o.record_file,
                                                 display_choice_of(settings.live).pacing);
        if (!s->recorder->ok()) {
            std::fprintf(stderr, "%s\n", s->recorder->error().c_str());
            return bad_session_status;
        }
        source = s->recorder.get();
    }
    session = s.get();
    on_exit(on_session_exit, nullptr);
    set_lost_display_hook(on_display_lost);
    set_input(source);
    int status = finish_session(play(settings));
    set_input(nullptr);
    set_lost_display_hook(nullptr);
    session = nullptr;
    return status;
}
