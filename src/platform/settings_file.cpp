#include "settings_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "xdg.h"

std::string settings_path() { return xdg_config_home() + "/quendrik/settings"; }

Settings load_settings(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (errno != ENOENT)
            std::fprintf(stderr, "%s: cannot be read (%s); using the default settings\n",
                         path.c_str(), std::strerror(errno));
        return Settings();
    }
    std::string text;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    const int read_errno = errno;
    std::fclose(f);
    if (failed) {
        // For example a folder in the file's place: it opens but cannot be read.
        std::fprintf(stderr, "%s: cannot be read (%s); using the default settings\n", path.c_str(),
                     std::strerror(read_errno));
        return Settings();
    }
    std::vector<std::string> warnings;
    const Settings s = parse_settings(text, path, &warnings);
    for (const std::string& w : warnings) std::fprintf(stderr, "%s\n", w.c_str());
    if (!warnings.empty()) {
        std::string error;
        if (!save_settings(path, s, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    }
    return s;
}

bool save_settings(const std::string& path, const Settings& s, std::string* error) {
    return atomic_write(path, format_settings(s), error);
}
