/*
 * Checks a palette picture in full before touching the disk, then replaces the target file and
 * feeds giflib in the order the format needs: screen descriptor with the colour table, optional
 * transparency block, image descriptor, pixel rows. Once the encoder is open, ok carries the first
 * failure forward, so the remaining write steps are skipped while the close still runs.
 */
#include "gif_writer.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace qw {

namespace {

bool fail(std::string* error, const std::string& msg) {
    if (error) *error = msg;
    return false;
}

struct ColorMapDeleter {
    void operator()(ColorMapObject* m) const { GifFreeMapObject(m); }
};

}  // namespace

bool write_gif(const std::string& path, const IndexedImage& img, std::string* error) {
    if (img.width <= 0 || img.height <= 0 || img.width > 65535 || img.height > 65535)
        return fail(error, path + ": bad picture size");
    if (img.palette.empty() || img.palette.size() > 256)
        return fail(error, path + ": palette must hold 1 to 256 colours");
    // The casts matter: 65535 * 65535 does not fit a 32-bit int.
    if (img.pixels.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height))
        return fail(error, path + ": pixel count does not match the size");
    if (img.transparent >= static_cast<int>(img.palette.size()))
        return fail(error, path + ": transparent index outside the palette");
    for (std::uint8_t p : img.pixels)
        if (p >= img.palette.size()) return fail(error, path + ": pixel outside the palette");

    // GIF colour tables hold a power of two entries; pad with black.
    int bits = 1;
    while ((1 << bits) < static_cast<int>(img.palette.size())) ++bits;
    // giflib accepts only power-of-two sizes. Five colours give bits = 3 and 8 entries; a single
    // colour still gets 2, because bits starts at 1.
    std::unique_ptr<ColorMapObject, ColorMapDeleter> map(GifMakeMapObject(1 << bits, nullptr));
    if (!map) return fail(error, path + ": out of memory");
    for (int i = 0; i < (1 << bits); ++i) {
        GifColorType c{0, 0, 0};
        if (i < static_cast<int>(img.palette.size()))
            c = GifColorType{img.palette[i].r, img.palette[i].g, img.palette[i].b};
        map->Colors[i] = c;
    }

    // Made afresh here with the mode the umask gives (0644 under 022):
    // giflib's own EGifOpenFileName makes every picture 0600, and a file that
    // is only truncated keeps the mode it had.
    unlink(path.c_str());
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return fail(error, path + ": cannot write: " + std::strerror(errno));
    int err = 0;
    GifFileType* gif = EGifOpenFileHandle(fd, &err);  // closes fd with the file
    if (!gif) {
        close(fd);
        return fail(error, path + ": cannot write: " + GifErrorString(err));
    }
    // Has to come before the screen descriptor, since that call writes the signature holding the
    // version.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, img.width, img.height, bits, 0, map.get()) == GIF_OK;
    // A graphics control block applies to the image that follows it, so it is written before the
    // image descriptor. With transparent at -1 it is left out.
    if (ok && img.transparent >= 0) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 0;
        gcb.TransparentColor = img.transparent;
        GifByteType ext[4];
        size_t len = EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext) == GIF_OK;
    }
    // The null map means the image has no colour table of its own and uses the global one.
    if (ok) ok = EGifPutImageDesc(gif, 0, 0, img.width, img.height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(img.width);
    for (int y = 0; ok && y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x)
            row[x] = img.pixels[static_cast<size_t>(y) * img.width + x];
        ok = EGifPutLine(gif, row.data(), img.width) == GIF_OK;
    }
    // The code is read before the close, which frees gif. An error from the close itself is
    // reported only if no earlier step failed.
    int werr = ok ? 0 : gif->Error;
    int cerr = 0;
    if (EGifCloseFile(gif, &cerr) != GIF_OK && ok) {
        ok = false;
        werr = cerr;
    }
    if (!ok) return fail(error, path + ": cannot write: " + GifErrorString(werr));
    return true;
}

}  // namespace qw
