#include "settings_file.h"

#include <cstdio>
#include <vector>

#include "atomic_file.h"
#include "file_read.h"
#include "xdg.h"

namespace {

// Lines of one file warned about one by one; the rest are counted.
constexpr std::size_t said_warnings = 5;

}  // namespace

std::string settings_path() { return game_config_file("settings"); }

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
    // A file of garbage would give a warning a line: a handful is enough.
    const std::size_t said = warnings.size() < said_warnings ? warnings.size() : said_warnings;
    for (std::size_t i = 0; i < said; ++i) std::fprintf(stderr, "%s\n", warnings[i].c_str());
    if (warnings.size() > said)
        std::fprintf(stderr, "%s: %zu more lines not understood\n", path.c_str(),
                     warnings.size() - said);
    if (!warnings.empty()) {
        std::string error;
        FolderLock lock(path);
        if (!save_settings(path, s, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    }
    return s;
}

bool save_settings(const std::string& path, const Settings& s, std::string* error) {
    return atomic_write(path, format_settings(s), error);
}

bool save_setting(const std::string& path, SettingKey key, const Settings& s, std::string* error) {
    // Read afresh under the folder's lock: another game's change since this
    // one started is in the file, and stays there.
    FolderLock lock(path);
    std::string text, why;
    switch (read_regular_file(path, FileKind::settings, &text, &why)) {
        case FileRead::ok:
            return atomic_write(path, set_setting_line(text, key, s), error);
        case FileRead::missing:
            // The first change: the whole file, with its comment header.
            return save_settings(path, s, error);
        case FileRead::refused:
            break;
    }
    *error = path + ": cannot be read (" + why + "); the change is kept for this run only";
    return false;
}
