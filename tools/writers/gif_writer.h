// Writes palette images as GIF files (through giflib).
#ifndef QUENDRIK_GIF_WRITER_H
#define QUENDRIK_GIF_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

namespace qw {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

inline bool operator==(const Rgb& a, const Rgb& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}
inline bool operator!=(const Rgb& a, const Rgb& b) { return !(a == b); }

// A picture of palette indices, row by row from the top-left corner.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> palette;          // 1 to 256 colours
    std::vector<std::uint8_t> pixels;  // width * height indices into palette
    int transparent = -1;              // palette index shown as transparent, or -1
};

// Writes img to path as a GIF89a file (one frame, no animation). The output
// depends only on img, so the same picture always gives the same bytes.
// Returns false and fills error (when given) if the picture is malformed or
// the file cannot be written.
bool write_gif(const std::string& path, const IndexedImage& img, std::string* error = nullptr);

}  // namespace qw

#endif
