// Writes 8-bit RGB or RGBA pictures as PNG files (through libpng).
#ifndef QUENDRIK_PNG_WRITER_H
#define QUENDRIK_PNG_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

namespace qw {

// A picture of packed 8-bit samples, row by row from the top-left corner:
// channels is 3 (red, green, blue) or 4 (red, green, blue, alpha).
struct RgbImage {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<std::uint8_t> data;  // width * height * channels bytes
};

// Writes img to path as a PNG file without time stamps or text chunks, so the
// same picture always gives the same bytes. Returns false and fills error
// (when given) if the picture is malformed or the file cannot be written.
bool write_png(const std::string& path, const RgbImage& img, std::string* error = nullptr);

}  // namespace qw

#endif
