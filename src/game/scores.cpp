#include "scores.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Creates every folder above the file; existing ones are fine.
bool make_parents(const std::string& file) {
    for (std::size_t i = 1; i < file.size(); ++i) {
        if (file[i] != '/') continue;
        std::string dir = file.substr(0, i);
        if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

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
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return std::string(data) + "/quendrik/scores";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share/quendrik/scores";
    return "";
}

Scores::Scores(std::string p) : path(std::move(p)) {}

bool Scores::load() {
    entries.clear();
    if (path.empty()) return true;
    std::ifstream in(path);
    if (!in) return true;  // no scores yet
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
    std::string tmp = path + ".tmp" + std::to_string(static_cast<long>(getpid()));
    auto fail = [&](const std::string& what) {
        std::fprintf(stderr, "%s: cannot %s: %s; the scores are not kept\n", path.c_str(),
                     what.c_str(), std::strerror(errno));
        std::remove(tmp.c_str());
        return false;
    };
    if (!make_parents(path)) return fail("create its folder");
    FILE* f = std::fopen(tmp.c_str(), "w");
    if (!f) return fail("write " + tmp);
    bool ok = std::fprintf(f, "# quendrik scores: score, then the levels cleared\n") > 0;
    for (const ScoreEntry& e : entries)
        ok = ok && std::fprintf(f, "%d %d\n", e.score, e.levels) > 0;
    ok = ok && std::fflush(f) == 0 && fsync(fileno(f)) == 0;
    if (std::fclose(f) != 0) ok = false;
    if (!ok) return fail("write " + tmp);
    if (std::rename(tmp.c_str(), path.c_str()) != 0) return fail("replace it");
    return true;
}
