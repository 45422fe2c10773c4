// quendrik_key_latency TRIALS [X Y W H]: the time from a key press to the first
// picture on the screen that shows it. The game plays a level in which
// nothing moves but the hero (bench/smooth_motion.sh makes one); each trial
// waits a moment (a different phase of the 50 ms turn each time), keeps the
// screen, presses Right or Left through the XTest extension, as a keyboard
// would, and looks at the screen every millisecond until it differs; then
// releases the key and lets the picture settle. Prints one latency in
// milliseconds a line. X Y W H: the part of the screen to look at (around
// the hero: a smaller part is read faster), by default all of it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

std::vector<char> grab(Display* d, Window root, int x, int y, int w, int h) {
    XImage* img = XGetImage(d, root, x, y, w, h, AllPlanes, ZPixmap);
    std::vector<char> out;
    if (!img) return out;
    out.assign(img->data, img->data + static_cast<std::ptrdiff_t>(img->bytes_per_line) * h);
    XDestroyImage(img);
    return out;
}

void rest(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

int main(int argc, char** argv) {
    const int trials = argc > 1 ? std::atoi(argv[1]) : 0;
    if (trials <= 0) {
        std::fprintf(stderr, "usage: quendrik_key_latency TRIALS\n");
        return 64;
    }
    Display* d = XOpenDisplay(nullptr);
    int ev, er, major, minor;
    if (!d || !XTestQueryExtension(d, &ev, &er, &major, &minor)) {
        std::fprintf(stderr, "quendrik_key_latency: no display with the XTest extension\n");
        return 1;
    }
    const Window root = DefaultRootWindow(d);
    XWindowAttributes attr;
    XGetWindowAttributes(d, root, &attr);
    int x = 0, y = 0, w = attr.width, h = attr.height;
    if (argc > 5) {
        x = std::atoi(argv[2]);
        y = std::atoi(argv[3]);
        w = std::atoi(argv[4]);
        h = std::atoi(argv[5]);
    }
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > attr.width || y + h > attr.height) {
        std::fprintf(stderr, "quendrik_key_latency: the part is not on the screen\n");
        return 64;
    }
    const KeyCode keys[2] = {XKeysymToKeycode(d, XK_Right), XKeysymToKeycode(d, XK_Left)};
    for (int t = 0; t < trials; ++t) {
        rest(7 * (t % 7) + 1);  // another phase of the turn each time
        const std::vector<char> before = grab(d, root, x, y, w, h);
        const KeyCode key = keys[t % 2];
        XTestFakeKeyEvent(d, key, True, 0);
        XFlush(d);
        const auto pressed = clock_type::now();
        double ms = -1;
        while (clock_type::now() - pressed < std::chrono::milliseconds(500)) {
            if (grab(d, root, x, y, w, h) != before) {
                ms = std::chrono::duration<double, std::milli>(clock_type::now() - pressed).count();
                break;
            }
            rest(1);
        }
        // Two steps, then released: the hero goes back and forth.
        rest(60);
        XTestFakeKeyEvent(d, key, False, 0);
        XFlush(d);
        rest(250);
        std::printf("%.1f\n", ms);
    }
    XCloseDisplay(d);
    return 0;
}
