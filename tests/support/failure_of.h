// What a failure the game cannot go on after ends it with, caught where the
// launcher would catch it: the line and the status.
#ifndef QUENDRIK_FAILURE_OF_H
#define QUENDRIK_FAILURE_OF_H

#include <regex.h>

#include <cstdlib>
#include <string>

#include "fatal.h"

// The failure `run` ends the game with; status -1 and no line when it ends
// none.
template <class Run>
FatalExit failure_of(Run&& run) {
    try {
        run();
    } catch (const FatalExit& e) {
        return e;
    }
    return FatalExit{"", -1};
}

// Whether `text` is the whole of `pattern`, an extended regular expression
// (a message with a library's own words in it). POSIX's matcher: std::regex
// trips GCC 12's uninitialised-use warning in sanitizer builds.
inline bool whole_match(const std::string& text, const std::string& pattern) {
    regex_t re;
    if (regcomp(&re, ("^(" + pattern + ")$").c_str(), REG_EXTENDED | REG_NOSUB) != 0) return false;
    const bool whole = regexec(&re, text.c_str(), 0, nullptr, 0) == 0;
    regfree(&re);
    return whole;
}

// Whether a failure's line is the whole of `pattern`.
inline bool line_is(const FatalExit& f, const std::string& pattern) {
    return whole_match(f.message, pattern);
}

// Ends a death test's child as the launcher ends the game on a failure of
// `run`: its line on standard error, its status; status 0 when none came.
template <class Run>
[[noreturn]] void end_as_the_game(Run&& run) {
    const FatalExit f = failure_of(run);
    std::exit(f.status < 0 ? 0 : report_fatal(f));
}

#endif
