#include "lost_display.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace {

lost_display_hook hook = nullptr;
std::string last_line;

// Xlib calls this when the connection fails; returning would let Xlib call
// exit(), whose handlers shut SDL down on the dead connection and hang.
int on_io_error(Display*) {
    display_lost(DisplayLoss::connection,
                 "quendrik: the display connection was lost; the game ends");
}

// A request error that SDL did not catch for itself. Xlib's own handler
// prints several lines and calls exit() from inside Xlib.
int on_request_error(Display* display, XErrorEvent* error) {
    char text[96] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    char message[200];
    std::snprintf(message, sizeof message,
                  "quendrik: the display refused a request on the game's window (%s, request "
                  "%d): the window is gone; the game ends",
                  text, static_cast<int>(error->request_code));
    display_lost(DisplayLoss::window, message);
}

}  // namespace

const char* display_loss_word(DisplayLoss what) {
    return what == DisplayLoss::window ? "window-lost" : "display-lost";
}

void set_lost_display_hook(lost_display_hook h) { hook = h; }

void set_lost_display_last_line(const std::string& line) { last_line = line; }

void watch_display_connection() {
    XSetIOErrorHandler(on_io_error);
    XSetErrorHandler(on_request_error);
}

void display_lost(DisplayLoss what, const char* message) {
    static volatile std::sig_atomic_t entered = 0;
    if (!entered) {
        entered = 1;
        if (hook) hook(what);
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", message);
        if (!last_line.empty()) std::fprintf(stderr, "%s\n", last_line.c_str());
        std::fflush(stderr);
    }
    // No exit handlers, no SDL_Quit, no waiting on the audio thread.
    _exit(lost_display_status);
}
