// What a frame of play costs, and what the other steady costs of the game
// cost, each as a multiple of the unavoidable cost of one 640 by 480 frame:
// clearing the 16-bit window and copying a window-sized 16-bit image onto it
// (the reference, measured again right before every benchmark of the run, so
// that every ratio compares two figures taken at the same machine speed).
//
// Runs headless on SDL's dummy video and audio drivers, with the real content
// of the built game (its tile catalogue, levels and fonts, from GAME_DIR).
// Every benchmark prints "x_ref", its time per iteration over the reference's,
// and a label with its goal where it has one.
//
//   build/bench/bench_frame --benchmark_min_time=0.5
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bgdraw.h"
#include "fgentitylist.h"
#include "frame.h"
#include "level.h"
#include "misc.h"
#include "painter.h"
#include "player.h"
#include "presenter.h"
#include "screen.h"
#include "stats.h"
#include "tiles.h"
#include "view.h"

namespace {

using Clock = std::chrono::steady_clock;

// Real catalogue kinds used by the generated levels.
constexpr int kFloorKind = 0;
constexpr int kWallKind = 31;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The display and the catalogue of the run, built once from the real content.
struct Content {
    Screen screen;
    Tiles tiles;
    std::string scratch;  // generated level files go here, never into the game

    Content() {
        DisplayChoice one;
        one.scale = 1;
        screen.configure(640, 480, 16, one);
        tiles.load_tileimages("tilefile");
        char dir[] = "/tmp/quendrik-bench-XXXXXX";
        if (mkdtemp(dir)) scratch = dir;
    }
    ~Content() {
        if (!scratch.empty()) {
            for (const std::string& f : written) std::remove(f.c_str());
            rmdir(scratch.c_str());
        }
    }
    std::string write_level(const std::string& name, const std::string& text) {
        std::string path = scratch + "/" + name;
        std::ofstream(path) << text;
        written.push_back(path);
        return path;
    }
    std::vector<std::string> written;
};

Content& content() {
    static Content c;
    return c;
}

// One fill and copy of the whole window: what the background alone costs a
// frame, and the unit of every figure here.
struct Reference {
    SurfacePtr image;
    Reference() {
        // The map image is made this way: flags 0, 16 bits, default masks.
        image.reset(SDL_CreateRGBSurface(0, 640, 480, 16, 0, 0, 0, 0));
        SDL_FillRect(image.get(), nullptr, 0x1234);
    }
    void once() {
        SDL_Surface* win = content().screen.get_screen();
        SDL_FillRect(win, nullptr, 0);
        SDL_Rect src = makerect(0, 0, 640, 480);
        SDL_Rect dest = makerect(0, 0, 640, 480);
        SDL_BlitSurface(image.get(), &src, win, &dest);
        benchmark::ClobberMemory();
    }
    // Seconds per fill and copy: the median of nine timed batches.
    double measure() {
        for (int i = 0; i < 50; ++i) once();
        std::vector<double> batches;
        for (int b = 0; b < 9; ++b) {
            const int n = 100;
            Clock::time_point t0 = Clock::now();
            for (int i = 0; i < n; ++i) once();
            batches.push_back(std::chrono::duration<double>(Clock::now() - t0).count() / n);
        }
        std::nth_element(batches.begin(), batches.begin() + 4, batches.end());
        return batches[4];
    }
};

Reference& reference() {
    static Reference r;
    return r;
}

// Times each iteration by hand (set-up work between iterations stays out)
// and reports the ratio to a reference taken just before.
class Timed {
  public:
    explicit Timed(benchmark::State& s) : state(s), ref(reference().measure()) {}
    void start() { t0 = Clock::now(); }
    // The seconds of this iteration.
    double stop() {
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        total += t;
        state.SetIterationTime(t);
        return t;
    }
    // goal <= 0: no goal.
    void report(double goal) {
        const double per = state.iterations() ? total / state.iterations() : 0.0;
        const double ratio = ref > 0 ? per / ref : 0.0;
        state.counters["x_ref"] = ratio;
        state.counters["ref_us"] = ref * 1e6;
        char label[96];
        if (goal > 0)
            std::snprintf(label, sizeof label, "%.2fx reference (goal <= %gx)", ratio, goal);
        else
            std::snprintf(label, sizeof label, "%.2fx reference", ratio);
        state.SetLabel(label);
    }

  private:
    benchmark::State& state;
    double ref;
    double total = 0;
    Clock::time_point t0;
};

// A walled w by h room of real floor and wall cells, hero at (hx, hy), the
// given entity lines after the marker.
std::string room_level(int w, int h, int hx, int hy, const std::vector<std::string>& entities) {
    std::ostringstream out;
    out << "# generated for the benchmarks\n" << w << " " << h << "\n" << hx << " " << hy << "\n";
    out << "data/sounds/crypt.mod\n";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool wall = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            out << x << " " << y << " " << (wall ? kWallKind : kFloorKind) << " " << (wall ? 0 : 1)
                << " 0 0\n";
        }
    out << "L1\n";
    for (const std::string& e : entities) out << e << "\n";
    return out.str();
}

// n monsters of the sixteen real kinds on distinct floor cells of a 64 by 64
// room, placed by a fixed sequence; the hero in the middle.
std::string crowded_level(int n) {
    const int w = 64, h = 64;
    std::vector<char> used(w * h, 0);
    used[32 * w + 32] = 1;
    std::vector<std::string> entities;
    unsigned seed = 12345;
    while (static_cast<int>(entities.size()) < n) {
        seed = seed * 1103515245u + 12345u;
        const int x = 1 + static_cast<int>((seed >> 8) % (w - 2));
        seed = seed * 1103515245u + 12345u;
        const int y = 1 + static_cast<int>((seed >> 8) % (h - 2));
        if (used[y * w + x]) continue;
        used[y * w + x] = 1;
        const int kind = 177 + static_cast<int>(entities.size() % 16);
        const int ranged = kind <= 180 ? 1 : 0;
        entities.push_back(std::to_string(x) + " " + std::to_string(y) + " " +
                           std::to_string(kind) + " " + std::to_string(ranged) + " 1000000 1");
    }
    return room_level(w, h, 32, 32, entities);
}

// A level being played as the game plays it: loaded, its map image built, the
// list, renderer, hero sprite and status line configured.
struct Play {
    drux_info rec{};
    Level level;
    FGEntityList list;
    Player player;
    BGDraw bgdraw;
    Stats stats;
    Painter painter{content().screen, bgdraw, content().tiles, stats};

    explicit Play(const std::string& file) {
        Content& c = content();
        set_start_values(&rec);
        list.set_tiles(c.tiles);
        level.load_file(file, &rec, c.tiles, list, player);
        bgdraw.set_display(c.screen);
        set_play_area(&rec, 640, 480, level.map_width, level.map_height, 32, level.char_x,
                      level.char_y);
        bgdraw.set_tilesize(32);
        bgdraw.set_background(level.bge.get(), level.map_width, level.map_height, 16);
        update_view(&rec);
        bgdraw.draw_view(rec.win_ax, rec.win_ay);
        stats.set_drux_info(&rec);
        stats.set_stats_display(c.screen);
        // The hero cannot die here: every frame stays a frame of play.
        rec.hitpoints = 1000000000;
    }
    ~Play() { level.teardown(); }

    // One frame of play without its presentation and pacing: the turn, then
    // its draw list drawn with the status line.
    void frame(int dir, int phase) {
        list.test(dir, phase);
        list.spawn();
        list.draw_list().add(DrawWhat::status_line);
        painter.paint(list.draw_list());
    }
};

// The hero's part in a frame: he walks a fixed round of directions, a few
// steps each, and swings his staff now and then.
void hero_input(long frame, int& dir, int& phase) {
    static const int round[] = {2, 2, 3, 4, 4, 6, 6, 5, 0, 0, 7, 1};
    const long slot = (frame / 8) % 12;
    dir = round[slot];
    phase = (frame % 40) >= 36 ? 1 : 0;
}

// Frames are played in runs of `run_length` from a freshly loaded level, so
// that the spawner's monsters and the hero's pickups do not pile up over a
// long benchmark: every run is the first `run_length` frames of the level.
void play_frames(benchmark::State& state, const std::string& file, int run_length, double goal) {
    Timed timed(state);
    std::unique_ptr<Play> play;
    long frame = 0;
    double entities = 0, worst = 0;
    for (auto _ : state) {
        if (!play || frame == run_length) {
            play.reset();
            play.reset(new Play(file));
            frame = 0;
        }
        int dir, phase;
        hero_input(frame, dir, phase);
        timed.start();
        play->frame(dir, phase);
        worst = std::max(worst, timed.stop());
        entities += play->list.node_count;
        ++frame;
    }
    timed.report(goal);
    state.counters["entities"] = state.iterations() ? entities / state.iterations() : 0;
    state.counters["worst_ms"] = worst * 1e3;
}

std::string shipped_level(int n) { return get_level_filename(n); }

void BM_Reference(benchmark::State& state) {
    Timed timed(state);
    for (auto _ : state) {
        timed.start();
        reference().once();
        timed.stop();
    }
    timed.report(0);
}
BENCHMARK(BM_Reference)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Level 4, the middle of the campaign: 40 entities, 4 generators.
void BM_FrameTypical(benchmark::State& state) {
    play_frames(state, shipped_level(static_cast<int>(state.range(0))), 300, 3);
}
BENCHMARK(BM_FrameTypical)->Arg(4)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The largest shipped level, for comparison.
void BM_FrameLargestLevel(benchmark::State& state) { play_frames(state, shipped_level(6), 300, 3); }
BENCHMARK(BM_FrameLargestLevel)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FrameCrowded(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    static std::string file;
    file = content().write_level("crowded" + std::to_string(n) + ".ppm", crowded_level(n));
    play_frames(state, file, 100, n >= 1000 ? 30 : 0);
}
BENCHMARK(BM_FrameCrowded)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A w by h room with `generators` generators (monster kinds in turn) and
// `monsters` monsters on distinct floor cells, placed by a fixed sequence;
// every floor cell but the hero's a generator when generators is -1.
std::string generator_level(int w, int h, int generators, int monsters) {
    std::vector<char> used(static_cast<size_t>(w) * h, 0);
    const int hx = w / 2, hy = h / 2;
    used[static_cast<size_t>(hy) * w + hx] = 1;
    std::vector<std::string> entities;
    auto line = [](int x, int y, int kind, int a, int b, int c) {
        return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(kind) + " " +
               std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c);
    };
    if (generators < 0) {
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x)
                if (!(x == hx && y == hy)) entities.push_back(line(x, y, 216, 177, 1000000, 0));
        return room_level(w, h, hx, hy, entities);
    }
    unsigned seed = 4711;
    int placed = 0;
    while (placed < generators + monsters) {
        seed = seed * 1103515245u + 12345u;
        const int x = 1 + static_cast<int>((seed >> 8) % (w - 2));
        seed = seed * 1103515245u + 12345u;
        const int y = 1 + static_cast<int>((seed >> 8) % (h - 2));
        if (used[static_cast<size_t>(y) * w + x]) continue;
        used[static_cast<size_t>(y) * w + x] = 1;
        const int kind = 177 + placed % 16;
        if (placed < generators)
            entities.push_back(line(x, y, 216, kind, 1000000, 0));
        else
            entities.push_back(line(x, y, kind, kind <= 180 ? 1 : 0, 1000000, 1));
        ++placed;
    }
    return room_level(w, h, hx, hy, entities);
}

// 1,760 generators and 2,000 monsters in a 70 by 70 room: 300 frames from the
// level's start, the generators' first monsters at the 200th.
void BM_FrameGenerators(benchmark::State& state) {
    static std::string file;
    file = content().write_level("generators.ppm", generator_level(70, 70, 1760, 2000));
    play_frames(state, file, 300, 0);
}
BENCHMARK(BM_FrameGenerators)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

// A 128 by 128 level of generators (15,875 of them): the worst frame is the
// 200th, when all of them are due at once.
void BM_FrameGeneratorField128(benchmark::State& state) {
    static std::string file;
    file = content().write_level("generator_field.ppm", generator_level(128, 128, -1, 0));
    play_frames(state, file, 300, 0);
}
BENCHMARK(BM_FrameGeneratorField128)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

// Presenting one frame in a window of scale N: the picture copied into the
// window as N by N blocks and the window shown (on the dummy driver: all of
// SDL's own work, without the X server's).
void BM_Present(benchmark::State& state) {
    Screen& screen = content().screen;
    DisplayChoice choice = screen.get_display_choice();
    choice.scale = static_cast<int>(state.range(0));
    choice.fullscreen = false;
    screen.set_display_choice(choice);
    SDL_FillRect(screen.get_screen(), nullptr, 0x1234);
    Timed timed(state);
    for (auto _ : state) {
        timed.start();
        screen.update_screen();
        benchmark::ClobberMemory();
        timed.stop();
    }
    timed.report(0);
    choice.scale = 1;
    screen.set_display_choice(choice);
}
BENCHMARK(BM_Present)->DenseRange(1, 4)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Telling whether a turn's picture moved, which decides whether smooth
// motion holds it back for pictures between: range(0) monsters in the
// list, range(1) 0 by the shifts at t = 0 (as the presenter once did), 1 by
// motion_between; range(2) 1 while the hero walks (the view moves), 0 with
// him standing and only the last monster stepping (the whole list looked at).
void BM_MotionCheck(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool by_shifts = state.range(1) == 0, walking = state.range(2) == 1;
    DrawList before, now;
    before.scene = now.scene = 1;
    before.step_limit = now.step_limit = 10;
    for (DrawList* l : {&before, &now}) {
        DrawEntry& v = l->add(DrawWhat::background);
        v.map_x = (l == &now && walking) ? 110 : 100;
        v.map_y = 50;
        for (int i = 0; i < n; ++i) {
            DrawEntry& e = l->add(DrawWhat::entity);
            e.id = static_cast<std::uint32_t>(i + 2);
            e.map_x = 100 + (i % 40) * 16 + (l == &now && i == n - 1 ? 4 : 0);
            e.map_y = 50 + (i / 40) * 16;
        }
        DrawEntry& h = l->add(DrawWhat::hero);
        h.id = hero_id;
        h.map_x = 420;
        h.map_y = 290;
    }
    Timed timed(state);
    bool moved = false;
    for (auto _ : state) {
        timed.start();
        if (by_shifts) {
            bool any = false;
            for (const DrawShift& s : motion_shifts(before, now, 0.0))
                any = any || s.dx != 0 || s.dy != 0;
            moved = any;
        } else {
            moved = motion_between(before, now);
        }
        benchmark::DoNotOptimize(moved);
        timed.stop();
    }
    timed.report(0);
    if (!moved) state.SkipWithError("no move found");
}
BENCHMARK(BM_MotionCheck)
    ->ArgsProduct({{40, 1000}, {0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_BGDrawInitialize(benchmark::State& state) {
    Play play(shipped_level(4));
    Timed timed(state);
    for (auto _ : state) {
        timed.start();
        update_view(&play.rec);
        play.bgdraw.draw_view(play.rec.win_ax, play.rec.win_ay);
        benchmark::ClobberMemory();
        timed.stop();
    }
    timed.report(0);
}
BENCHMARK(BM_BGDrawInitialize)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_StatusLine(benchmark::State& state) {
    Play play(shipped_level(4));
    Timed timed(state);
    for (auto _ : state) {
        timed.start();
        play.stats.update();
        benchmark::ClobberMemory();
        timed.stop();
    }
    timed.report(0);
}
BENCHMARK(BM_StatusLine)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A heading of the information pages, centred in the blue strip font.
void BM_StripFontHeading(benchmark::State& state) {
    Screen& screen = content().screen;
    const char* heading = "Oh Snap!  Quendrik died!";
    Timed timed(state);
    for (auto _ : state) {
        timed.start();
        const int x = screen.get_width() / 2 - screen.textwidthsb(heading) / 2;
        screen.writesb(heading, x, 100);
        benchmark::ClobberMemory();
        timed.stop();
    }
    timed.report(0);
}
BENCHMARK(BM_StripFontHeading)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The map image of a 128 by 128 cell level: floor, walls and a scatter of
// the other background kinds.
void BM_MapImage128(benchmark::State& state) {
    const int w = 128, h = 128;
    std::ostringstream out;
    out << "# generated\n" << w << " " << h << "\n1 1\ndata/sounds/crypt.mod\n";
    unsigned seed = 99;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const bool wall = x == 0 || y == 0 || x == w - 1 || y == h - 1 || (seed >> 16) % 7 == 0;
            int kind = wall ? kWallKind : kFloorKind;
            Tiledata* t = content().tiles.get_tiledata(static_cast<int>((seed >> 8) % 177));
            if (!wall && (seed >> 20) % 5 == 0 && t && t->get_image(0))
                kind = static_cast<int>((seed >> 8) % 177);
            out << x << " " << y << " " << kind << " " << (wall ? 0 : 1) << " 0 0\n";
        }
    out << "L1\n";
    Play play(content().write_level("map128.ppm", out.str()));
    Timed timed(state);
    for (auto _ : state) {
        timed.start();
        play.bgdraw.set_background(play.level.bge.get(), w, h, 16);
        timed.stop();
    }
    timed.report(0);
}
BENCHMARK(BM_MapImage128)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The game reads its content relative to its working directory.
    if (chdir(GAME_DIR) != 0) {
        std::fprintf(stderr, "cannot enter the game directory %s\n", GAME_DIR);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    content();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
