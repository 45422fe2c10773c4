// The game flow, played by the real Game on SDL's dummy drivers: the
// scripted player of the golden sessions (RouteInput) plays a route on a
// small test campaign, and a watcher on the same door to the outside world
// notes at every frame and at every page what the game shows and plays (the
// page by its picture, the music, the hero's place, the picture itself).
// The tests assert what the flow does with them: pages in order, the sound
// paused and resumed, the music after the scroll reader, the pause, the
// frame after Resume, a lost focus, and what a new game starts from.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "failure_of.h"
#include "game.h"
#include "palette.h"
#include "pointer.h"
#include "route_input.h"
#include "run_settings.h"
#include "testutil.h"

namespace {

// ------------------------------------------------------------ the picture

// The colour classes the whole-game tests read screenshots with.
enum class Hue { yellow, green, blue, text };

bool is(Hue h, Uint8 r8, Uint8 g8, Uint8 b8) {
    const double r = r8 / 255.0, g = g8 / 255.0, b = b8 / 255.0;
    const bool yellow = r > 0.7 && g > 0.6 && b < 0.3;
    switch (h) {
        case Hue::yellow:
            return yellow;
        case Hue::green:
            return r < 0.3 && g > 0.6 && b < 0.3;
        case Hue::blue:
            return b > 0.4 && b > r + 0.2 && b > g + 0.1;
        case Hue::text:
            return yellow || (r > 0.6 && g < 0.3 && b < 0.3);
    }
    return false;
}

// Pixels of a colour class in a rectangle of the window.
int count(Hue h, int x, int y, int w, int hgt) {
    SDL_Surface* s = SDL_GetVideoSurface();
    if (!s || SDL_LockSurface(s) != 0) return 0;
    int n = 0;
    for (int j = y; j < y + hgt && j < s->h; ++j)
        for (int i = x; i < x + w && i < s->w; ++i) {
            const Uint8* row = static_cast<const Uint8*>(s->pixels) + j * s->pitch;
            Uint32 p = 0;
            if (s->format->BytesPerPixel == 2)
                p = reinterpret_cast<const Uint16*>(row)[i];
            else if (s->format->BytesPerPixel == 4)
                p = reinterpret_cast<const Uint32*>(row)[i];
            Uint8 r, g, b;
            SDL_GetRGB(p, s->format, &r, &g, &b);
            if (is(h, r, g, b)) ++n;
        }
    SDL_UnlockSurface(s);
    return n;
}

bool has(Hue h, int x, int y, int w, int hgt) { return count(h, x, y, w, hgt) > 8; }
bool lacks(Hue h, int x, int y, int w, int hgt) { return count(h, x, y, w, hgt) <= 2; }

// Which page the window shows, by the places of its texts.
std::string page_shown() {
    using H = Hue;
    if (has(H::blue, 0, 8, 640, 26) && has(H::yellow, 200, 56, 400, 11) &&
        has(H::green, 340, 216, 300, 11) && has(H::blue, 0, 440, 640, 26))
        return "victory";
    if (has(H::blue, 0, 60, 640, 26) && has(H::yellow, 200, 180, 400, 11) &&
        has(H::blue, 0, 440, 640, 26) && lacks(H::yellow, 0, 0, 640, 40))
        return "tally";
    if (has(H::green, 70, 80, 200, 270) && has(H::green, 40, 456, 560, 11) &&
        lacks(H::green, 200, 430, 400, 12))
        return "options";
    if (has(H::yellow, 40, 20, 400, 11) && lacks(H::text, 10, 12, 28, 8)) return "menu";
    if (has(H::blue, 0, 0, 640, 30) && has(H::yellow, 40, 358, 500, 11)) return "help";
    if (has(H::blue, 0, 0, 640, 30) && has(H::yellow, 40, 288, 560, 11) &&
        lacks(H::yellow, 40, 352, 560, 20))
        return "story";
    if (has(H::green, 0, 450, 640, 22) && has(H::yellow, 20, 30, 600, 22) &&
        lacks(H::text, 10, 10, 9, 18))
        return "scroll";
    const bool quiet_top = lacks(H::yellow, 0, 0, 640, 40);
    if (has(H::blue, 0, 100, 640, 26) && has(H::blue, 0, 300, 640, 26) &&
        has(H::blue, 0, 440, 640, 26) && quiet_top)
        return "death";
    if (has(H::blue, 0, 240, 640, 26) && has(H::blue, 0, 440, 640, 26) &&
        lacks(H::blue, 0, 100, 640, 26) && quiet_top)
        return "levelstart";
    return "unknown";
}

// A fingerprint of the whole window.
std::size_t picture() {
    SDL_Surface* s = SDL_GetVideoSurface();
    if (!s || SDL_LockSurface(s) != 0) return 0;
    const std::string bytes(static_cast<const char*>(s->pixels),
                            static_cast<std::size_t>(s->pitch) * s->h);
    SDL_UnlockSurface(s);
    return std::hash<std::string>()(bytes);
}

// A key going down, as the keyboard sends it.
SDL_Event key_down(SDLKey sym) {
    SDL_Event e = SDL_Event();
    e.type = SDL_KEYDOWN;
    e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    return e;
}

// ------------------------------------------------------------ the watcher

// One moment: a frame sampling the keyboard (it shows the frame before it),
// or a page opening.
struct Moment {
    bool page = false;
    std::string name;           // the page
    int frame = 0;              // frames since the game began
    int level = 0;              // the hero record's
    int x = 0;                  // the hero's place in the map
    bool music = false;         // music is playing (paused or not)
    bool music_paused = false;  // and paused
    std::size_t shown = 0;      // the picture
    bool pointer = false;       // the mouse pointer shows
};

class Watcher : public RouteInput {
  public:
    std::vector<Moment> seen;
    const Game* game = nullptr;
    // An event for the frame loop's queue, asked at the start of every frame:
    // true with *event set to put one in.
    std::function<bool(const Watcher&, SDL_Event* event)> extra_event;
    // The same for every pass of a page, before the route's own.
    std::function<bool(const Watcher&, SDL_Event* event)> page_event;
    // The picture before every pass of a page, with the number of pages
    // opened by then.
    std::vector<std::pair<int, std::size_t>> passes;
    // Whether the mouse pointer showed at each pass of a page.
    std::vector<bool> pass_pointer;

    int frames = 0;
    int pages() const {
        int n = 0;
        for (const Moment& m : seen) n += m.page;
        return n;
    }
    // Frames since the last page opened.
    int frames_in_play() const {
        int n = 0;
        for (auto m = seen.rbegin(); m != seen.rend() && !m->page; ++m) ++n;
        return n;
    }

    void pump_events() override {
        in_frame = true;
        asked_extra = false;
        ++frames;
        RouteInput::pump_events();
    }
    const Uint8* get_key_state(int* numkeys) override {
        note(false);
        return RouteInput::get_key_state(numkeys);
    }
    PadState get_pad_state() override {
        // Outside a frame the pad is asked as a page opens.
        if (!in_frame) note(true);
        return RouteInput::get_pad_state();
    }
    int poll_event(SDL_Event* event) override {
        if (in_frame && !asked_extra && extra_event) {
            asked_extra = true;
            if (extra_event(*this, event)) return 1;
        }
        if (!in_frame) {
            passes.push_back({pages(), picture()});
            pass_pointer.push_back(pointer_shown());
            if (page_event && page_event(*this, event)) return 1;
        }
        return RouteInput::poll_event(event);
    }
    Uint32 get_ticks() override {
        in_frame = false;
        return RouteInput::get_ticks();
    }

  private:
    void note(bool page) {
        Moment m;
        m.page = page;
        if (page) m.name = page_shown();
        m.frame = frames;
        if (const drux_info* r = game ? game->get_drux_info() : nullptr) {
            m.level = r->level;
            m.x = r->drux_ax;
        }
        m.music = Mix_PlayingMusic() != 0;
        m.music_paused = Mix_PausedMusic() != 0;
        m.shown = picture();
        m.pointer = pointer_shown();
        seen.push_back(m);
    }
    bool in_frame = false;
    bool asked_extra = false;
};

// ------------------------------------------------------------ the campaign

// A room W cells wide and 5 high, the hero at its west end (cell 1, 2),
// walls round it, and the entity lines given.
std::string room(int w, const std::vector<std::string>& entities) {
    std::ostringstream o;
    o << "# test campaign\n" << w << " 5\n1 2\ndata/sounds/crypt.mod\n";
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < w; ++x) {
            if (x == 0 || y == 0 || x == w - 1 || y == 4)
                o << x << ' ' << y << " 35 0 0 0\n";
            else
                o << x << ' ' << y << " 0 1 0 0\n";
        }
    o << "L1\n";
    for (const std::string& e : entities) o << e << '\n';
    return o.str();
}

// The built game in a scratch folder with a campaign of two rooms: level 1
// with a scroll six cells east of the hero (a dozen steps) and an exit to
// level 2 further on, level 2 with an exit to 0.
class Flow : public ::testing::Test {
  protected:
    ScratchDir dir;
    Watcher watch;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string copy = std::string("cp -r '") + GAME_DIR + "/.' .";
        if (system(copy.c_str()) != 0 || !std::ifstream("tilefile").good())
            GTEST_SKIP() << "no built game in " << GAME_DIR;
        write_file("maps/level1.ppm", room(16, {"7 2 196 0 0 0", "13 2 195 2 0 0"}));
        write_file("maps/level2.ppm", room(8, {"5 2 195 0 0 0"}));
        // The victory page keeps the scores here.
        setenv("XDG_STATE_HOME", (dir.path() + "/xdg").c_str(), 1);
    }

    // Plays the route to the end of the game; false with the reason when
    // the game and the route part ways.
    void play(const std::string& route, bool classic_pacing = false) {
        std::string error;
        std::istringstream in(route);
        ASSERT_TRUE(watch.parse(in, "flow.route", &error)) << error;
        RunSettings settings;
        settings.live.scale = 1;
        settings.live.classic_pacing = classic_pacing;
        set_input(&watch);
        {
            Game game(settings);
            watch.game = &game;
            EXPECT_EQ(game.run(), 0);
            watch.game = nullptr;
        }
        set_input(nullptr);
    }

    // Plays the route until a failure ends the game; the failure (status -1
    // when the game ends without one).
    FatalExit failure_playing(const std::string& route) {
        std::string error;
        std::istringstream in(route);
        EXPECT_TRUE(watch.parse(in, "flow.route", &error)) << error;
        RunSettings settings;
        settings.live.scale = 1;
        set_input(&watch);
        const FatalExit f = failure_of([&] {
            Game game(settings);
            watch.game = &game;
            game.run();
        });
        watch.game = nullptr;
        set_input(nullptr);
        return f;
    }

    std::vector<std::string> pages() const {
        std::vector<std::string> names;
        for (const Moment& m : watch.seen)
            if (m.page) names.push_back(m.name);
        return names;
    }
    // The frames between the n-th page (from 0) and the next.
    std::vector<Moment> frames_after_page(int n) const {
        std::vector<Moment> out;
        int page = -1;
        for (const Moment& m : watch.seen) {
            if (m.page) {
                ++page;
                if (page > n) break;
            } else if (page == n) {
                out.push_back(m);
            }
        }
        return out;
    }
    const Moment& page(int n) const {
        for (const Moment& m : watch.seen)
            if (m.page && n-- == 0) return m;
        throw std::runtime_error("no such page");
    }
};

const char* const to_play =
    "press return\n"  // the first menu: New
    "press space\n"   // story
    "press space\n"   // help
    "press space\n";  // level start of level 1

// Each level's music is read as the level starts: a second level naming
// music that is not there ends the game at its start, after the first was
// played to its tally, with the line and status of music that cannot load.
TEST_F(Flow, EachLevelStartReadsItsOwnMusic) {
    std::string second = room(8, {"5 2 195 0 0 0"});
    second.replace(second.find("data/sounds/crypt.mod"), 21, "data/sounds/gone.mod");
    write_file("maps/level2.ppm", second);
    const FatalExit f = failure_playing(std::string(to_play) +
                                        "hold right 40\n"  // onto the scroll
                                        "press return\n"   // the reader closes
                                        "hold right 80\n"  // onto the exit
                                        "press space\n"    // the tally of level 1
                                        "press space\n");
    EXPECT_EQ(f.message.rfind("Couldn't load bgm data/sounds/gone.mod: ", 0), 0u) << f.message;
    EXPECT_EQ(f.status, 1);
    const std::vector<std::string> want = {"menu",       "story",  "help",
                                           "levelstart", "scroll", "tally"};
    EXPECT_EQ(pages(), want);
}

// A key tapped between two frames (down and up before the keyboard is
// looked at) is a step with even frames, and nothing with the classic
// pacing, which sees only the keys held as a frame looks.
class FlowPacing : public Flow, public ::testing::WithParamInterface<bool> {};

TEST_P(FlowPacing, ATapBetweenFramesStepsWithEvenFramesOnly) {
    const bool classic = GetParam();
    watch.extra_event = [](const Watcher& w, SDL_Event* e) {
        // Right tapped in level 1's play at frames 3, 6 and 9: the first
        // turns the hero east, the others step.
        const int f = w.frames_in_play();
        if (w.pages() != 4 || f < 3 || f > 9 || f % 3 != 0) return false;
        *e = key_down(SDLK_RIGHT);
        return true;
    };
    play(std::string(to_play) +
             "wait 14\n"
             "hold escape 1\n"
             "press up\n"
             "press return\n",
         classic);
    const std::vector<Moment> f = frames_after_page(3);
    ASSERT_GE(f.size(), 14u);
    if (classic)
        EXPECT_EQ(f[13].x, f[0].x) << "a tap the classic pacing cannot see moved the hero";
    else
        EXPECT_GT(f[13].x, f[0].x) << "the taps between frames were lost";
}

INSTANTIATE_TEST_SUITE_P(Pacing, FlowPacing, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Classic" : "Even");
                         });

TEST_F(Flow, PagesInOrderAndTheSoundOfEach) {
    play(std::string(to_play) +
         "hold right 40\n"  // onto the scroll: the reader cuts the hold
         "press return\n"   // the reader closes
         "hold right 80\n"  // onto the exit
         "press space\n"    // the tally of level 1
         "press space\n"    // level start of level 2
         "hold right 40\n"  // onto the last exit
         "press space\n"    // the tally of level 2
         "press space\n");  // the victory page: the game ends
    const std::vector<std::string> want = {"menu",  "story",      "help",  "levelstart", "scroll",
                                           "tally", "levelstart", "tally", "victory"};
    ASSERT_EQ(pages(), want);
    // Every page plays music: the menu's, on through the story and help to
    // the first level start, the reader's own, the level's behind its tally
    // and its level-start page, and the victory page's tune.
    for (int n = 0; n < static_cast<int>(want.size()); ++n)
        EXPECT_TRUE(page(n).music && !page(n).music_paused) << "no music on page " << want[n];
    EXPECT_EQ(page(6).level, 2);

    // Play after the level start: the level's music.
    for (int n : {3, 4, 6}) {
        const std::vector<Moment> play = frames_after_page(n);
        ASSERT_FALSE(play.empty()) << "page " << n;
        for (const Moment& m : play) {
            EXPECT_TRUE(m.music) << "no music in play after page " << n << ", frame " << m.frame;
            EXPECT_FALSE(m.music_paused)
                << "paused music after page " << n << ", frame " << m.frame;
        }
        EXPECT_GT(play.back().x, play.front().x) << "the hero walks after page " << n;
    }
}

TEST_F(Flow, ThePointerShowsOnThePagesAndHidesInPlay) {
    play(std::string(to_play) +
         "hold right 40\n"  // onto the scroll
         "press return\n"   // the reader closes
         "hold right 80\n"  // onto the exit
         "press space\n"    // the tally of level 1
         "press space\n"    // level start of level 2
         "hold right 40\n"  // onto the last exit
         "press space\n"    // the tally of level 2
         "press space\n");  // the victory page
    int frames = 0;
    for (const Moment& m : watch.seen)
        if (!m.page) {
            ++frames;
            EXPECT_FALSE(m.pointer) << "the pointer shows in play, frame " << m.frame;
        }
    EXPECT_GT(frames, 20);
    ASSERT_FALSE(watch.pass_pointer.empty());
    for (std::size_t i = 0; i < watch.pass_pointer.size(); ++i)
        EXPECT_TRUE(watch.pass_pointer[i]) << "the pointer hides on page " << watch.passes[i].first;
}

TEST_F(Flow, PauseStopsPlayAndSoundAndResumeBringsBackThePausedFrame) {
    play(std::string(to_play) +
         "hold right 1\n"   // sample 0
         "hold p 1\n"       // 1: pause
         "hold right 6\n"   // 2 to 7: nothing moves
         "hold p 1\n"       // 8: go on
         "hold right 3\n"   // 9 to 11: walking, with sound
         "hold p 1\n"       // 12: pause again
         "hold right 3\n"   // 13 to 15
         "hold escape 1\n"  // 16: the menu, from the paused game
         "press return\n"   // Resume, highlighted
         "hold right 6\n"   // still paused, under the paused frame
         "hold escape 1\n"  // the menu again
         "press up\n"
         "press return\n"  // Quit
    );
    ASSERT_EQ(pages(),
              (std::vector<std::string>{"menu", "story", "help", "levelstart", "menu", "menu"}));
    const std::vector<Moment> f = frames_after_page(3);
    const std::vector<Moment> after = frames_after_page(4);
    ASSERT_EQ(f.size(), 17u);
    ASSERT_EQ(after.size(), 7u);

    for (int i = 2; i <= 8; ++i) {
        EXPECT_EQ(f[i].x, f[1].x) << "sample " << i << ": P stops the hero";
        if (i >= 3) {
            EXPECT_TRUE(f[i].music_paused) << "sample " << i << ": P pauses the sound";
        }
    }
    for (int i = 9; i <= 12; ++i)
        EXPECT_TRUE(f[i].music && !f[i].music_paused) << "sample " << i << ": P again resumes it";
    EXPECT_GT(f[12].x, f[9].x) << "P again lets the hero walk";
    for (int i = 14; i <= 16; ++i) EXPECT_EQ(f[i].x, f[13].x) << "sample " << i;
    EXPECT_TRUE(page(4).music_paused) << "the menu from play pauses the sound";

    // After Resume the game is still paused, under the very picture it
    // showed before the menu; the hero stays where he was.
    for (int i = 1; i < 7; ++i) {
        EXPECT_EQ(after[i].shown, f[16].shown) << "frame " << i << " after Resume";
        EXPECT_EQ(after[i].x, f[16].x);
    }
}

TEST_F(Flow, ALostFocusPausesUntilP) {
    watch.extra_event = [](const Watcher& w, SDL_Event* e) {
        // Three frames into level 1's play the window loses the focus.
        if (w.pages() != 4 || w.frames_in_play() != 3) return false;
        *e = SDL_Event();
        e->type = SDL_ACTIVEEVENT;
        e->active.type = SDL_ACTIVEEVENT;
        e->active.gain = 0;
        e->active.state = SDL_APPINPUTFOCUS;
        return true;
    };
    play(std::string(to_play) +
         "hold right 12\n"  // the focus goes at the fourth frame
         "hold p 1\n"       // back
         "hold right 6\n"
         "hold escape 1\n"
         "press up\n"
         "press return\n");
    const std::vector<Moment> f = frames_after_page(3);
    ASSERT_GE(f.size(), 20u);
    EXPECT_GT(f[3].x, f[0].x) << "walking before the focus went";
    for (int i = 5; i < 12; ++i) {
        EXPECT_EQ(f[i].x, f[4].x) << "frame " << i << ": the hero walked on without the focus";
        EXPECT_TRUE(f[i].music_paused) << "frame " << i;
    }
    EXPECT_GT(f.back().x, f[11].x) << "P lets him walk again";
    EXPECT_FALSE(f.back().music_paused);
}

TEST_F(Flow, ANewGameStartsFromLevelOneAndCountsItsOwnLevels) {
    play(std::string(to_play) +
         "hold right 40\n"  // onto the scroll
         "press return\n"
         "hold right 80\n"  // onto the exit: one level cleared
         "press space\n"    // its tally
         "press space\n"    // level start of level 2
         "hold right 1\n"
         "hold escape 1\n"  // the menu
         "press up\n"
         "press up\n"
         "press up\n"
         "press return\n"  // New
         "press space\n"   // level start of level 1
         "hold right 40\n"
         "press return\n"
         "hold right 80\n"
         "press space\n"  // the tally
         "press space\n"
         "hold right 40\n"  // onto the last exit: two levels in this game
         "press space\n"    // the tally
         "press space\n");  // the victory page
    ASSERT_EQ(pages(),
              (std::vector<std::string>{"menu", "story", "help", "levelstart", "scroll", "tally",
                                        "levelstart", "menu", "levelstart", "scroll", "tally",
                                        "levelstart", "tally", "victory"}));
    EXPECT_EQ(page(8).level, 1) << "New starts at level 1";
    // The scores keep this game's score and the levels it cleared.
    std::istringstream kept(read_file("xdg/quendrik/scores"));
    std::string line;
    while (std::getline(kept, line) && line.rfind("#", 0) == 0) {
    }
    int score = -1, levels = -1;
    std::istringstream(line) >> score >> levels;
    EXPECT_EQ(levels, 2) << "kept: " << read_file("xdg/quendrik/scores");
}

TEST_F(Flow, AnArrowHeldWalkingOntoAScrollDoesNotScrollIt) {
    // The scroll two cells south of the hero, and a saying that scrolls.
    write_file("maps/level1.ppm", room(6, {"1 3 196 0 0 0"}));
    std::string saying = "header\n";
    for (int i = 0; i < 20; ++i)
        saying += "Line " + std::to_string(10 + i) + " of a long saying, padded out with words. \n";
    write_file("data/druxism.txt", saying + "#####\n");
    // The reader opens while Down is held: its key repeat comes first.
    std::size_t opened = 0;
    watch.page_event = [&](const Watcher& w, SDL_Event* e) {
        if (w.pages() != 5 || opened++ != 0) return false;
        *e = key_down(SDLK_DOWN);
        return true;
    };
    play(std::string(to_play) +
         "hold down 20\n"  // onto the scroll
         "press down\n"    // let go, and pressed again: the reader scrolls
         "press return\n"
         "hold escape 1\n"
         "press up\n"
         "press return\n");
    ASSERT_EQ(pages(),
              (std::vector<std::string>{"menu", "story", "help", "levelstart", "scroll", "menu"}));
    // The reader's passes, each seen before its event: the repeat, the
    // release of the hold, the hold's end, Down pressed again, Return.
    std::vector<std::size_t> reader;
    for (const auto& p : watch.passes)
        if (p.first == 5) reader.push_back(p.second);
    ASSERT_EQ(reader.size(), 5u);
    EXPECT_EQ(reader[1], reader[0]) << "the held key's repeat scrolled the reader";
    EXPECT_EQ(reader[3], reader[0]);
    EXPECT_NE(reader[4], reader[0]) << "Down pressed again does scroll";
}

TEST_F(Flow, DeathShowsItsPageThenTheMenuAndEscapeThereEndsTheGameAtOnce) {
    // A trap of 1000 damage next to the hero, and a rat beyond it: its first
    // strike after the trap is the end.
    write_file("maps/level1.ppm", room(8, {"2 2 217 1000 0 0", "5 2 177 0 10 3"}));
    play(std::string(to_play) +
         "hold right 3\n"    // onto the trap
         "wait 400\n"        // the rat comes and strikes
         "press space\n"     // the death page
         "press escape\n");  // the menu after it: the game ends, no more pages
    ASSERT_EQ(pages(),
              (std::vector<std::string>{"menu", "story", "help", "levelstart", "death", "menu"}));
    EXPECT_TRUE(page(4).music_paused) << "the death page pauses the sound";
}

TEST_F(Flow, EscapeOnTheDeathPageEndsTheGameWithoutTheMenu) {
    write_file("maps/level1.ppm", room(8, {"2 2 217 1000 0 0", "5 2 177 0 10 3"}));
    play(std::string(to_play) +
         "hold right 3\n"
         "wait 400\n"
         "press escape\n");
    EXPECT_EQ(pages(), (std::vector<std::string>{"menu", "story", "help", "levelstart", "death"}));
}

}  // namespace
