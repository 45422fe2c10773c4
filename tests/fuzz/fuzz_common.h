// Shared by the libFuzzer targets and by their corpus replay (tests/test_corpus.cpp).
//
// Each target file defines, in namespace fuzz, `<name>_setup()` (run once, in a
// working directory of the harness's own, where it writes the small fixtures
// it needs) and `<name>_one(data, size)` (one input; returns the outcome).
// Built as a fuzz target (QUENDRIK_FUZZ_MAIN), QUENDRIK_FUZZ_TARGET(name) adds
// the libFuzzer entry points; the corpus replay compiles the same files
// without it and calls the two functions itself.
#ifndef QUENDRIK_FUZZ_COMMON_H
#define QUENDRIK_FUZZ_COMMON_H

#include <SDL.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fatal.h"

namespace fuzz {

// What one input came to: the status and the line of the failure it ends
// the game with, or -1 when the reader took the input and the game goes on.
struct Outcome {
    int fatal_status = -1;
    std::string fatal_message;
};

// Writes bytes to a file in the working directory (folders must exist).
inline void put_bytes(const char* name, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

inline void make_dirs(const char* path) {
    std::string cmd = std::string("mkdir -p '") + path + "'";
    if (std::system(cmd.c_str()) != 0) std::abort();
}

// A small image (4 by 4 unless said) in the BMP format under `name` (the
// image loader knows a file by its content, so "data/TEMP.gif" may hold a BMP).
inline void put_small_image(const char* name, int size = 4) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, size, size, 16, 0xF800, 0x07E0, 0x001F, 0);
    if (!s || SDL_SaveBMP(s, name) != 0) std::abort();
    SDL_FreeSurface(s);
}

// The fuzz process works in a fresh temporary folder.
inline void enter_scratch_dir() {
    char tmpl[] = "/tmp/quendrik-fuzz-XXXXXX";
    if (!mkdtemp(tmpl) || chdir(tmpl) != 0) std::abort();
}

inline void headless_sdl() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

}  // namespace fuzz

#ifdef QUENDRIK_FUZZ_MAIN
#define QUENDRIK_FUZZ_TARGET(name)                                            \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                      \
        fuzz::headless_sdl();                                                 \
        fuzz::enter_scratch_dir();                                            \
        fuzz::name##_setup();                                                 \
        return 0;                                                             \
    }                                                                         \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        fuzz::name##_one(data, size);                                         \
        return 0;                                                             \
    }
#else
#define QUENDRIK_FUZZ_TARGET(name)
#endif

#endif
