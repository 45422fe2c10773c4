/*
 * Keeps the process alive when a pipe it writes to is closed, and reports failing standard output
 * once.
 */
#include "standard_output.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

void ignore_broken_pipes() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

bool flush_standard_output() {
    static bool said = false;
    // Cleared so that an older error is not named; if the stream's error flag was set earlier and
    // this flush succeeds, errno stays 0 and EPIPE is named.
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    if (!said) {
        said = true;
        std::fprintf(stderr, "quendrik: standard output: cannot write: %s\n",
                     std::strerror(errno ? errno : EPIPE));
        std::fflush(stderr);
    }
    return false;
}
