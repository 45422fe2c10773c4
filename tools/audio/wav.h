// Mono 16-bit PCM WAV files.
#ifndef QAUDIO_WAV_H
#define QAUDIO_WAV_H

#include <cstdint>
#include <string>
#include <vector>

namespace qaudio {

struct WavInfo {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<int16_t> samples;  // channel 0 only is kept when channels == 1
};

std::vector<uint8_t> write_wav(int rate, const std::vector<int16_t>& samples);
// Parses a canonical PCM WAV (RIFF, fmt, data); false with error otherwise.
bool read_wav(const std::vector<uint8_t>& bytes, WavInfo& info, std::string& error);

}  // namespace qaudio

#endif
