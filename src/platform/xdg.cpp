/*
 * Works out the player's folders from the XDG variables and HOME, makes them on demand and writes
 * files into them. The functions that name a file only join a path onto a base folder, while those
 * that give a folder also create it through make_dirs(). An empty base means there is no such
 * place, and is tested before anything is appended, since "/quendrik" alone would point at the
 * root.
 */
#include "xdg.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "atomic_file.h"

namespace {

std::string base_dir(const char* var, const char* fallback) {
    const char* v = std::getenv(var);
    // A relative value counts as unset, as the XDG rules ask.
    if (v && v[0] == '/') return v;
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) return "";  // nowhere that is the player's own
    std::string h = home;
    if (h.size() > 1 && h.back() == '/') h.pop_back();
    // A home of "/" becomes empty first, giving "/.config" and not "//.config".
    return (h == "/" ? "" : h) + "/" + fallback;
}

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", so the result is never empty for
// make_dirs().
std::string folder_of(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool game_dir(const std::string& base, const char* var, std::string* dir, std::string* error) {
    if (base.empty()) {
        *error = xdg_unset_reason(var);
        return false;
    }
    std::string d = base + "/quendrik";
    if (!make_dirs(d, error)) return false;
    *dir = d;
    return true;
}

}  // namespace

std::string xdg_config_home() { return base_dir("XDG_CONFIG_HOME", ".config"); }

std::string xdg_state_home() { return base_dir("XDG_STATE_HOME", ".local/state"); }

std::string user_dir_from(const std::string& text, const std::string& key,
                          const std::string& home) {
    std::string found;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string::size_type start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        // The 2 covers the equals sign and the opening quote, so a longer key that merely starts
        // with this one does not match.
        if (line.compare(start, key.size() + 2, key + "=\"") != 0) continue;
        std::string::size_type open = start + key.size() + 2;
        std::string::size_type close = line.find('"', open);
        if (close == std::string::npos) continue;
        std::string value = line.substr(open, close - open);
        // $HOME must be a whole path part: with home "/home/u", "$HOME/Pics" becomes
        // "/home/u/Pics", while "$HOMER/x" is cleared below for lacking a leading slash.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
            value = home + value.substr(5);
        else if (value.empty() || value[0] != '/')
            value.clear();
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        // The last matching line wins, even when its value was cleared.
        found = value;
    }
    std::string h = home;
    while (h.size() > 1 && h.back() == '/') h.pop_back();
    // A folder equal to the home itself is how the desktop's list marks one as switched off, so it
    // counts as not set.
    return found == h ? std::string() : found;
}

std::string xdg_pictures_dir() {
    const char* env_home = std::getenv("HOME");
    std::string home = env_home && env_home[0] ? env_home : "";
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    const std::string config = xdg_config_home();
    // A small regular file: anything else there (a pipe, a huge file) is not
    // the desktop's list and is not read.
    const std::string list = config + "/user-dirs.dirs";
    struct stat st;
    std::ostringstream text;
    // The checks stop at the first that fails, so st is read only once stat() has filled it.
    if (!config.empty() && stat(list.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_size < 65536) {
        std::ifstream in(list);
        text << in.rdbuf();
    }
    std::string dir = user_dir_from(text.str(), "XDG_PICTURES_DIR", home);
    if (!dir.empty()) return dir;
    if (home.empty()) return "";  // nowhere that is the player's own
    return (home == "/" ? "" : home) + "/Pictures";
}

std::string xdg_unset_reason(const char* var) {
    return std::string("neither ") + var + " nor HOME is set";
}

std::string game_config_file(const std::string& name) {
    const std::string base = xdg_config_home();
    return base.empty() ? "" : base + "/quendrik/" + name;
}

std::string game_state_file(const std::string& name) {
    const std::string base = xdg_state_home();
    return base.empty() ? "" : base + "/quendrik/" + name;
}

bool game_config_dir(std::string* dir, std::string* error) {
    return game_dir(xdg_config_home(), "XDG_CONFIG_HOME", dir, error);
}

bool game_state_dir(std::string* dir, std::string* error) {
    return game_dir(xdg_state_home(), "XDG_STATE_HOME", dir, error);
}

bool game_sessions_dir(std::string* dir, std::string* error) {
    const std::string base = xdg_state_home();
    if (base.empty()) {
        *error = xdg_unset_reason("XDG_STATE_HOME");
        return false;
    }
    std::string d = base + "/quendrik/sessions";
    if (!make_dirs(d, error)) return false;
    *dir = d;
    return true;
}

// Works upwards by recursion: for "/a/b/c" with only "/a" there, the call for "/a/b" finds "/a",
// makes "/a/b", and then "/a/b/c" is made.
bool make_dirs(const std::string& dir, std::string* error) {
    struct stat st;
    if (dir.empty() || stat(dir.c_str(), &st) == 0) {
        if (dir.empty() || S_ISDIR(st.st_mode)) return true;
        *error = dir + ": cannot make the folder: a file of that name is in the way";
        return false;
    }
    // Trailing slashes are passed over first, so the parent of "/a/b/" is "/a" and not "/a/b". The
    // root and a bare relative name end the recursion.
    std::string::size_type slash = dir.find_last_not_of('/');
    slash = slash == std::string::npos ? std::string::npos : dir.rfind('/', slash);
    if (slash != std::string::npos && slash > 0 && !make_dirs(dir.substr(0, slash), error))
        return false;
    // Another process may make the folder between the stat() above and this call, so EEXIST is no
    // failure.
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
        *error = dir + ": cannot make the folder: " + std::strerror(errno);
        return false;
    }
    return true;
}

bool atomic_write(const std::string& path, const std::string& text, std::string* error) {
    // The folder comes first because the file cannot be created in one that does not exist.
    if (!make_dirs(folder_of(path), error)) return false;
    AtomicFile file;
    std::string why;
    if (!file.open(path, &why) || !file.write(text) || !file.commit(&why)) {
        *error = path + ": cannot write: " + why;
        return false;
    }
    return true;
}
