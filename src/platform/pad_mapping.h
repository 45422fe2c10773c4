// Pads that number their buttons otherwise: a small table of controller
// lines in the SDL controller-database line format, read at start, maps a
// pad known by its name onto the game's standard button order (bindings.h:
// A 0, B 1, X 2, Y 3, LB 4, RB 5, Back 6, Start 7, Guide 8, L3 9, R3 10).
//
//   GUID,NAME,a:b0,b:b1,x:b3,y:b2,back:b8,start:b9,platform:Linux,
//
// The game knows a few pads of its own; a player's file,
// $XDG_CONFIG_HOME/quendrik/gamecontrollerdb.txt, adds more (and wins over
// the game's for the same name), so a new pad needs no new build. Only the
// button fields count; sticks, triggers, the D-pad and lines of other
// platforms are left to the game's own reading.
#ifndef QUENDRIK_PAD_MAPPING_H
#define QUENDRIK_PAD_MAPPING_H

#include <array>
#include <string>
#include <vector>

// SDL 1.2 numbers a pad's buttons 0 to 31 as far as the game reads them.
constexpr int pad_raw_buttons = 32;

struct PadMapping {
    std::string name;  // the pad's name as it gives it
    // The standard button of each of the pad's own numbers; padbutton::none
    // for a number the line does not name.
    std::array<int, pad_raw_buttons> standard{};
};

// Reads controller lines. Blank lines and lines starting with "#" are
// remarks; a carriage return before the line end is not part of the line.
// A line without a GUID of 32 hexadecimal digits and a name, or with a
// button field that is not "bN" (N from 0 to 31), adds one warning
// "FILE:LINE: ..." and is left out. Lines for a platform other than Linux
// are left out without a word.
std::vector<PadMapping> parse_controller_lines(const std::string& text, const std::string& file,
                                               std::vector<std::string>* warnings);

// The game's own lines, for the pads it knows.
extern const char* const builtin_controller_lines;

// The mapping for a pad of this name: the player's lines first, then the
// game's; null when neither knows it (the pad's numbers are then taken as
// the standard order).
const PadMapping* find_pad_mapping(const std::vector<PadMapping>& player,
                                   const std::vector<PadMapping>& game, const std::string& name);

// A pad's own button number in the standard order: the mapping's, or for a
// number it does not name one past the standard buttons (so it stands for no
// action); without a mapping the number itself.
int standard_button(const PadMapping* m, int raw);

// The player's file of controller lines, "<config home>/quendrik/gamecontrollerdb.txt".
std::string controller_file_path();

#endif
