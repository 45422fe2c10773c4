/*
 * Validates a packed RGB or RGBA picture, then has libpng write it through a stdio stream. Errors
 * inside libpng come back by a long jump to the setjmp point, while stream errors are checked
 * separately once the encoder is gone.
 */
#include "png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace qw {

namespace {

bool fail(std::string* error, const std::string& msg) {
    if (error) *error = msg;
    return false;
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

bool write_png(const std::string& path, const RgbImage& img, std::string* error) {
    if (img.width <= 0 || img.height <= 0) return fail(error, path + ": bad picture size");
    if (img.channels != 3 && img.channels != 4)
        return fail(error, path + ": a picture has 3 or 4 channels");
    // Bytes per row, without padding: 10 pixels of 4 channels give 40, so row 2 starts at byte 80.
    const size_t stride = static_cast<size_t>(img.width) * img.channels;
    if (img.data.size() != stride * static_cast<size_t>(img.height))
        return fail(error, path + ": sample count does not match the size");

    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return fail(error, path + ": cannot open for writing");

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return fail(error, path + ": out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return fail(error, path + ": out of memory");
    }
    // Pointers into img.data, so no samples are copied. Built before setjmp, so that a jump back
    // does not skip the vector's construction or destructor.
    std::vector<png_bytep> rows(img.height);
    for (int y = 0; y < img.height; ++y)
        rows[y] = const_cast<png_bytep>(img.data.data() + stride * static_cast<size_t>(y));

    // Zero on the first pass; a libpng error in the calls below returns here with a nonzero value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return fail(error, path + ": cannot write");
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, img.width, img.height, 8,
                 img.channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file.get()) != 0 || std::ferror(file.get()))
        return fail(error, path + ": cannot write");
    // Released so that the deleter does not close the stream a second time; closing by hand lets
    // the result of fclose be checked.
    FILE* f = file.release();
    if (std::fclose(f) != 0) return fail(error, path + ": cannot write");
    return true;
}

}  // namespace qw
