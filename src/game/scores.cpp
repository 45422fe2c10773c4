#include "scores.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "file_read.h"
#include "xdg.h"

namespace {

// A whole non-negative number that fits an int.
bool whole(const std::string& w, int* out) {
    if (w.empty() || w.size() > 9) return false;
    for (char c : w)
        if (c < '0' || c > '9') return false;
    *out = std::atoi(w.c_str());
    return true;
}

}  // namespace

std::string Scores::default_path() {
    // With neither folder named there is nowhere that is the player's own.
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (!(data && data[0] == '/') && !(home && home[0])) return "";
    return xdg_data_home() + "/quendrik/scores";
}

Scores::Scores(std::string p) : path(std::move(p)) {}

bool Scores::load() {
    entries.clear();
    if (path.empty()) return true;
    std::string file_text, why;
    switch (read_regular_file(path, FileKind::scores, &file_text, &why)) {
        case FileRead::ok:
            break;
        case FileRead::missing:
            return true;  // no scores yet
        case FileRead::refused:
            std::fprintf(stderr, "%s: %s\n", path.c_str(), why.c_str());
            return false;
    }
    std::istringstream in(file_text);
    std::string text;
    int line_no = 0;
    auto damaged = [&](const char* why) {
        std::fprintf(stderr, "%s:%d: damaged scores file (%s); it will be replaced\n", path.c_str(),
                     line_no, why);
        entries.clear();
        return false;
    };
    while (std::getline(in, text)) {
        ++line_no;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty() || text[0] == '#') continue;
        std::istringstream words(text);
        std::string a, b, extra;
        ScoreEntry e;
        if (!(words >> a >> b) || (words >> extra) || !whole(a, &e.score) || !whole(b, &e.levels))
            return damaged("a line is not a score and a number of levels");
        if (entries.size() == kept) return damaged("more than ten scores");
        entries.push_back(e);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ScoreEntry& x, const ScoreEntry& y) { return x.score > y.score; });
    return true;
}

int Scores::add(ScoreEntry e) {
    // A new score goes after the equal ones already there.
    auto at = std::upper_bound(
        entries.begin(), entries.end(), e,
        [](const ScoreEntry& x, const ScoreEntry& y) { return x.score > y.score; });
    int place = static_cast<int>(at - entries.begin());
    if (place >= static_cast<int>(kept)) return -1;
    entries.insert(at, e);
    if (entries.size() > kept) entries.resize(kept);
    return place;
}

bool Scores::save() const {
    if (path.empty()) {
        std::fprintf(stderr, "scores: neither XDG_DATA_HOME nor HOME is set; not kept\n");
        return false;
    }
    std::string text = "# quendrik scores: score, then the levels cleared\n";
    for (const ScoreEntry& e : entries)
        text += std::to_string(e.score) + " " + std::to_string(e.levels) + "\n";
    std::string error;
    if (!atomic_write(path, text, &error)) {
        std::fprintf(stderr, "%s: cannot keep the scores (%s)\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}
