/*
 * Converts between 16-bit samples in memory and the bytes of a RIFF WAVE file, handling the
 * little-endian fields byte by byte. Writing emits a fixed 44-byte header followed by mono
 * samples. Reading walks the chunks in file order, takes the format from fmt and finishes at the
 * first data chunk, which has to come after it.
 */
#include "wav.h"

#include <cstring>

namespace qaudio {

namespace {

void put32(std::vector<uint8_t>& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back(uint8_t(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(uint8_t(v));
    o.push_back(uint8_t(v >> 8));
}
uint32_t get32(const uint8_t* p) {
    // The top byte is widened first because shifting it by 24 as a signed int could reach the sign
    // bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint32_t get16(const uint8_t* p) { return p[0] | (p[1] << 8); }

}  // namespace

std::vector<uint8_t> write_wav(int rate, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> o;
    uint32_t data = uint32_t(samples.size() * 2);
    o.insert(o.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 3 samples make 6 data bytes, a size of 42
    // and a 50-byte file.
    put32(o, 36 + data);
    o.insert(o.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(o, 16);
    put16(o, 1);  // PCM
    put16(o, 1);  // mono
    put32(o, uint32_t(rate));
    put32(o, uint32_t(rate) * 2);
    put16(o, 2);
    put16(o, 16);
    o.insert(o.end(), {'d', 'a', 't', 'a'});
    put32(o, data);
    for (int16_t s : samples) put16(o, uint16_t(s));
    return o;
}

bool read_wav(const std::vector<uint8_t>& b, WavInfo& info, std::string& error) {
    info = WavInfo();
    if (b.size() < 12 || memcmp(&b[0], "RIFF", 4) || memcmp(&b[8], "WAVE", 4)) {
        error = "not a RIFF WAVE file";
        return false;
    }
    if (get32(&b[4]) + 8 != b.size()) {
        error = "RIFF size does not match the file";
        return false;
    }
    size_t at = 12;
    bool have_fmt = false;
    while (at + 8 <= b.size()) {
        uint32_t size = get32(&b[at + 4]);
        if (at + 8 + size > b.size()) {
            error = "chunk runs past the end";
            return false;
        }
        const uint8_t* c = &b[at + 8];
        if (!memcmp(&b[at], "fmt ", 4) && size >= 16) {
            if (get16(c) != 1) {
                error = "not PCM";
                return false;
            }
            info.channels = int(get16(c + 2));
            info.rate = int(get32(c + 4));
            info.bits = int(get16(c + 14));
            have_fmt = true;
        } else if (!memcmp(&b[at], "data", 4)) {
            if (!have_fmt || info.bits != 16 || info.channels < 1) {
                error = "data before a 16-bit fmt chunk";
                return false;
            }
            // Only whole frames count: 10 bytes of stereo give 2 frames, and the first channel of
            // each is kept.
            size_t frames = size / (2 * size_t(info.channels));
            for (size_t i = 0; i < frames; ++i)
                info.samples.push_back(int16_t(get16(c + i * 2 * size_t(info.channels))));
            return true;
        }
        // Chunks start on even offsets, so a 5-byte one moves at by 14, pad byte included.
        at += 8 + size + (size & 1);
    }
    error = "no data chunk";
    return false;
}

}  // namespace qaudio
