// quendrik_levels: compiles the level sources and the sayings into the game's
// runtime tree.
//   quendrik_levels --out GAME_DIR [--sayings SOURCE] [--draft] LEVEL_SOURCE...
// With --draft the sources need not make a whole campaign: each level is
// checked on its own (winnable, sane values) but its exit may lead anywhere,
// so that a level being made can be played before it takes its place.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "level_check.h"
#include "level_source.h"
#include "sayings.h"

namespace fs = std::filesystem;
using namespace levelc;

namespace {

void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw Error(path.string() + ": cannot write");
}

// What each level offers and asks, in the order the campaign plays them:
// the monsters' hit points, the healing and the strike damage on offer. The
// strike damage is the hero's after the runes of the levels before (5 at
// the start).
void print_figures(const std::vector<Level>& levels) {
    int strike = 5;
    for (const Level& lv : levels) {
        int lo = 0, hi = 0, monsters = 0, generators = 0, heal = 0, harm = 0, runes = 0;
        for (const Entity& e : lv.entities) {
            if (is_monster(e.index) || e.index == kGenerator) {
                int hp = e.v2;  // a generator's own hit points, or the monster's
                lo = (monsters + generators) ? std::min(lo, hp) : hp;
                hi = std::max(hi, hp);
                (e.index == kGenerator ? generators : monsters)++;
            } else if (e.index >= kFirstPowerUp && e.index <= kLastPowerUp) {
                (e.v1 > 0 ? heal : harm) += e.v1;
            } else if (e.index >= kFirstTrap && e.index <= kLastTrap) {
                harm -= e.v1;
            } else if (e.index == kRune) {
                runes += e.v1;
            }
        }
        std::printf(
            "quendrik_levels: level %d: %d monsters and %d generators of %d..%d hit points; "
            "healing %d, traps and poison %d; runes +%d (strike %d -> %d)\n",
            lv.number, monsters, generators, lo, hi, heal, harm, runes, strike, strike + runes);
        strike += runes;
    }
}

int run(int argc, char** argv) {
    std::string out_dir, sayings_src;
    std::vector<std::string> sources;
    bool draft = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            out_dir = argv[++i];
        else if (a == "--sayings" && i + 1 < argc)
            sayings_src = argv[++i];
        else if (a == "--draft")
            draft = true;
        else
            sources.push_back(a);
    }
    if (out_dir.empty() || (sources.empty() && sayings_src.empty())) {
        std::fprintf(stderr,
                     "usage: quendrik_levels --out GAME_DIR [--sayings SOURCE] [--draft] "
                     "LEVEL_SOURCE...\n");
        return 2;
    }
    std::vector<Level> levels;
    for (const std::string& src : sources) {
        int number = level_number_of(src);
        if (number <= 0) throw Error(src + ": a level source is named levelN.lvl");
        levels.push_back(parse_level_source(src, number));
    }
    std::sort(levels.begin(), levels.end(),
              [](const Level& a, const Level& b) { return a.number < b.number; });
    for (const Level& lv : levels) check_level(lv);
    if (!draft) check_campaign(levels);
    Sayings sayings;
    if (!sayings_src.empty()) sayings = parse_sayings_source(sayings_src);

    // Everything checked: write.
    for (const Level& lv : levels)
        write_file(fs::path(out_dir) / "maps" / ("level" + std::to_string(lv.number) + ".ppm"),
                   write_level_file(lv));
    if (!sayings_src.empty()) {
        write_file(fs::path(out_dir) / "data" / "druxism.txt", write_sayings_file(sayings));
        int long_ones = 0;
        for (const std::string& e : sayings.entries)
            if (wrap_saying(e).size() > 12) ++long_ones;
        std::printf("quendrik_levels: %zu sayings (%d longer than a page)\n",
                    sayings.entries.size(), long_ones);
    }
    if (!levels.empty()) {
        print_figures(levels);
        std::printf("quendrik_levels: %zu levels checked and built\n", levels.size());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quendrik_levels: %s\n", e.what());
    }
    return 1;
}
