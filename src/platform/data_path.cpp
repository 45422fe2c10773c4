/*
 * Works out where the game's data folder may be and which candidate holds it. process_data_sources
 * gathers the raw settings from the process, data_places turns them into an ordered list without
 * repeats, and find_data returns the first entry that contains the marker file. describe_places
 * puts the same list into words for a message.
 */
#include "data_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#ifndef QUENDRIK_DATA_FROM_BIN
#define QUENDRIK_DATA_FROM_BIN "../share/quendrik"
#endif
#ifndef QUENDRIK_DATA_INSTALLED
#define QUENDRIK_DATA_INSTALLED "/usr/local/share/quendrik"
#endif

namespace fs = std::filesystem;

// An absolute path, or any path when base is empty, comes back unchanged and not normalised. Base
// "/opt/game" with "../share" gives "/opt/share".
std::string resolve_from(const std::string& base, const std::string& path) {
    if (path.empty() || path[0] == '/' || base.empty()) return path;
    return (fs::path(base) / path).lexically_normal().string();
}

namespace {

// A folder named without a trailing slash, "." and ".." taken out.
std::string tidy(const std::string& dir) {
    std::string s = fs::path(dir).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

std::vector<DataPlace> data_places(const DataSources& s) {
    std::vector<DataPlace> places;
    auto add = [&](const char* what, const std::string& dir) {
        if (dir.empty()) return;
        std::string d = tidy(resolve_from(s.cwd, dir));
        for (const DataPlace& p : places)
            if (p.dir == d) return;
        places.push_back({what, d});
    };
    // The order of these calls is the priority. A folder named twice keeps its first label: if the
    // working directory is also the binary's folder, only "beside the binary" is listed.
    add("--data", s.option);
    add("$QUENDRIK_DATA", s.env);
    add("beside the binary", s.exe_dir);
    for (const std::string& dir : s.installed) add("installed", dir);
    add("working directory", s.cwd);
    return places;
}

int find_data(const std::vector<DataPlace>& places, const std::string& marker) {
    for (std::size_t i = 0; i < places.size(); ++i) {
        struct stat st;
        std::string file = places[i].dir + "/" + marker;
        // stat follows links, so a link to a regular file counts as the marker.
        if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return static_cast<int>(i);
    }
    return -1;
}

std::string describe_places(const std::vector<DataPlace>& places) {
    std::string out;
    for (const DataPlace& p : places) {
        if (!out.empty()) out += ", ";
        out += p.what + " " + p.dir;
    }
    return out;
}

DataSources process_data_sources(const std::string& option) {
    DataSources s;
    s.option = option;
    if (const char* env = std::getenv("QUENDRIK_DATA")) s.env = env;
    std::error_code ec;
    // The error_code form does not throw when the link cannot be read; exe_dir then stays empty
    // and the places built on it are skipped.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) s.exe_dir = exe.parent_path().string();
    if (!s.exe_dir.empty())
        s.installed.push_back(tidy((fs::path(s.exe_dir) / QUENDRIK_DATA_FROM_BIN).string()));
    s.installed.push_back(QUENDRIK_DATA_INSTALLED);
    // Given a null buffer, getcwd allocates one that has to be freed here.
    if (char* cwd = getcwd(nullptr, 0)) {
        s.cwd = cwd;
        std::free(cwd);
    }
    return s;
}
