// Tiny media files the tile, background and sound tests write for
// themselves: flat-coloured GIFs, WAVs of silence and a ProTracker module.
#ifndef QUENDRIK_MEDIA_FIXTURES_H
#define QUENDRIK_MEDIA_FIXTURES_H

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "gif_writer.h"
#include "testutil.h"

// Makes the folders of a file path below the working directory.
inline void make_parent_dirs(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return;
    std::string cmd = "mkdir -p '" + path.substr(0, slash) + "'";
    if (system(cmd.c_str()) != 0) throw std::runtime_error("mkdir failed");
}

// A w by h GIF in one colour; with corner > 0 its top-left corner by corner
// square is `inner` instead.
inline void write_flat_gif(const std::string& path, int w, int h, qw::Rgb colour, int corner = 0,
                           qw::Rgb inner = qw::Rgb{}) {
    make_parent_dirs(path);
    qw::IndexedImage img;
    img.width = w;
    img.height = h;
    img.palette = {colour, inner};
    img.pixels.assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < corner && y < h; ++y)
        for (int x = 0; x < corner && x < w; ++x) img.pixels[static_cast<size_t>(y) * w + x] = 1;
    std::string err;
    if (!qw::write_gif(path, img, &err)) throw std::runtime_error(err);
}

inline void put_le(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A PCM WAV, 22050 Hz, 16-bit stereo, `ms` milliseconds long: silence, or
// every sample at `level`.
inline void write_wav(const std::string& path, int ms, int16_t level = 0) {
    const uint32_t rate = 22050, channels = 2, bits = 16;
    uint32_t frames = rate * static_cast<uint32_t>(ms) / 1000;
    uint32_t data_bytes = frames * channels * bits / 8;
    std::string s = "RIFF";
    put_le(s, 36 + data_bytes, 4);
    s += "WAVEfmt ";
    put_le(s, 16, 4);
    put_le(s, 1, 2);  // PCM
    put_le(s, channels, 2);
    put_le(s, rate, 4);
    put_le(s, rate * channels * bits / 8, 4);
    put_le(s, channels * bits / 8, 2);
    put_le(s, bits, 2);
    s += "data";
    put_le(s, data_bytes, 4);
    for (uint32_t i = 0; i < frames * channels; ++i) put_le(s, static_cast<uint16_t>(level), 2);
    make_parent_dirs(path);
    write_file(path, s);
}

// A minimal 4-channel ProTracker module ("M.K."): one pattern, one looping
// square-wave sample, a note on the first row of channel 1.
inline void write_mod(const std::string& path, const std::string& title = "quendrik test") {
    std::string s(title.substr(0, 20));
    s.resize(20, '\0');
    const int sample_len = 256;  // bytes
    for (int i = 0; i < 31; ++i) {
        std::string name = i == 0 ? "square" : "";
        name.resize(22, '\0');
        s += name;
        uint32_t words = i == 0 ? sample_len / 2 : 0;
        s.push_back(static_cast<char>(words >> 8));  // lengths are big-endian words
        s.push_back(static_cast<char>(words & 0xFF));
        s.push_back('\0');                                // finetune
        s.push_back(static_cast<char>(i == 0 ? 64 : 0));  // volume
        s.push_back('\0');                                // loop start
        s.push_back('\0');
        s.push_back(static_cast<char>(i == 0 ? words >> 8 : 0));  // loop length
        s.push_back(static_cast<char>(i == 0 ? words & 0xFF : 1));
    }
    s.push_back(1);    // song length: one position
    s.push_back(127);  // restart byte
    s.append(128, '\0');
    s += "M.K.";
    std::string pattern(64 * 4 * 4, '\0');
    // Row 0, channel 1: sample 1, period 214 (C-3).
    pattern[0] = static_cast<char>(0x00 | (214 >> 8));
    pattern[1] = static_cast<char>(214 & 0xFF);
    pattern[2] = static_cast<char>(0x10);
    s += pattern;
    for (int i = 0; i < sample_len; ++i) s.push_back(static_cast<char>(i % 32 < 16 ? 100 : -100));
    make_parent_dirs(path);
    write_file(path, s);
}

#endif
