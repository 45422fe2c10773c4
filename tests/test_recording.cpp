// Recording a session and playing it back: the answers the game gets from a
// playback are the ones the live source gave while recording, in the same
// order; bad session files and replays that leave their session end with the
// file and line.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "failure_of.h"
#include "frame.h"
#include "input.h"
#include "misc.h"
#include "pad.h"
#include "playback.h"
#include "recorder.h"
#include "testutil.h"

namespace {

SDL_Event key_event(Uint8 type, SDLKey sym, SDLMod mod = KMOD_NONE, Uint16 unicode = 0,
                    Uint8 scancode = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.keysym.unicode = unicode;
    e.key.keysym.scancode = scancode;
    return e;
}

SDL_Event plain_event(Uint8 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// The window lost the input focus (gain 0) or was minimised.
SDL_Event focus_event(Uint8 gain, Uint8 state) {
    SDL_Event e = plain_event(SDL_ACTIVEEVENT);
    e.active.gain = gain;
    e.active.state = state;
    return e;
}

// A stand-in for the keyboard and clocks: answers from queues filled by the
// test, and a log of what was asked and slept.
class FakeInput : public Input {
  public:
    std::vector<Uint8> keys = std::vector<Uint8>(SDLK_LAST, 0);
    std::deque<SDLMod> mods;
    std::deque<SDL_Event> events;  // a poll with the queue empty gets none
    std::deque<Uint32> ticks;
    std::deque<std::time_t> times;
    std::deque<PadState> pads;
    std::vector<Uint32> slept;
    int pumps = 0;
    int pads_opened = 0;

    void pump_events() override { ++pumps; }
    const Uint8* get_key_state(int* numkeys) override {
        if (numkeys) *numkeys = static_cast<int>(keys.size());
        return keys.data();
    }
    SDLMod get_mod_state() override { return pop(mods); }
    int poll_event(SDL_Event* event) override {
        if (events.empty()) return 0;
        *event = pop(events);
        return 1;
    }
    Uint32 get_ticks() override { return pop(ticks); }
    void delay(Uint32 ms) override { slept.push_back(ms); }
    std::time_t get_time() override { return pop(times); }
    void open_pad() override { ++pads_opened; }
    PadState get_pad_state() override { return pop(pads); }

  private:
    template <class T>
    static T pop(std::deque<T>& q) {
        if (q.empty()) ADD_FAILURE() << "the fake was asked more than the test gave it";
        if (q.empty()) return T{};
        T v = q.front();
        q.pop_front();
        return v;
    }
};

SDL_Event pad_event(Uint8 type, int control, int value = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_JOYAXISMOTION) {
        e.jaxis.axis = static_cast<Uint8>(control);
        e.jaxis.value = static_cast<Sint16>(value);
    } else if (type == SDL_JOYHATMOTION) {
        e.jhat.hat = static_cast<Uint8>(control);
        e.jhat.value = static_cast<Uint8>(value);
    } else {
        e.jbutton.button = static_cast<Uint8>(control);
        e.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    return e;
}

bool same_pad(const PadState& a, const PadState& b) {
    return a.present == b.present && a.x == b.x && a.y == b.y && a.hat == b.hat &&
           a.buttons == b.buttons;
}

bool same_event(const SDL_Event& a, const SDL_Event& b) {
    if (a.type != b.type) return false;
    if (a.type == SDL_ACTIVEEVENT)
        return a.active.gain == b.active.gain && a.active.state == b.active.state;
    if (a.type == SDL_JOYAXISMOTION)
        return a.jaxis.axis == b.jaxis.axis && a.jaxis.value == b.jaxis.value;
    if (a.type == SDL_JOYHATMOTION) return a.jhat.hat == b.jhat.hat && a.jhat.value == b.jhat.value;
    if (a.type == SDL_JOYBUTTONDOWN || a.type == SDL_JOYBUTTONUP)
        return a.jbutton.button == b.jbutton.button && a.jbutton.state == b.jbutton.state;
    if (a.type != SDL_KEYDOWN && a.type != SDL_KEYUP) return true;
    return a.key.state == b.key.state && a.key.keysym.sym == b.key.keysym.sym &&
           a.key.keysym.mod == b.key.keysym.mod && a.key.keysym.unicode == b.key.keysym.unicode &&
           a.key.keysym.scancode == b.key.keysym.scancode;
}

// What the game saw in one short session: a frame of play, a page's event
// loop and the pacing, asked in the order the game asks.
struct Seen {
    std::vector<std::vector<Uint8>> key_samples;
    std::vector<SDLMod> mods;
    std::vector<PadState> pads;
    std::vector<int> polled;
    std::vector<SDL_Event> events;
    std::vector<Uint32> ticks;
    std::vector<std::time_t> times;
};

Seen play_session(Input& in) {
    Seen s;
    for (int frame = 0; frame < 2; ++frame) {
        in.pump_events();
        int n = 0;
        const Uint8* k = in.get_key_state(&n);
        s.key_samples.emplace_back(k, k + n);
        s.mods.push_back(in.get_mod_state());
        s.pads.push_back(in.get_pad_state());
        SDL_Event e{};
        while (in.poll_event(&e)) s.events.push_back(e);
        s.ticks.push_back(in.get_ticks());
        in.delay(90);
    }
    s.times.push_back(in.get_time());
    for (int pass = 0; pass < 3; ++pass) {
        SDL_Event e{};
        int got = in.poll_event(&e);
        s.polled.push_back(got);
        if (got) s.events.push_back(e);
        in.delay(40);
    }
    return s;
}

void fill_fake(FakeInput& f) {
    f.keys[SDLK_UP] = 1;
    f.keys[SDLK_RIGHT] = 1;
    f.keys[SDLK_SPACE] = 2;  // not "held" for the game, but recorded as it was
    f.mods = {KMOD_LALT, static_cast<SDLMod>(KMOD_NUM | KMOD_LSHIFT)};
    f.events = {key_event(SDL_KEYDOWN, SDLK_UP, KMOD_NUM, 0, 111),
                key_event(SDL_KEYUP, SDLK_a, KMOD_LSHIFT, 65, 38),
                focus_event(0, SDL_APPINPUTFOCUS), plain_event(SDL_MOUSEMOTION)};
    // The pad in the first frame: stick far up-left, D-pad down, A and Start.
    PadState pad;
    pad.present = true;
    pad.x = -32768;
    pad.y = -20000;
    pad.hat = SDL_HAT_DOWN;
    pad.buttons = 1u << 0 | 1u << 7 | 1u << 31;
    f.pads = {pad, PadState()};
    // Its events on the page: stick, D-pad, a button pressed and let go.
    f.events.push_back(pad_event(SDL_JOYAXISMOTION, 1, -32768));
    f.events.push_back(pad_event(SDL_JOYHATMOTION, 0, SDL_HAT_LEFTUP));
    f.events.push_back(pad_event(SDL_JOYBUTTONDOWN, 7));
    f.events.push_back(pad_event(SDL_JOYBUTTONUP, 7));
    f.ticks = {0, 4294967295u};
    f.times = {1766372255};
}

class Recording : public ::testing::Test {
  protected:
    ScratchDir dir;
};

TEST_F(Recording, PlaybackGivesTheGameWhatTheLiveSourceGaveWhileRecording) {
    FakeInput live;
    fill_fake(live);
    Seen recorded;
    {
        Recorder rec(live, "s.rec", FramePacing::even, true);
        ASSERT_TRUE(rec.ok()) << rec.error();
        recorded = play_session(rec);
        EXPECT_TRUE(rec.finish(0)) << rec.error();
    }
    // Calls go through to the live source while recording.
    EXPECT_EQ(live.pumps, 2);
    EXPECT_EQ(live.slept, (std::vector<Uint32>{90, 90, 40, 40, 40}));
    ASSERT_EQ(recorded.events.size(), 8u);
    ASSERT_EQ(recorded.pads.size(), 2u);

    FakeInput idle;
    idle.ticks = {0, 100};  // its own clock at the two frames' sleeps
    Playback play(idle);
    std::string error;
    ASSERT_TRUE(play.load("s.rec", &error)) << error;
    Seen replayed = play_session(play);
    EXPECT_TRUE(play.at_end());
    EXPECT_EQ(play.recorded_status(), 0);

    EXPECT_EQ(replayed.key_samples, recorded.key_samples);
    EXPECT_EQ(replayed.mods, recorded.mods);
    ASSERT_EQ(replayed.pads.size(), recorded.pads.size());
    for (std::size_t i = 0; i < recorded.pads.size(); ++i)
        EXPECT_TRUE(same_pad(replayed.pads[i], recorded.pads[i])) << "pad sample " << i;
    EXPECT_EQ(replayed.polled, recorded.polled);
    EXPECT_EQ(replayed.ticks, recorded.ticks);
    EXPECT_EQ(replayed.times, recorded.times);
    ASSERT_EQ(replayed.events.size(), recorded.events.size());
    for (std::size_t i = 0; i < recorded.events.size(); ++i)
        EXPECT_TRUE(same_event(replayed.events[i], recorded.events[i])) << "event " << i;
    // Playback never asks the live source for keys, events or time; it only
    // pumps the window system, reads its clock to keep the pace and sleeps.
    EXPECT_EQ(idle.pumps, 2);
    EXPECT_TRUE(idle.ticks.empty());
    EXPECT_EQ(idle.slept, (std::vector<Uint32>{90, 90, 40, 40, 40}));
}

TEST_F(Recording, TheFileIsOneLinePerAnswerAfterTheVersionLine) {
    FakeInput live;
    fill_fake(live);
    Recorder rec(live, "s.rec", FramePacing::even, true);
    play_session(rec);
    EXPECT_TRUE(rec.finish(3));
    rec.finish(0);  // only the first end counts
    rec.delay(5);   // nothing is written after the end
    const std::string expected =
        "quendrik-session 4\n"
        "pacing even\n"
        "corner_assist on\n"
        "smooth_motion off\n"
        "continue_after_death off\n"
        "bindings north=up south=down east=right west=left strike=space pause=p help=f1 "
        "menu=escape fullscreen=f11 pad north=none south=none east=none west=none strike=a "
        "pause=back help=y menu=start fullscreen=none\n"
        "# recorded by quendrik " QUENDRIK_VERSION
        "\n"
        "pump\nkeys 32=2 273 275\nmod 256\npad -32768 -20000 4 2147483777\n"
        "event keydown 273 4096 0 111\nevent keyup 97 1 65 38\nevent active 0 2\n"
        "event other 4\n"
        "event joyaxis 1 -32768\nevent joyhat 0 9\nevent joybuttondown 7\nevent joybuttonup 7\n"
        "event none\n"
        "ticks 0\ndelay 90\n"
        "pump\nkeys 32=2 273 275\nmod 4097\npad none\nevent none\nticks 4294967295\ndelay 90\n"
        "time 1766372255\n"
        "event none\ndelay 40\nevent none\ndelay 40\nevent none\ndelay 40\n"
        "end 3\n";
    EXPECT_EQ(read_file("s.rec"), expected);
}

// At its pace a playback keeps the session's clock: a frame whose recorded
// work took 10 ms and whose playback takes `work` sleeps the difference more
// or less, so that it lasts as long as it did live.
TEST_F(Recording, APacedPlaybackKeepsTheSessionsClock) {
    struct Case {
        const char* what;
        Uint32 second_sleep_starts;  // on the real clock; the first starts at 1000
        Uint32 slept;                // the second sleep
    };
    // Recorded: the clock reads 5000, sleeps 40, 10 ms of work, reads 5050,
    // sleeps 40. The first sleep is 40 from 1000 to 1040.
    const Case cases[] = {
        {"the playback works 5 ms where the game worked 10", 1045, 45},
        {"as long as live", 1050, 40},
        {"slower than live: it catches up", 1060, 30},
        {"later than the whole sleep: none", 1095, 0},
        {"far behind: counted afresh", 1400, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("s.rec",
                   "quendrik-session 1\nticks 5000\ndelay 40\nticks 5050\ndelay 40\n"
                   "delay 40\nend 0\n");
        FakeInput real;
        real.ticks = {1000, c.second_sleep_starts};
        Playback play(real);
        std::string error;
        ASSERT_TRUE(play.load("s.rec", &error)) << error;
        EXPECT_EQ(play.get_ticks(), 5000u);
        play.delay(40);
        EXPECT_EQ(play.get_ticks(), 5050u);
        play.delay(40);
        // A sleep after which the clock was not read sleeps as recorded.
        play.delay(40);
        const std::vector<Uint32> expected =
            c.slept ? std::vector<Uint32>{40, c.slept, 40} : std::vector<Uint32>{40, 40};
        EXPECT_EQ(real.slept, expected);
        EXPECT_TRUE(real.ticks.empty());
        EXPECT_TRUE(play.at_end());
    }
}

TEST_F(Recording, FastPlaybackDoesNotSleep) {
    write_file("s.rec", "quendrik-session 1\nticks 5\ndelay 2000\ndelay 40\nend 0\n");
    FakeInput idle;
    Playback play(idle);
    std::string error;
    ASSERT_TRUE(play.load("s.rec", &error)) << error;
    play.set_fast(true);
    EXPECT_EQ(play.get_ticks(), 5u);
    play.delay(2000);
    play.delay(40);
    EXPECT_TRUE(idle.slept.empty());
    EXPECT_TRUE(play.at_end());
}

TEST_F(Recording, CommentsBlankLinesAndCarriageReturnsAreAccepted) {
    write_file(
        "s.rec",
        "quendrik-session 1\r\n# a comment\r\n\r\nmod 64\r\n   \nkeys\r\nevent quit\r\nend 0\r\n");
    FakeInput idle;
    Playback play(idle);
    std::string error;
    ASSERT_TRUE(play.load("s.rec", &error)) << error;
    EXPECT_EQ(play.get_mod_state(), KMOD_LCTRL);
    int n = 0;
    const Uint8* keys = play.get_key_state(&n);
    EXPECT_EQ(n, static_cast<int>(SDLK_LAST));
    for (int i = 0; i < n; ++i) EXPECT_EQ(keys[i], 0) << i;
    SDL_Event e{};
    EXPECT_EQ(play.poll_event(&e), 1);
    EXPECT_EQ(e.type, SDL_QUIT);
    EXPECT_TRUE(play.at_end());
}

TEST_F(Recording, AVersionOneFileHasNoPadAndAVersionTwoFileMustGiveIt) {
    // A session from before the pad: the game sees no pad and the file's
    // entries follow as recorded.
    write_file("s.rec", "quendrik-session 1\npump\nmod 1\nend 0\n");
    FakeInput idle;
    Playback old(idle);
    std::string error;
    ASSERT_TRUE(old.load("s.rec", &error)) << error;
    old.pump_events();
    EXPECT_FALSE(old.get_pad_state().present);
    EXPECT_EQ(old.get_mod_state(), KMOD_LSHIFT);
    EXPECT_FALSE(old.get_pad_state().present);
    EXPECT_TRUE(old.at_end());
    old.open_pad();
    EXPECT_EQ(idle.pads_opened, 0);  // a playback opens no device

    write_file("s.rec", "quendrik-session 3\npacing even\npad 1 -2 8 64\npad none\nend 0\n");
    Playback now(idle);
    ASSERT_TRUE(now.load("s.rec", &error)) << error;
    PadState p = now.get_pad_state();
    EXPECT_TRUE(p.present);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, -2);
    EXPECT_EQ(p.hat, SDL_HAT_LEFT);
    EXPECT_TRUE(pad_button_held(p, PAD_BACK));
    EXPECT_FALSE(now.get_pad_state().present);
    EXPECT_TRUE(now.at_end());

    Recorder rec(idle, "r.rec", FramePacing::even, true);
    rec.open_pad();
    EXPECT_EQ(idle.pads_opened, 1);  // recording opens the live pad
}

// The settings a session names after its pacing: the rules it was played by
// (corner assist, continue after a death) and its presentation (smooth
// motion), in any order; one it does not name is off, as in the sessions
// from before it.
TEST_F(Recording, TheHeaderSettingsAreNamedAfterThePacingAndOffWhenNotNamed) {
    struct Case {
        const char* text;
        bool smooth, assist, continues;
    };
    const Case cases[] = {
        {"quendrik-session 3\npacing even\ncorner_assist on\nsmooth_motion on\nmod 1\nend 0\n",
         true, true, false},
        {"quendrik-session 3\npacing even\nsmooth_motion on\ncorner_assist off\nmod 1\nend 0\n",
         true, false, false},
        {"quendrik-session 3\npacing even\ncorner_assist on\nsmooth_motion off\nmod 1\nend 0\n",
         false, true, false},
        {"quendrik-session 3\npacing even\ncorner_assist on\nmod 1\nend 0\n", false, true, false},
        {"quendrik-session 3\npacing even\n# a remark\ncorner_assist off\nmod 1\nend 0\n", false,
         false, false},
        {"quendrik-session 3\npacing even\ncorner_assist on\ncontinue_after_death on\nmod 1\nend "
         "0\n",
         false, true, true},
        {"quendrik-session 3\npacing even\ncontinue_after_death on\ncorner_assist off\nmod 1\nend "
         "0\n",
         false, false, true},
        {"quendrik-session 3\npacing even\nmod 1\nend 0\n", false, false, false},
        {"quendrik-session 2\npacing classic\nmod 1\nend 0\n", false, false, false},
        {"quendrik-session 1\nmod 1\nend 0\n", false, false, false},
    };
    for (const Case& c : cases) {
        write_file("s.rec", c.text);
        FakeInput idle;
        Playback play(idle);
        std::string error;
        ASSERT_TRUE(play.load("s.rec", &error)) << error;
        EXPECT_EQ(play.smooth_motion(), c.smooth) << c.text;
        EXPECT_EQ(play.corner_assist(), c.assist) << c.text;
        EXPECT_EQ(play.continue_after_death(), c.continues) << c.text;
        EXPECT_EQ(play.get_mod_state(), KMOD_LSHIFT) << c.text;
        EXPECT_TRUE(play.at_end()) << c.text;
    }
    // A recording names them, on or off, and reads back as recorded.
    for (bool on : {false, true}) {
        FakeInput live;
        {
            Recorder rec(live, "r.rec", FramePacing::classic, on, on, Bindings::classic(), !on);
            rec.pump_events();  // a session that asked nothing is not kept
            EXPECT_TRUE(rec.finish(0));
        }
        const std::string text = read_file("r.rec");
        EXPECT_NE(text.find(on ? "\nsmooth_motion on\n" : "\nsmooth_motion off\n"),
                  std::string::npos)
            << text;
        FakeInput idle;
        Playback play(idle);
        std::string error;
        ASSERT_TRUE(play.load("r.rec", &error)) << error;
        EXPECT_EQ(play.smooth_motion(), on);
        EXPECT_EQ(play.corner_assist(), on);
        EXPECT_EQ(play.continue_after_death(), !on);
        EXPECT_EQ(play.pacing(), FramePacing::classic);
    }
}

TEST_F(Recording, TheBindingsAreNamedInTheHeaderAndOldFilesPlayWithTheClassicOnes) {
    // A session recorded with WASD and a pad whose strike is X names them,
    // and its playback hands them back to the game.
    Bindings wasd = Bindings::wasd();
    bind_button(&wasd, Action::strike, padbutton::x);
    FakeInput idle;
    idle.ticks.push_back(5);
    {
        Recorder rec(idle, "w.rec", FramePacing::even, true, false, wasd);
        rec.get_ticks();
        EXPECT_TRUE(rec.finish(0));
    }
    Playback play(idle);
    std::string error;
    ASSERT_TRUE(play.load("w.rec", &error)) << error;
    EXPECT_EQ(play.bindings(), wasd);

    // Files of versions 1 to 3 name none: they were played with the classic
    // keys and buttons, and play back so.
    for (const char* old :
         {"quendrik-session 1\nend 0\n", "quendrik-session 3\npacing even\nend 0\n"}) {
        write_file("o.rec", old);
        Playback back(idle);
        ASSERT_TRUE(back.load("o.rec", &error)) << error;
        EXPECT_EQ(back.bindings(), Bindings::classic()) << old;
    }
}

TEST_F(Recording, TheRecordedPacingAndSeedDriveTheGame) {
    // The frame pacing and the seed of rand go through the input source in
    // use: the ticks decide the sleep, the recorded second seeds rand.
    write_file("s.rec",
               "quendrik-session 1\nticks 1000\nticks 1010\ndelay 90\ntime 1234567\nend 0\n");
    FakeInput idle;
    idle.ticks = {0};  // the real clock where the sleep starts
    Playback play(idle);
    std::string error;
    ASSERT_TRUE(play.load("s.rec", &error)) << error;
    set_input(&play);
    set_frame_pacing(FramePacing::classic);
    wait_frame();
    wait_frame();
    set_frame_pacing(FramePacing::even);
    seed_random();
    int drawn = std::rand();
    set_input(nullptr);
    reset_frame_clock();
    std::srand(1234567);
    EXPECT_EQ(drawn, std::rand());
    EXPECT_TRUE(play.at_end());
    EXPECT_EQ(idle.slept, (std::vector<Uint32>{90}));
}

struct BadFile {
    const char* text;
    const char* message;  // after "s.rec:"
};

TEST_F(Recording, AnUnusableFileIsRefusedWithItsLine) {
    const std::vector<BadFile> cases = {
        {"", "1: empty file, not a Quendrik session"},
        {"hello\n", "1: not a Quendrik session: the first line must be \"quendrik-session 4\""},
        {"quendrik-session 5\nend 0\n", "1: session version 5, this game plays versions 1 to 4"},
        {"quendrik-session 0\nend 0\n", "1: session version 0, this game plays versions 1 to 4"},
        // Version 4 names the bindings after the pacing, every action once.
        {"quendrik-session 4\npacing even\nend 0\n",
         "3: the line after the pacing and the settings it names must name the bindings: "
         "\"bindings north=up ...\""},
        {"quendrik-session 4\npacing even\nbindings north=zz\n",
         "3: bad bindings: bad key \"north=zz\""},
        {"quendrik-session 4\npacing even\nbindings north=up\n",
         "3: bad bindings: the bindings do not name south"},
        {"quendrik-session 4\npacing even\nbindings north=up south=up east=right west=left "
         "strike=space pause=p help=f1 menu=escape fullscreen=f11 pad north=none south=none "
         "east=none west=none strike=a pause=back help=y menu=start fullscreen=none\n",
         "3: bad bindings: up is bound to both north and south"},
        {"quendrik-session 4\npacing even\nbindings north=up north=w\n",
         "3: bad bindings: bad key \"north=w\""},
        {"quendrik-session 4\npacing even\nbindings jump=up\n",
         "3: bad bindings: \"jump=up\" is not ACTION=KEYS"},
        {"quendrik-session 2\nend 0\n",
         "2: the second line must name the pacing: \"pacing even\" or \"pacing classic\""},
        {"quendrik-session 2\npacing fast\nend 0\n",
         "2: the second line must name the pacing: \"pacing even\" or \"pacing classic\""},
        {"quendrik-session 2\npacing even\npacing even\nend 0\n", "3: unknown entry \"pacing\""},
        {"quendrik-session 3\npacing even\ncorner_assist yes\nend 0\n",
         "3: \"corner_assist\" takes on or off"},
        {"quendrik-session 3\npacing even\ncorner_assist\nend 0\n",
         "3: \"corner_assist\" takes on or off"},
        {"quendrik-session 3\npacing even\nmod 0\ncorner_assist on\nend 0\n",
         "4: unknown entry \"corner_assist\""},
        {"quendrik-session 3\npacing even\nsmooth_motion maybe\nend 0\n",
         "3: \"smooth_motion\" takes on or off"},
        {"quendrik-session 3\npacing even\nmod 0\nsmooth_motion on\nend 0\n",
         "4: unknown entry \"smooth_motion\""},
        {"quendrik-session 3\npacing even\ncontinue_after_death maybe\nend 0\n",
         "3: \"continue_after_death\" takes on or off"},
        {"quendrik-session 3\npacing even\nmod 0\ncontinue_after_death on\nend 0\n",
         "4: unknown entry \"continue_after_death\""},
        {"quendrik-session 2\npacing even\nevent active 2 1\nend 0\n",
         "3: bad focus event: \"event active 2 1\""},
        {"quendrik-session x\n", "1: bad version \"x\""},
        {"quendrik-session 1\npump\nticks\n", "3: \"ticks\" takes one number"},
        {"quendrik-session 1\nticks -1\n", "2: bad number \"-1\" after \"ticks\""},
        {"quendrik-session 1\nticks 4294967296\n", "2: bad number \"4294967296\" after \"ticks\""},
        {"quendrik-session 1\ndelay 1x\n", "2: bad number \"1x\" after \"delay\""},
        {"quendrik-session 1\nmod 65536\n", "2: bad number \"65536\" after \"mod\""},
        {"quendrik-session 1\nkeys 400\n", "2: bad key \"400\": a key is 0 to 322"},
        {"quendrik-session 1\nkeys 32=0\n", "2: bad key value \"32=0\""},
        {"quendrik-session 1\njump 3\n", "2: unknown entry \"jump\""},
        {"quendrik-session 1\npump 1\n", "2: \"pump\" takes nothing"},
        {"quendrik-session 3\npacing even\npause_on_focus_loss maybe\nend 0\n",
         "3: \"pause_on_focus_loss\" takes on or off"},
        {"quendrik-session 1\nevent\n", "2: \"event\" needs a kind"},
        {"quendrik-session 1\nevent keydown 13 0 0\n", "2: bad event: \"event keydown 13 0 0\""},
        {"quendrik-session 1\nevent keydown 13 0 0 256\n",
         "2: bad key event: \"event keydown 13 0 0 256\""},
        {"quendrik-session 1\nevent other 2\n", "2: bad event type \"2\""},
        {"quendrik-session 1\nend\n", "2: \"end\" takes the exit status, 0 to 255"},
        // The pad's lines and events.
        {"quendrik-session 1\npad none\n",
         "2: \"pad\" in a session of version 1 or 2, which has no pad"},
        {"quendrik-session 3\npacing even\npad\n",
         "3: bad pad sample: \"pad\" (\"pad none\" or \"pad X Y HAT BUTTONS\")"},
        {"quendrik-session 3\npacing even\npad 0 0 0\n",
         "3: bad pad sample: \"pad 0 0 0\" (\"pad none\" or \"pad X Y HAT BUTTONS\")"},
        {"quendrik-session 3\npacing even\npad 32768 0 0 0\n",
         "3: bad pad sample: \"pad 32768 0 0 0\" (\"pad none\" or \"pad X Y HAT BUTTONS\")"},
        {"quendrik-session 3\npacing even\npad 0 -32769 0 0\n",
         "3: bad pad sample: \"pad 0 -32769 0 0\" (\"pad none\" or \"pad X Y HAT BUTTONS\")"},
        {"quendrik-session 3\npacing even\npad 0 0 16 0\n",
         "3: bad pad sample: \"pad 0 0 16 0\" (\"pad none\" or \"pad X Y HAT BUTTONS\")"},
        {"quendrik-session 3\npacing even\npad 0 0 0 4294967296\n",
         "3: bad pad sample: \"pad 0 0 0 4294967296\" (\"pad none\" or \"pad X Y HAT BUTTONS\")"},
        {"quendrik-session 3\npacing even\nevent joyaxis 0\n", "3: bad event: \"event joyaxis 0\""},
        {"quendrik-session 3\npacing even\nevent joyaxis 0 40000\n",
         "3: bad pad event: \"event joyaxis 0 40000\""},
        {"quendrik-session 3\npacing even\nevent joyhat 0 16\n",
         "3: bad pad event: \"event joyhat 0 16\""},
        {"quendrik-session 3\npacing even\nevent joybuttondown 256\n",
         "3: bad pad event: \"event joybuttondown 256\""},
        {"quendrik-session 3\npacing even\nevent other 10\n", "3: bad event type \"10\""},
        {"quendrik-session 1\nend 0\npump\n", "3: \"pump\" after the end line"},
        {"quendrik-session 1\ncut display-lost\n",
         "2: \"cut\" takes the reason, display-lost or window-lost, and the exit status, 0 to 255"},
        {"quendrik-session 1\ncut power-cut 74\n",
         "2: \"cut\" takes the reason, display-lost or window-lost, and the exit status, 0 to 255"},
        {"quendrik-session 1\ncut window-lost 74\nend 0\n", "3: \"end\" after the end line"},
        {"quendrik-session 1\npump\nticks 5\n",
         "4: the session ends early: no end line (the recording was cut short)"},
    };
    for (const BadFile& c : cases) {
        write_file("s.rec", c.text);
        FakeInput idle;
        Playback play(idle);
        std::string error;
        EXPECT_FALSE(play.load("s.rec", &error)) << c.text;
        EXPECT_EQ(error, std::string("s.rec:") + c.message) << c.text;
    }
}

// A game that does not pause on a focus loss says so after the bindings,
// the continue after a death is named before them, and its replay takes
// both from the file; every other file pauses.
TEST_F(Recording, TheFocusPauseIsNamedWhenOffBesideTheContinue) {
    for (bool pause : {true, false}) {
        for (bool continues : {true, false}) {
            FakeInput live;
            live.times = {1234567};
            {
                Recorder rec(live, "s.rec", FramePacing::even, true, false, Bindings::classic(),
                             continues, pause);
                rec.get_time();
                ASSERT_TRUE(rec.finish(0));
            }
            const std::string file = read_file("s.rec");
            const std::size_t focus_at = file.find("\npause_on_focus_loss off\n");
            const std::size_t continue_at =
                file.find(std::string("\ncontinue_after_death ") + (continues ? "on" : "off"));
            const std::size_t bindings_at = file.find("\nbindings ");
            EXPECT_EQ(focus_at != std::string::npos, !pause) << file;
            ASSERT_NE(continue_at, std::string::npos) << file;
            ASSERT_NE(bindings_at, std::string::npos) << file;
            EXPECT_LT(continue_at, bindings_at) << file;
            if (!pause) {
                EXPECT_GT(focus_at, bindings_at) << file;
            }
            FakeInput idle;
            Playback play(idle);
            std::string error;
            ASSERT_TRUE(play.load("s.rec", &error)) << error;
            EXPECT_EQ(play.pause_on_focus_loss(), pause) << file;
            EXPECT_EQ(play.continue_after_death(), continues) << file;
        }
    }
}

// In a version 4 file the focus pause is one more line after the pacing,
// before or after the bindings, and takes on or off; the bindings are read
// all the same.
TEST_F(Recording, TheFocusPauseLineStandsAnywhereAfterThePacing) {
    const std::string wasd = "bindings " + format_bindings_line(Bindings::wasd()) + "\n";
    struct Case {
        std::string lines;  // between the pacing and the first entry
        bool pause;
    };
    const std::vector<Case> cases = {
        {wasd, true},
        {wasd + "pause_on_focus_loss off\n", false},
        {"pause_on_focus_loss off\n" + wasd, false},
        {"corner_assist on\n" + wasd + "pause_on_focus_loss on\nsmooth_motion on\n", true},
        {"continue_after_death on\n" + wasd + "pause_on_focus_loss off\n", false},
        {"pause_on_focus_loss off\ncontinue_after_death off\n" + wasd, false},
    };
    for (const Case& c : cases) {
        write_file("s.rec", "quendrik-session 4\npacing even\n" + c.lines + "mod 1\nend 0\n");
        FakeInput idle;
        Playback play(idle);
        std::string error;
        ASSERT_TRUE(play.load("s.rec", &error)) << error << "\n" << c.lines;
        EXPECT_EQ(play.pause_on_focus_loss(), c.pause) << c.lines;
        EXPECT_EQ(play.bindings(), Bindings::wasd()) << c.lines;
    }
    write_file("s.rec", "quendrik-session 4\npacing even\n" + wasd +
                            "pause_on_focus_loss maybe\nmod 1\nend 0\n");
    FakeInput idle;
    Playback play(idle);
    std::string error;
    EXPECT_FALSE(play.load("s.rec", &error));
    EXPECT_EQ(error, "s.rec:4: \"pause_on_focus_loss\" takes on or off");
}

// The player's keys while watching come from the live keyboard at every
// sleep; a sleep at a time of the pause is served in steps of 40 ms.
class WatchInput : public FakeInput {
  public:
    int pause_steps = 0;  // Space again after this many steps of the pause
    void delay(Uint32 ms) override {
        FakeInput::delay(ms);
        if (ms == 40 && --pause_steps == 0) events.push_back(key_event(SDLK_SPACE));
    }
    static SDL_Event key_event(SDLKey sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        return e;
    }
};

TEST_F(Recording, WatchingTakesThePlayersKeysAndStopsInOrder) {
    write_file("s.rec",
               "quendrik-session 3\npacing even\ndelay 100\ndelay 100\ndelay 100\nticks 500\n"
               "delay 100\nend 0\n");
    WatchInput live;
    Playback play(live);
    std::string error;
    ASSERT_TRUE(play.load("s.rec", &error)) << error;
    play.set_watching(true);
    // Right: 4 times as fast.
    live.events.push_back(WatchInput::key_event(SDLK_RIGHT));
    play.delay(100);
    EXPECT_EQ(live.slept, (std::vector<Uint32>{25}));
    // Space: paused until Space again, two steps later; still fast.
    live.events.push_back(WatchInput::key_event(SDLK_SPACE));
    live.pause_steps = 2;
    play.delay(100);
    EXPECT_EQ(live.slept, (std::vector<Uint32>{25, 40, 40, 25}));
    EXPECT_EQ(live.pumps, 2);
    // Escape: stopped. The game is asked to end in order: a quit request at
    // every other look at the events, the clock going on, no more sleeping.
    live.events.push_back(WatchInput::key_event(SDLK_ESCAPE));
    play.delay(100);
    EXPECT_TRUE(play.watch_stopped());
    EXPECT_FALSE(play.watch_quit());
    SDL_Event e{};
    EXPECT_EQ(play.poll_event(&e), 1);
    EXPECT_EQ(e.type, SDL_QUIT);
    EXPECT_EQ(play.poll_event(&e), 0);
    EXPECT_EQ(play.poll_event(&e), 1);
    EXPECT_EQ(play.get_ticks(), 50u);
    EXPECT_EQ(play.get_ticks(), 100u);
    play.delay(100);
    EXPECT_EQ(live.slept.size(), 4u);
    EXPECT_FALSE(play.at_end());
}

TEST_F(Recording, WatchingStopsWhereAReplayWouldEndTheProgram) {
    struct Case {
        const char* what;
        const char* file;
        bool closed;         // the window is closed while watching
        const char* stderr;  // what is said
    };
    const std::vector<Case> cases = {
        {"the game leaves the session", "quendrik-session 3\npacing even\nkeys\nend 0\n", false,
         "s.rec:3: the game asks for ticks but the session has keys; the watching stops\n"},
        {"the session ends", "quendrik-session 3\npacing even\nend 0\n", false, ""},
        {"the session was cut", "quendrik-session 3\npacing even\ncut display-lost 74\n", false,
         ""},
        {"the window is closed", "quendrik-session 3\npacing even\ndelay 40\nticks 9\nend 0\n",
         true, ""},
    };
    for (const Case& c : cases) {
        write_file("s.rec", c.file);
        WatchInput live;
        Playback play(live);
        std::string error;
        ASSERT_TRUE(play.load("s.rec", &error)) << error;
        play.set_watching(true);
        if (c.closed) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            live.events.push_back(quit);
            play.delay(40);
        }
        testing::internal::CaptureStderr();
        play.get_ticks();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stderr) << c.what;
        EXPECT_TRUE(play.watch_stopped()) << c.what;
        EXPECT_EQ(play.watch_quit(), c.closed) << c.what;
    }
}

TEST_F(Recording, MissingOrUnwritableFilesAreNamed) {
    FakeInput live;
    Playback play(live);
    std::string error;
    EXPECT_FALSE(play.load("absent.rec", &error));
    EXPECT_EQ(error.rfind("absent.rec: cannot read the session:", 0), 0u) << error;

    Recorder rec(live, "no/such/dir/s.rec", FramePacing::even, true);
    EXPECT_FALSE(rec.ok());
    EXPECT_EQ(rec.error().rfind("no/such/dir/s.rec: cannot write the session:", 0), 0u)
        << rec.error();
    rec.get_key_state(nullptr);  // a recorder without a file still passes calls on
    rec.finish(0);
}

// A write that fails (a full disk) is reported at once, in one line, and
// only once; the game goes on, and the end says the recording is not whole.
TEST_F(Recording, ASessionThatCannotBeWrittenInFullIsReported) {
    const std::string said =
        "/dev/full: cannot write the session: No space left on device (the recording is cut "
        "short; the game plays on)";
    FakeInput live;
    live.ticks = {1, 2};
    ::testing::internal::CaptureStderr();
    Recorder rec(live, "/dev/full", FramePacing::even, true);
    std::string at_once = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(rec.ok()) << rec.error();
    EXPECT_EQ(at_once, said + "\n");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(rec.get_ticks(), 1u);  // the game goes on regardless
    EXPECT_EQ(rec.get_ticks(), 2u);
    EXPECT_FALSE(rec.finish(0));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(rec.error(), said);
}

// An earlier session in the recording's place is replaced only when the new
// one ends or is cut, and not at all by one that never started (the game
// ended before it asked anything: no window, no sound device).
TEST_F(Recording, AnEarlierSessionStaysUntilTheNewOneEnds) {
    struct Case {
        const char* what;
        int questions;    // how many the game asked
        const char* cut;  // null: an ordinary end
        bool replaced;
    };
    for (const Case& c : {Case{"played and ended", 2, nullptr, true},
                          Case{"played and cut", 1, "window-lost", true},
                          Case{"never started", 0, nullptr, false}}) {
        write_file("s.rec", "an earlier session\n");
        FakeInput live;
        live.ticks = {1, 2};
        Recorder rec(live, "s.rec", FramePacing::even, true);
        ASSERT_TRUE(rec.ok()) << rec.error();
        for (int i = 0; i < c.questions; ++i) rec.get_ticks();
        EXPECT_EQ(read_file("s.rec"), "an earlier session\n") << c.what << ": replaced in play";
        EXPECT_TRUE(c.cut ? rec.cut(c.cut, 75) : rec.finish(3)) << c.what;
        const std::string text = read_file("s.rec");
        if (c.replaced) {
            FakeInput idle;
            Playback play(idle);
            std::string error;
            EXPECT_TRUE(play.load("s.rec", &error)) << c.what << ": " << error;
            EXPECT_EQ(play.recorded_status(), c.cut ? 75 : 3) << c.what;
        } else {
            EXPECT_EQ(text, "an earlier session\n") << c.what;
        }
        EXPECT_NE(std::system("ls -A | grep -q '\\.tmp$'"), 0)
            << c.what << ": a temporary file is left";
    }
}

// Playback reads its file as the game asks: ten million lines (about
// 100 MB) play through with the memory of the process all but unchanged. (It
// used to hold every line, some 145 bytes each: 1.45 GB for these.)
TEST_F(Recording, ASessionOfTenMillionLinesPlaysInFlatMemory) {
    const int frames = 2000000;  // five lines a frame
    {
        std::string text = "quendrik-session 3\npacing even\n";
        std::FILE* f = std::fopen("long.rec", "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        for (int i = 0; i < frames; ++i)
            std::fprintf(f, "pump\nkeys 273 275\nticks %d\nevent none\ndelay 40\n", i);
        std::fputs("end 0\n", f);
        ASSERT_EQ(std::fclose(f), 0);
    }
    struct rusage before;
    getrusage(RUSAGE_SELF, &before);
    FakeInput idle;
    Playback play(idle);
    play.set_fast(true);
    std::string error;
    ASSERT_TRUE(play.load("long.rec", &error)) << error;
    long long sum = 0;
    for (int i = 0; i < frames; ++i) {
        play.pump_events();
        int n = 0;
        const Uint8* keys = play.get_key_state(&n);
        ASSERT_TRUE(keys[SDLK_UP] && keys[SDLK_RIGHT] && !keys[SDLK_DOWN]);
        sum += play.get_ticks();
        SDL_Event e;
        ASSERT_EQ(play.poll_event(&e), 0);
        play.delay(40);
    }
    EXPECT_TRUE(play.at_end());
    EXPECT_EQ(sum, static_cast<long long>(frames - 1) * frames / 2);
    struct rusage after;
    getrusage(RUSAGE_SELF, &after);
    // ru_maxrss is the peak so far, in KiB. Under AddressSanitizer the freed
    // lines wait in its quarantine (some 256 MB), so the peak there says
    // nothing of playback: the ordinary build holds the figure.
#if defined(__SANITIZE_ADDRESS__)
    const bool peak_tells = false;
#else
    const bool peak_tells = true;
#endif
    if (peak_tells) {
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 8 * 1024)
            << "peak " << after.ru_maxrss << " KiB, " << before.ru_maxrss << " KiB before";
    }
}

// A recording cut by a lost display ends with its cut line; a replay plays
// to that point and ends there with the recorded status.
TEST_F(Recording, ACutRecordingPlaysBackToTheCut) {
    FakeInput live;
    live.ticks = {5, 6};
    {
        Recorder rec(live, "cut.rec", FramePacing::even, true);
        rec.get_ticks();
        rec.get_ticks();
        EXPECT_TRUE(rec.cut("display-lost", 74));
        EXPECT_TRUE(rec.finish(0));  // the cut was the end: nothing more is written
    }
    std::ifstream in("cut.rec");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.substr(text.size() - 21), "\ncut display-lost 74\n");

    FakeInput idle;
    Playback play(idle);
    std::string error;
    ASSERT_TRUE(play.load("cut.rec", &error)) << error;
    EXPECT_EQ(play.recorded_status(), 74);
    EXPECT_EQ(play.get_ticks(), 5u);
    EXPECT_EQ(play.get_ticks(), 6u);
    EXPECT_TRUE(play.at_end());
    // Line 10: the version, the pacing, the corner assist, smooth motion, the
    // continue, the bindings, the remark, two ticks, then the cut.
    const FatalExit f = failure_of([&] { play.get_ticks(); });
    EXPECT_EQ(f.message, "cut.rec:10: the recording was cut here: the display connection was lost");
    EXPECT_EQ(f.status, 74);
}

// What a frame asks of the first session below before its delay.
void up_to_the_delay(Playback& p) {
    p.pump_events();
    p.get_key_state(nullptr);
    p.get_ticks();
}

// A replay that leaves its session (the game asks for something else, or for
// more than was recorded) ends at once with the place and status 65.
TEST_F(Recording, ALeftSessionEndsTheRunWithItsLine) {
    const char* const v1 =
        "quendrik-session 1\npump\nkeys 273\n# frame\nticks 100\ndelay 40\nend 0\n";
    struct Case {
        const char* session;
        void (*game)(Playback&);
        const char* line;
    } cases[] = {
        {v1,
         [](Playback& p) {
             p.pump_events();
             p.get_mod_state();
         },
         "s.rec:3: the game asks for mod but the session has keys: the replay has left the "
         "recorded session"},
        {"quendrik-session 3\npacing classic\npump\nkeys 273\nticks 100\nend 0\n",
         [](Playback& p) {
             p.pump_events();
             p.get_key_state(nullptr);
             p.get_pad_state();
         },
         "s.rec:5: the game asks for pad but the session has ticks: the replay has left the "
         "recorded session"},
        {v1,
         [](Playback& p) {
             up_to_the_delay(p);
             p.delay(60);
         },
         "s.rec:6: the game sleeps 60 ms but the session has delay 40: the replay has left the "
         "recorded session"},
        {v1,
         [](Playback& p) {
             up_to_the_delay(p);
             p.delay(40);
             SDL_Event e;
             p.poll_event(&e);
         },
         "s.rec:7: the session ends here, but the game goes on and asks for event"},
    };
    for (const Case& c : cases) {
        write_file("s.rec", c.session);
        FakeInput idle;
        Playback play(idle);
        std::string error;
        ASSERT_TRUE(play.load("s.rec", &error)) << error;
        play.set_fast(true);
        const FatalExit f = failure_of([&] { c.game(play); });
        EXPECT_EQ(f.message, c.line);
        EXPECT_EQ(f.status, bad_session_status) << c.line;
    }
}

}  // namespace
