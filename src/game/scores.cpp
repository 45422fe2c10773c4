#include "scores.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "atomic_file.h"
#include "file_read.h"
#include "standard_output.h"
#include "xdg.h"

namespace {

// A whole number in [lo, hi]: every score the game can make (an int, below
// zero too) and every count of levels.
bool whole(const std::string& w, long long lo, long long hi, int* out) {
    std::size_t i = !w.empty() && w[0] == '-' ? 1 : 0;
    if (i == w.size() || w.size() - i > 10) return false;
    for (std::size_t j = i; j < w.size(); ++j)
        if (w[j] < '0' || w[j] > '9') return false;
    const long long v = std::strtoll(w.c_str(), nullptr, 10);
    if (v < lo || v > hi) return false;
    *out = static_cast<int>(v);
    return true;
}

bool better(const ScoreEntry& x, const ScoreEntry& y) { return x.score > y.score; }

// Damaged lines said one by one up to this many; the rest are counted.
constexpr int said_damaged_lines = 5;

}  // namespace

std::string Scores::default_path() {
    // With neither folder named there is nowhere that is the player's own: "".
    return game_state_file("scores");
}

Scores::Scores(std::string p) : path(std::move(p)) {}

ScoresRead Scores::load() {
    entries.clear();
    if (path.empty()) return ScoresRead::ok;
    std::string file_text, why;
    switch (read_regular_file(path, FileKind::scores, &file_text, &why)) {
        case FileRead::ok:
            break;
        case FileRead::missing:
            return ScoresRead::ok;  // no scores yet
        case FileRead::refused:
            std::fprintf(stderr, "%s: cannot be read (%s); it is left as it is\n", path.c_str(),
                         why.c_str());
            return ScoresRead::unreadable;
    }
    return read_text(file_text);
}

ScoresRead Scores::read_text(const std::string& file_text) {
    entries.clear();
    const std::string name = path.empty() ? "scores" : path;
    std::istringstream in(file_text);
    std::string text;
    int line_no = 0, damaged = 0;
    while (std::getline(in, text)) {
        ++line_no;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty() || text[0] == '#') continue;
        std::istringstream words(text);
        std::string a, b, c, extra;
        ScoreEntry e;
        if (!(words >> a >> b) || !whole(a, INT_MIN, INT_MAX, &e.score) ||
            !whole(b, 0, INT_MAX, &e.levels) ||
            ((words >> c) && !whole(c, 0, INT_MAX, &e.continues)) || (words >> extra)) {
            if (++damaged <= said_damaged_lines)
                std::fprintf(stderr,
                             "%s:%d: damaged score line dropped (not a score, a number of "
                             "levels and of continues); the good ones are kept\n",
                             name.c_str(), line_no);
            continue;
        }
        entries.push_back(e);
    }
    if (damaged > said_damaged_lines)
        std::fprintf(stderr, "%s: %d more damaged score lines dropped\n", name.c_str(),
                     damaged - said_damaged_lines);
    // A table written by hand may hold more than ten: the best are kept.
    std::stable_sort(entries.begin(), entries.end(), better);
    if (entries.size() > kept) entries.resize(kept);
    return damaged ? ScoresRead::damaged : ScoresRead::ok;
}

int Scores::add(ScoreEntry e) {
    // A new score goes after the equal ones already there.
    auto at = std::upper_bound(entries.begin(), entries.end(), e, better);
    int place = static_cast<int>(at - entries.begin());
    if (place >= static_cast<int>(kept)) return -1;
    entries.insert(at, e);
    if (entries.size() > kept) entries.resize(kept);
    return place;
}

bool Scores::save() const {
    if (path.empty()) {
        std::fprintf(stderr, "scores: %s; not kept\n", xdg_unset_reason("XDG_STATE_HOME").c_str());
        return false;
    }
    std::string error;
    if (!atomic_write(path, text(), &error)) {
        std::fprintf(stderr, "%s: cannot keep the scores (%s)\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

std::string Scores::text() const {
    std::string t = "# quendrik scores: score, the levels cleared, then the continues taken\n";
    for (const ScoreEntry& e : entries) {
        t += std::to_string(e.score) + " " + std::to_string(e.levels);
        if (e.continues > 0) t += " " + std::to_string(e.continues);
        t += "\n";
    }
    return t;
}

int Scores::record(ScoreEntry e) {
    std::string error;
    if (!path.empty() && !make_dirs(folder_of_scores(), &error))
        std::fprintf(stderr, "%s\n", error.c_str());
    // Held from the read to the rename: a game finishing at the same time
    // reads this one's table only once it is in place.
    FolderLock lock(path.empty() ? "./scores" : path);
    if (load() == ScoresRead::unreadable || path.empty()) {
        if (path.empty())
            std::fprintf(stderr, "scores: %s; not kept\n",
                         xdg_unset_reason("XDG_STATE_HOME").c_str());
        std::printf("score not kept: %d, %d %s cleared\n", e.score, e.levels,
                    e.levels == 1 ? "level" : "levels");
        flush_standard_output();
        return not_kept;
    }
    const int place = add(e);
    if (!save()) {
        std::printf("score not kept: %d, %d %s cleared\n", e.score, e.levels,
                    e.levels == 1 ? "level" : "levels");
        flush_standard_output();
        return not_kept;
    }
    return place;
}

std::string Scores::folder_of_scores() const {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}
