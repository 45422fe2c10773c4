// The settings file "$XDG_CONFIG_HOME/quendrik/settings": arbitrary bytes
// read as the game does at start-up (a damaged file is reported and written
// anew). Whatever the bytes, the settings read are in range, and the file the
// game writes for them reads back to the same settings without a warning.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "settings.h"
#include "settings_file.h"

namespace fuzz {

void settings_setup() { make_dirs("config"); }

Outcome settings_one(const uint8_t* data, size_t size) {
    put_bytes("config/settings", data, size);
    Outcome out;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> warnings;
    const Settings parsed = parse_settings(text, "config/settings", &warnings);
    const Settings loaded = load_settings("config/settings");
    if (loaded != parsed) std::abort();
    if (parsed.music_volume < 0 || parsed.music_volume > max_volume_level) std::abort();
    if (parsed.effects_volume < 0 || parsed.effects_volume > max_volume_level) std::abort();
    if (parsed.scale < auto_scale || parsed.scale > max_scale) std::abort();
    std::vector<std::string> again;
    if (parse_settings(format_settings(parsed), "written", &again) != parsed || !again.empty())
        std::abort();
    return out;
}

}  // namespace fuzz

QUENDRIK_FUZZ_TARGET(settings)
