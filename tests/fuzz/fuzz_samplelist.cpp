// The sample list "data/sounds/samples/samplelist": arbitrary bytes read as
// the game does at start-up: the lines are counted, a bank of that many slots
// opens the (dummy) audio device, and every listed sample is loaded in order
// and played by name.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "sound.h"

namespace fuzz {

namespace {

// A valid WAV file: 8 sample frames of 16-bit mono silence at 22050 Hz.
void put_small_wav(const char* name) {
    const uint32_t frames = 8, rate = 22050, bytes = frames * 2;
    std::vector<uint8_t> w;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        w.push_back(static_cast<uint8_t>(v));
        w.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
    tag("RIFF");
    u32(36 + bytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(bytes);
    w.resize(w.size() + bytes, 0);
    put_bytes(name, w.data(), w.size());
}

}  // namespace

void samplelist_setup() {
    // The device stays open for the run: the bank's own open and close then
    // only count up and down, and each input takes microseconds, not a
    // device start.
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024) == -1) std::abort();
    make_dirs("data/sounds/samples");
    for (const char* n : {"chop.wav", "splat.wav", "a", "b c.wav"})
        put_small_wav((std::string(SAMPLE_DIR) + n).c_str());
}

Outcome samplelist_one(const uint8_t* data, size_t size) {
    put_bytes(SAMPLELIST_FILE, data, size);
    Outcome out;
    const std::vector<std::string> names = read_samplelist();
    // A name that climbs out of the sample folder could reach a device file
    // that never ends; the harness stays inside its own folder.
    for (const std::string& n : names)
        if (n.find("..") != std::string::npos) return out;
    try {
        Sound bank(static_cast<int>(names.size()));
        for (const std::string& n : names) bank.load_sfx(n);
        for (const std::string& n : names) bank.play_sample_name(n);
        bank.stop_all();
    } catch (const FatalExit& e) {
        out.fatal_status = e.status;
        out.fatal_message = e.message;
    }
    return out;
}

}  // namespace fuzz

QUENDRIK_FUZZ_TARGET(samplelist)
