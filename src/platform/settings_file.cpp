#include "settings_file.h"

#include <cstdio>
#include <vector>

#include "file_read.h"
#include "xdg.h"

std::string settings_path() { return xdg_config_home() + "/quendrik/settings"; }

Settings load_settings(const std::string& path) {
    std::string text, why;
    switch (read_regular_file(path, FileKind::settings, &text, &why)) {
        case FileRead::ok:
            break;
        case FileRead::missing:
            return Settings();
        case FileRead::refused:
            std::fprintf(stderr, "%s: cannot be read (%s); using the default settings\n",
                         path.c_str(), why.c_str());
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
