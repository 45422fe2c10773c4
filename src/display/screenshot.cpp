/*
 * Turns the game's 16-bit picture into a PNG held in memory and saves it under a name made from
 * the local time. watch() drives it: a screenshot key press calls take(), which encodes the
 * picture, makes the folder, looks for a free name and writes the bytes. A saved shot then puts a
 * note on the screen, and later calls of watch() clear it, so watch() has to be called between key
 * presses too. Failures come back as text in a string and are printed by take().
 */
#include "screenshot.h"

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "screen.h"
#include "xdg.h"

namespace {

// libpng's errors come back here and leave through the longjmp it sets up.
void png_error_to_text(png_structp png, png_const_charp message) {
    // The error pointer is the string encode_png() gave when it created the writer, so the message
    // outlasts the jump.
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message;
    // libpng requires its error handler not to return; this lands in the setjmp of write_rows().
    png_longjmp(png, 1);
}

void png_warning_ignored(png_structp, png_const_charp) {}

void png_append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// There is nothing to flush for a string, but a null in its place would make libpng fall back on
// its own flush, which takes the io pointer for a FILE.
void png_no_flush(png_structp) {}

// The PNG writer and its info, freed together.
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// Writes rows (already in RGB) as a PNG into *out; in its own function, so
// that no object with a destructor lives across the longjmp.
bool write_rows(PngWriter& w, std::string* out, int width, int height,
                std::vector<png_bytep>& rows) {
    // Zero on the first pass; nonzero when an error jumps back here, and *out may then hold the
    // start of a PNG.
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_set_write_fn(w.png, out, png_append, png_no_flush);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(w.png, 6);
    png_write_info(w.png, w.info);
    png_write_image(w.png, rows.data());
    png_write_end(w.png, w.info);
    return true;
}

// lstat does not follow links, so a dangling link also counts as a taken name.
bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool encode_png(const SDL_Surface* picture, int scale, std::string* png, std::string* error) {
    if (!picture || picture->format->BytesPerPixel != 2 || scale < 1) {
        *error = "no picture to save";
        return false;
    }
    // A 640 by 480 picture at scale 2 gives 1280 by 960, or 3,686,400 bytes of RGB.
    const int w = picture->w * scale, h = picture->h * scale;
    // Each picture row once, in RGB at the scale, then repeated scale times.
    std::vector<png_byte> pixels(static_cast<std::size_t>(w) * h * 3);
    SDL_PixelFormat* f = picture->format;
    for (int y = 0; y < picture->h; ++y) {
        const Uint16* in = reinterpret_cast<const Uint16*>(
            static_cast<const Uint8*>(picture->pixels) + y * picture->pitch);
        png_byte* first = &pixels[static_cast<std::size_t>(y) * scale * w * 3];
        png_byte* out = first;
        for (int x = 0; x < picture->w; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(in[x], f, &r, &g, &b);
            for (int k = 0; k < scale; ++k) {
                *out++ = r;
                *out++ = g;
                *out++ = b;
            }
        }
        for (int k = 1; k < scale; ++k)
            std::copy(first, first + w * 3, first + static_cast<std::size_t>(k) * w * 3);
    }
    // These point into pixels, which must keep its size and place until write_rows() returns.
    std::vector<png_bytep> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        rows[static_cast<std::size_t>(y)] = &pixels[static_cast<std::size_t>(y) * w * 3];

    PngWriter writer;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, png_error_to_text,
                                         png_warning_ignored);
    if (writer.png) writer.info = png_create_info_struct(writer.png);
    if (!writer.png || !writer.info) {
        *error = "out of memory for the PNG writer";
        return false;
    }
    // png_append() only adds to the string, so old contents would end up before the PNG.
    png->clear();
    return write_rows(writer, png, w, h, rows);
}

std::string screenshot_name(std::time_t t, int n) {
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    std::string name = std::string("quendrik-") + stamp;
    // The first name has no number; n = 2 ends in "-2.png".
    if (n > 1) name += "-" + std::to_string(n);
    return name + ".png";
}

bool is_screenshot_key(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN &&
           (event.key.keysym.sym == SDLK_F12 || event.key.keysym.sym == SDLK_PRINT);
}

Screenshots::Screenshots(Screen& screen_, std::string folder_)
    : screen(screen_), folder(std::move(folder_)) {}

// True means the key was a screenshot key, even when saving failed. A null event only lets an
// expired note go.
bool Screenshots::watch(const SDL_Event* event) {
    if (screen.has_note() && std::chrono::steady_clock::now() >= note_until) screen.clear_note();
    if (!event || !is_screenshot_key(*event)) return false;
    const std::string path = take();
    if (!path.empty()) {
        std::printf("Screenshot saved: %s\n", path.c_str());
        std::fflush(stdout);
        const std::string::size_type slash = path.rfind('/');
        screen.set_note("Screenshot saved: " + path.substr(slash + 1));
        note_until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    }
    return true;
}

std::string Screenshots::take() {
    std::string png, error;
    // get_screen() is the picture without the note, so an earlier shot's note is not saved with
    // it.
    if (!encode_png(screen.get_screen(), screen.get_scale(), &png, &error)) {
        std::fprintf(stderr, "quendrik: cannot take a screenshot: %s\n", error.c_str());
        return "";
    }
    if (!make_dirs(folder, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return "";
    }
    // Named by the time; a name already taken (a second shot in the same
    // second, or anything else of that name) is never written over.
    const std::time_t now = std::time(nullptr);
    std::string path;
    // The time stays fixed while n counts up: with two names taken, the third shot gets "-3".
    for (int n = 1;; ++n) {
        path = folder + "/" + screenshot_name(now, n);
        if (!exists(path)) break;
    }
    if (!atomic_write(path, png, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return "";
    }
    return path;
}
