/*
 * Hashes pictures and appends one numbered line per presented picture to a text file. The open
 * file and the frame counter sit in one static object, which record_frame_digests resets and
 * note_presented_picture advances; while no file is open, presenting costs only a check.
 */
#include "frame_digest.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct DigestFile {
    std::unique_ptr<std::FILE, CloseFile> file;
    unsigned long frames = 0;
};

DigestFile& digests() {
    static DigestFile d;
    return d;
}

// FNV-1a over 64-bit words, then over the bytes left at the end of a row.
constexpr std::uint64_t fnv_offset = 1469598103934665603ull;
constexpr std::uint64_t fnv_prime = 1099511628211ull;

}  // namespace

// A picture without pixels or format gives the bare starting value, not an error. Rows are stepped
// by pitch but hashed only to row_bytes: 3 pixels of 4 bytes make 12 bytes, one 8-byte word and
// then 4 single bytes.
std::uint64_t picture_digest(const SDL_Surface* picture) {
    std::uint64_t h = fnv_offset;
    if (!picture || !picture->pixels || !picture->format) return h;
    const int row_bytes = picture->w * picture->format->BytesPerPixel;
    const Uint8* base = static_cast<const Uint8*>(picture->pixels);
    for (int y = 0; y < picture->h; ++y) {
        const Uint8* row = base + y * picture->pitch;
        int x = 0;
        for (; x + 8 <= row_bytes; x += 8) {
            std::uint64_t word;
            // memcpy because a row need not be aligned for a 64-bit read.
            std::memcpy(&word, row + x, sizeof word);
            h = (h ^ word) * fnv_prime;
        }
        for (; x < row_bytes; ++x) h = (h ^ row[x]) * fnv_prime;
    }
    return h;
}

bool record_frame_digests(const std::string& path, std::string* error) {
    DigestFile& d = digests();
    // The old recording is closed and its count dropped first, so a failed open leaves recording
    // off.
    d.file.reset();
    d.frames = 0;
    if (path.empty()) return true;
    d.file.reset(std::fopen(path.c_str(), "w"));
    if (!d.file) {
        *error = "cannot write the frame digests to " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fputs("quendrik-frame-digests 1\n", d.file.get());
    return true;
}

void note_presented_picture(const SDL_Surface* picture) {
    DigestFile& d = digests();
    if (!d.file) return;
    std::fprintf(d.file.get(), "%lu %016llx\n", d.frames++,
                 static_cast<unsigned long long>(picture_digest(picture)));
    // Kept whole even when the game ends through a fatal exit.
    std::fflush(d.file.get());
}
