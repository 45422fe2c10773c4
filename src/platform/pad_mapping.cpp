/*
 * Reads controller lines into PadMapping tables, finds the one for a pad's name and translates the
 * pad's own button numbers with it. Parsing goes line by line and carries on after a bad line, so
 * one mistake costs only that line. The player's and the game's tables stay separate, and the
 * lookup order alone decides which wins. A lookup that finds nothing gives null, which
 * standard_button accepts as "leave the numbers as they are".
 */
#include "pad_mapping.h"

#include "bindings.h"
#include "text_lines.h"
#include "xdg.h"

// Derived from the Linux drivers' key codes and the evdev order in which SDL
// numbers them (the codes ascending): xpad's pads give the standard order
// itself; Sony's pads (hid-playstation, hid-sony) give cross, circle,
// triangle, square, L1, R1, L2, R2, share, options, PS, L3, R3.
const char* const builtin_controller_lines =
    "# The game's own controller lines (SDL controller-database format).\n"
    "030000005e0400008e02000014010000,Microsoft X-Box 360 pad,a:b0,b:b1,x:b2,y:b3,"
    "leftshoulder:b4,rightshoulder:b5,back:b6,start:b7,guide:b8,leftstick:b9,rightstick:b10,"
    "platform:Linux,\n"
    "030000005e040000ea02000001030000,Microsoft X-Box One pad,a:b0,b:b1,x:b2,y:b3,"
    "leftshoulder:b4,rightshoulder:b5,back:b6,start:b7,guide:b8,leftstick:b9,rightstick:b10,"
    "platform:Linux,\n"
    "030000004c050000cc09000011810000,Sony Interactive Entertainment Wireless Controller,"
    "a:b0,b:b1,x:b3,y:b2,leftshoulder:b4,rightshoulder:b5,back:b8,start:b9,guide:b10,"
    "leftstick:b11,rightstick:b12,platform:Linux,\n"
    "030000004c050000c405000011810000,Sony Computer Entertainment Wireless Controller,"
    "a:b0,b:b1,x:b3,y:b2,leftshoulder:b4,rightshoulder:b5,back:b8,start:b9,guide:b10,"
    "leftstick:b11,rightstick:b12,platform:Linux,\n"
    "030000004c050000e60c000011810000,Sony Interactive Entertainment DualSense Wireless "
    "Controller,a:b0,b:b1,x:b3,y:b2,leftshoulder:b4,rightshoulder:b5,back:b8,start:b9,"
    "guide:b10,leftstick:b11,rightstick:b12,platform:Linux,\n";

namespace {

// Empty fields between commas are kept, so positions stay true, but the usual comma at the end
// adds none: "a,,b," gives "a", "" and "b".
std::vector<std::string> split_commas(const std::string& line) {
    std::vector<std::string> fields;
    std::string f;
    for (char c : line) {
        if (c == ',') {
            fields.push_back(f);
            f.clear();
        } else {
            f += c;
        }
    }
    if (!f.empty()) fields.push_back(f);
    return fields;
}

// True for an empty string as well; the caller checks the length of 32 first.
bool is_hex(const std::string& s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

// "bN" with N from 0 to 31.
bool read_raw_button(const std::string& v, int* out) {
    // At most two digits can follow the b, so n stays below 100 and cannot overflow: "b7" and
    // "b07" both give 7, and "b32" fails the range test below.
    if (v.size() < 2 || v.size() > 3 || v[0] != 'b') return false;
    int n = 0;
    for (std::size_t i = 1; i < v.size(); ++i) {
        if (v[i] < '0' || v[i] > '9') return false;
        n = n * 10 + (v[i] - '0');
    }
    if (n >= pad_raw_buttons) return false;
    *out = n;
    return true;
}

}  // namespace

std::vector<PadMapping> parse_controller_lines(const std::string& text, const std::string& file,
                                               std::vector<std::string>* warnings) {
    std::vector<PadMapping> out;
    TextLines lines(text);
    std::string line;
    while (lines.next(&line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::string where = file + ":" + std::to_string(lines.number()) + ": ";
        const std::vector<std::string> f = split_commas(line);
        // The count is tested first because f[0] and f[1] exist only when there are two fields.
        if (f.size() < 2 || f[0].size() != 32 || !is_hex(f[0]) || f[1].empty()) {
            warnings->push_back(where + "not a controller line (GUID,NAME,a:b0,...): left out");
            continue;
        }
        PadMapping m;
        m.name = f[1];
        // Needed because the array starts as zeros, and 0 is the number of A: without the fill,
        // each button the line does not name would act as A.
        m.standard.fill(padbutton::none);
        bool ok = true;
        bool other_platform = false;
        for (std::size_t i = 2; i < f.size() && ok; ++i) {
            const std::size_t colon = f[i].find(':');
            if (colon == std::string::npos) continue;
            const std::string key = f[i].substr(0, colon);
            const std::string value = f[i].substr(colon + 1);
            if (key == "platform") {
                other_platform = value != "Linux";
                continue;
            }
            int standard = 0;
            // Names that button_code does not know are passed over without a warning, so a line
            // may carry fields the game has no use for.
            if (!button_code(key, &standard) || standard == padbutton::none) continue;
            int raw = 0;
            // A button given by a hat or an axis is not one the game maps.
            if (value.empty() || value[0] != 'b') continue;
            // Only values starting with b get this far, so "b40" costs the whole line, while a
            // value such as "a2" merely skips its field.
            if (!read_raw_button(value, &raw)) {
                warnings->push_back(where + key + ":" + value +
                                    " is not a button b0 to b31: left out");
                ok = false;
                break;
            }
            // The table is indexed by the pad's own number, the reverse of the line's order:
            // "x:b3" stores the number of X at index 3. When two fields name the same button, the
            // later one wins.
            m.standard[static_cast<std::size_t>(raw)] = standard;
        }
        if (ok && !other_platform) out.push_back(m);
    }
    return out;
}

const PadMapping* find_pad_mapping(const std::vector<PadMapping>& player,
                                   const std::vector<PadMapping>& game, const std::string& name) {
    // The first match wins, also between two lines of one table. The result points into the vector
    // passed in, so that vector must outlive it and not be changed meanwhile.
    for (const std::vector<PadMapping>* table : {&player, &game})
        for (const PadMapping& m : *table)
            if (m.name == name) return &m;
    return nullptr;
}

// With the built-in line that has back:b8, raw 8 becomes the number of Back, while raw 6, which
// that line does not name, becomes padbutton::count. Without a mapping even a number outside 0 to
// 31 comes back unchanged, so callers must still check the range.
int standard_button(const PadMapping* m, int raw) {
    if (!m) return raw;
    if (raw < 0 || raw >= pad_raw_buttons) return padbutton::count;
    const int s = m->standard[static_cast<std::size_t>(raw)];
    return s == padbutton::none ? padbutton::count : s;
}

std::string controller_file_path() { return xdg_config_home() + "/quendrik/gamecontrollerdb.txt"; }
