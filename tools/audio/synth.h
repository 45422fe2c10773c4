// A small additive/subtractive synthesizer for sound effects and module
// instruments, driven by a plain-text description:
//
//   sound chop.wav            (or: instrument NAME)
//     length 0.25             seconds
//     layer noise gain 0.8 attack 0.004 decay 0.05 bp 900>3000 q 2
//
// Each layer is one oscillator with its own envelope and filter; the sound is
// their sum, optionally driven through a soft clipper, normalised to a peak.
#ifndef QAUDIO_SYNTH_H
#define QAUDIO_SYNTH_H

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace qaudio {

// Error in a source file; what() is "file:line: message".
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A value that may glide from a to b ("a>b").
struct Glide {
    double a = 0, b = 0;
    bool set = false;
};

enum class Wave { Sine, Square, Saw, Triangle, Pulse, Noise, Harm };
enum class FilterKind { None, Low, High, Band };

struct Layer {
    Wave wave = Wave::Sine;
    double gain = 1;
    Glide freq;                 // Hz (sounds)
    double ratio = 1;           // multiple of the base pitch (pitched instruments)
    double detune = 0;          // extra cycles over the loop (looped instruments)
    double glide = 0;           // seconds to reach the glide end; 0 = the layer's length
    double start = 0, len = 0;  // len 0 = to the end
    double attack = 0, decay = 0, sustain = 0;
    double width = 0.5;
    FilterKind filter = FilterKind::None;
    Glide cutoff;
    double q = 0.7;
    double vib_rate = 0, vib_depth = 0;  // Hz, semitones
    double fm_ratio = 0;
    Glide fm_index;
    double rolloff = 0;
    std::vector<double> amps;  // harmonic amplitudes for Wave::Harm
    uint32_t seed = 1;
};

struct SynthDef {
    std::string name;  // file name of a sound, or the instrument's name
    bool instrument = false;
    std::string where;  // "file:line" of its header, for messages
    double rate = 22050;
    double length = 0.5;
    double peak = 0.9;
    double drive = 0;
    int cycle = 0;    // samples per cycle of the base pitch; 0 = unpitched
    int loop = 0;     // cycles looped at the end; 0 = one-shot
    int volume = 64;  // module volume
    int finetune = 0;
    std::vector<Layer> layers;
};

// Parses a definitions file; throws SourceError.
std::vector<SynthDef> parse_synth_file(const std::string& path);
std::vector<SynthDef> parse_synth_text(const std::string& text, const std::string& path);

// Renders to floating point in -peak..peak. For looped instruments the loop
// is the last loop * cycle samples; run_on more samples show how the held
// note would go on past the end (what the player makes of the loop).
std::vector<double> render(const SynthDef& d, size_t run_on = 0);
std::vector<int16_t> to_pcm16(const std::vector<double>& v);
std::vector<int8_t> to_pcm8(const std::vector<double>& v);

}  // namespace qaudio

#endif
