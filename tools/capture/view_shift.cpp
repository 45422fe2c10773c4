// quendrik_view_shift SECONDS [PER_SECOND]: captures the whole screen of the X
// display in $DISPLAY PER_SECOND times a second (default 60) for SECONDS, as
// a screen recorder would, and prints one line for each two pictures in a
// row: "dx dy match still", the shift in screen pixels that best lays the
// first picture on the second (searched up to 32 pixels along the eight
// directions the view goes, found by sampling a grid of points below the
// status line), the share of sampled
// points that agree at that shift, and the share that agree unmoved. A pair
// whose best match is low is a cut (another page), not a move.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }
};

bool grab(Display* d, Window root, int w, int h, Picture* p) {
    XImage* img = XGetImage(d, root, 0, 0, w, h, AllPlanes, ZPixmap);
    if (!img) return false;
    p->w = w;
    p->h = h;
    p->pixels.resize(static_cast<std::size_t>(w) * h);
    const bool direct = img->bits_per_pixel == 32;
    for (int y = 0; y < h; ++y) {
        if (direct) {
            std::memcpy(&p->pixels[static_cast<std::size_t>(y) * w],
                        img->data + static_cast<std::ptrdiff_t>(y) * img->bytes_per_line,
                        static_cast<std::size_t>(w) * 4);
        } else {
            for (int x = 0; x < w; ++x)
                p->pixels[static_cast<std::size_t>(y) * w + x] =
                    static_cast<std::uint32_t>(XGetPixel(img, x, y));
        }
    }
    XDestroyImage(img);
    return true;
}

// The share of grid points of a whose pixel is found in b moved by (dx, dy).
double agreement(const Picture& a, const Picture& b, int dx, int dy, int margin, int top) {
    int same = 0, all = 0;
    for (int y = top; y < a.h - margin; y += 12)
        for (int x = margin; x < a.w - margin; x += 12) {
            ++all;
            same += a.at(x, y) == b.at(x + dx, y + dy);
        }
    return all ? static_cast<double>(same) / all : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: quendrik_view_shift SECONDS [PER_SECOND]\n");
        return 64;
    }
    const double seconds = std::atof(argv[1]);
    const int rate = argc > 2 ? std::atoi(argv[2]) : 60;
    if (seconds <= 0 || rate <= 0) {
        std::fprintf(stderr, "quendrik_view_shift: bad seconds or rate\n");
        return 64;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "quendrik_view_shift: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(d);
    XWindowAttributes attr;
    XGetWindowAttributes(d, root, &attr);
    const int w = attr.width, h = attr.height;
    const int reach = 32;
    // The status line and the screen's edge are left out of the samples.
    const int margin = reach + 8, top = h / 8 + reach;

    Picture before, now;
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    const auto period = std::chrono::duration<double>(1.0 / rate);
    const int pictures = static_cast<int>(seconds * rate);
    int late = 0;
    for (int k = 0; k < pictures; ++k) {
        const auto due = start + std::chrono::duration_cast<clock::duration>(period * k);
        if (clock::now() > due + period) ++late;
        std::this_thread::sleep_until(due);
        if (!grab(d, root, w, h, &now)) return 1;
        if (k > 0) {
            int best_dx = 0, best_dy = 0;
            const double still = agreement(before, now, 0, 0, margin, top);
            double best = still;
            // The view goes along one of the eight directions, in whole game
            // pixels (two screen pixels at scale 2).
            for (int r = 2; r <= reach; r += 2)
                for (int ux = -1; ux <= 1; ++ux)
                    for (int uy = -1; uy <= 1; ++uy) {
                        if (ux == 0 && uy == 0) continue;
                        const double m = agreement(before, now, ux * r, uy * r, margin, top);
                        if (m > best + 0.02) {
                            best = m;
                            best_dx = ux * r;
                            best_dy = uy * r;
                        }
                    }
            std::printf("%d %d %.3f %.3f\n", best_dx, best_dy, best, still);
        }
        std::swap(before, now);
    }
    std::fprintf(stderr, "quendrik_view_shift: %d pictures, %d of them late\n", pictures, late);
    XCloseDisplay(d);
    return 0;
}
