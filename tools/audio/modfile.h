// ProTracker 4-channel module ("M.K.") in memory, with a writer, a reader and
// a play-time calculation that follows the song the way a player does.
#ifndef QAUDIO_MODFILE_H
#define QAUDIO_MODFILE_H

#include <cstdint>
#include <string>
#include <vector>

namespace qaudio {

constexpr int kModChannels = 4;
constexpr int kModRows = 64;
constexpr int kModSamples = 31;
constexpr int kModNotes = 36;  // C-1 .. B-3

// Amiga period of tracker note n (0 = C-1 .. 35 = B-3), finetune 0.
int note_period(int note);
// Tracker note of a period from the table, or -1.
int period_note(int period);

struct ModCell {
    int sample = 0;  // 0 = none, 1..31
    int period = 0;  // 0 = none
    int effect = 0;  // 0..15
    int param = 0;   // 0..255
    bool operator==(const ModCell& o) const {
        return sample == o.sample && period == o.period && effect == o.effect && param == o.param;
    }
};

struct ModPattern {
    ModCell cells[kModRows][kModChannels];
};

struct ModSample {
    std::string name;          // at most 22 characters
    std::vector<int8_t> data;  // even length, at most 131070 bytes
    int finetune = 0;          // -8..7
    int volume = 64;           // 0..64
    int loop_start = 0;        // bytes, even
    int loop_length = 0;       // bytes, even; 0 = no loop
};

struct Module {
    std::string title;  // at most 20 characters
    ModSample samples[kModSamples];
    std::vector<int> order;            // 1..128 entries of pattern numbers
    std::vector<ModPattern> patterns;  // as many as the highest order entry needs
};

// Checks the limits of the format; returns "" or what is wrong.
std::string validate(const Module& m);
// The file image of a module (validate first).
std::vector<uint8_t> write_mod(const Module& m);
// Parses a file image; returns false and sets error on a malformed one.
bool read_mod(const std::vector<uint8_t>& bytes, Module& m, std::string& error);

// Seconds the song plays before it comes back to a position already played,
// following speed/tempo (Fxx), position jumps (Bxx) and pattern breaks (Dxx).
// The song starts at speed 6, tempo 125.
double play_seconds(const Module& m);

}  // namespace qaudio

#endif
