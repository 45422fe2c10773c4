// The cost of one turn of play on a 64 by 64 level with 10, 100 and 1000
// monsters, against the cost of one full-window 640 by 480 16-bit fill and
// copy (what the background alone costs a frame). Runs headless.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "../tests/support/engine_fixture.h"
#include "frame.h"

using namespace fixture;

namespace {

// A walled 64 by 64 level, the hero in the middle, n monsters of the three
// speed classes on distinct floor cells chosen by a fixed sequence.
std::string bench_level(int n) {
    std::vector<std::string> rows = walled_room(64, 64);
    std::vector<std::string> entities;
    std::vector<char> used(64 * 64, 0);
    used[32 * 64 + 32] = 1;
    unsigned seed = 12345;
    const int kinds[] = {kFast, kMiddle, kSlow};
    while (static_cast<int>(entities.size()) < n) {
        seed = seed * 1103515245u + 12345u;
        const int x = 1 + static_cast<int>((seed >> 8) % 62);
        seed = seed * 1103515245u + 12345u;
        const int y = 1 + static_cast<int>((seed >> 8) % 62);
        if (used[y * 64 + x]) continue;
        used[y * 64 + x] = 1;
        const int kind = kinds[entities.size() % 3];
        entities.push_back(std::to_string(x) + " " + std::to_string(y) + " " +
                           std::to_string(kind) + " 0 1000000 0");
    }
    return level_text(rows, 32, 32, entities);
}

void BM_Turn(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Play p(bench_level(n), "maps/bench" + std::to_string(n) + ".ppm");
    p.list.set_sample_listener(nullptr);
    p.rec.hitpoints = 1000000000;
    for (auto _ : state) {
        p.list.test(-1, 0);
        p.list.spawn();
    }
    state.counters["entities"] = p.list.node_count;
}
BENCHMARK(BM_Turn)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The reference: clear the 640 by 480 window and copy a window-sized 16-bit
// image onto it.
void BM_FullWindowFillCopy(benchmark::State& state) {
    SDL_Surface* win = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 16, win->format->Rmask,
                                              win->format->Gmask, win->format->Bmask, 0);
    SDL_FillRect(image, nullptr, 0x1234);
    for (auto _ : state) {
        SDL_FillRect(win, nullptr, 0);
        SDL_Rect dest = makerect(0, 0, 640, 480);
        SDL_BlitSurface(image, nullptr, win, &dest);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(image);
    SDL_FreeSurface(win);
}
BENCHMARK(BM_FullWindowFillCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
