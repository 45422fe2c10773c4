#include "xdg.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "atomic_file.h"

namespace {

std::string base_dir(const char* var, const char* fallback) {
    const char* v = std::getenv(var);
    if (v && v[0] == '/') return v;
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) return "";  // nowhere that is the player's own
    std::string h = home;
    if (h.size() > 1 && h.back() == '/') h.pop_back();
    return (h == "/" ? "" : h) + "/" + fallback;
}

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

bool make_dirs(const std::string& dir, std::string* error) {
    struct stat st;
    if (dir.empty() || stat(dir.c_str(), &st) == 0) {
        if (dir.empty() || S_ISDIR(st.st_mode)) return true;
        *error = dir + ": cannot make the folder: a file of that name is in the way";
        return false;
    }
    std::string::size_type slash = dir.find_last_not_of('/');
    slash = slash == std::string::npos ? std::string::npos : dir.rfind('/', slash);
    if (slash != std::string::npos && slash > 0 && !make_dirs(dir.substr(0, slash), error))
        return false;
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
        *error = dir + ": cannot make the folder: " + std::strerror(errno);
        return false;
    }
    return true;
}

bool atomic_write(const std::string& path, const std::string& text, std::string* error) {
    if (!make_dirs(folder_of(path), error)) return false;
    AtomicFile file;
    std::string why;
    if (!file.open(path, &why) || !file.write(text) || !file.commit(&why)) {
        *error = path + ": cannot write: " + why;
        return false;
    }
    return true;
}
