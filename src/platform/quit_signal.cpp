/*
 * Turns signals that ask the program to end into one stored number: the handler just writes it,
 * and ordinary code later takes and clears it outside signal context. A signal that arrives before
 * the previous one is taken replaces it.
 */
#include "quit_signal.h"

#include <csignal>
#include <cstdio>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t pending = 0;

extern "C" void note_signal(int sig) { pending = sig; }

}  // namespace

void install_quit_signals() {
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    // A sleep or a read the signal cuts short goes on by itself.
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

int take_quit_signal() {
    int sig = pending;
    if (sig) pending = 0;
    return sig;
}

const char* quit_signal_name(int sig) {
    switch (sig) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default: {
            // Static, so the returned pointer outlives the call; the next unknown number
            // overwrites the text.
            static char text[32];
            std::snprintf(text, sizeof text, "signal %d", sig);
            return text;
        }
    }
}
