#include "playback.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fatal.h"
#include "file_read.h"
#include "quit_signal.h"
#include "recorder.h"

namespace {

using Words = std::vector<std::string>;

// One whole decimal number in [lo, hi]; false for anything else.
bool parse_number(const std::string& word, long long lo, long long hi, long long* out) {
    if (word.empty()) return false;
    std::size_t i = word[0] == '-' ? 1 : 0;
    if (i == word.size()) return false;
    for (std::size_t j = i; j < word.size(); ++j)
        if (word[j] < '0' || word[j] > '9') return false;
    if (word.size() - i > 18) return false;
    long long v = std::strtoll(word.c_str(), nullptr, 10);
    if (v < lo || v > hi) return false;
    *out = v;
    return true;
}

// The words of a line, split at blanks (spaces, tabs and the like).
Words split(const std::string& text) {
    Words words;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
    };
    while (i < n) {
        while (i < n && blank(text[i])) ++i;
        std::size_t start = i;
        while (i < n && !blank(text[i])) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// The events of an "event" line: the kind's word, the number of words of the
// whole line, and its reader; false from a reader when a value is out of
// range (the line is then "bad" with the reader's word for it).
struct EventKind {
    const char* word;
    std::size_t words;
    const char* bad;  // "bad focus event", ... ; null: the reader says it itself
    bool (*read)(const Words& w, SDL_Event* e);
};

bool read_quit(const Words&, SDL_Event* e) {
    e->type = SDL_QUIT;
    return true;
}

bool read_active(const Words& w, SDL_Event* e) {
    long long gain = 0, state = 0;
    if (!parse_number(w[2], 0, 1, &gain) || !parse_number(w[3], 0, 255, &state)) return false;
    e->type = SDL_ACTIVEEVENT;
    e->active.gain = static_cast<Uint8>(gain);
    e->active.state = static_cast<Uint8>(state);
    return true;
}

bool read_joyaxis(const Words& w, SDL_Event* e) {
    long long which = 0, value = 0;
    if (!parse_number(w[2], 0, 255, &which) || !parse_number(w[3], -32768, 32767, &value))
        return false;
    e->type = SDL_JOYAXISMOTION;
    e->jaxis.axis = static_cast<Uint8>(which);
    e->jaxis.value = static_cast<Sint16>(value);
    return true;
}

bool read_joyhat(const Words& w, SDL_Event* e) {
    long long which = 0, value = 0;
    if (!parse_number(w[2], 0, 255, &which) || !parse_number(w[3], 0, 15, &value)) return false;
    e->type = SDL_JOYHATMOTION;
    e->jhat.hat = static_cast<Uint8>(which);
    e->jhat.value = static_cast<Uint8>(value);
    return true;
}

bool read_joybutton(const Words& w, SDL_Event* e) {
    long long b = 0;
    if (!parse_number(w[2], 0, 255, &b)) return false;
    const bool down = w[1] == "joybuttondown";
    e->type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e->jbutton.button = static_cast<Uint8>(b);
    e->jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return true;
}

// A click, in the picture's pixels (pointer.h).
bool read_mousedown(const Words& w, SDL_Event* e) {
    long long b = 0, x = 0, y = 0;
    if (!parse_number(w[2], 0, 255, &b) || !parse_number(w[3], 0, 65535, &x) ||
        !parse_number(w[4], 0, 65535, &y))
        return false;
    e->type = SDL_MOUSEBUTTONDOWN;
    e->button.button = static_cast<Uint8>(b);
    e->button.state = SDL_PRESSED;
    e->button.x = static_cast<Uint16>(x);
    e->button.y = static_cast<Uint16>(y);
    return true;
}

bool read_other(const Words& w, SDL_Event* e) {
    long long t = 0;
    // The kinds with values of their own are never "other".
    if (!parse_number(w[2], 0, 255, &t) || t == SDL_KEYDOWN || t == SDL_KEYUP || t == SDL_QUIT ||
        t == SDL_JOYAXISMOTION || t == SDL_JOYHATMOTION || t == SDL_JOYBUTTONDOWN ||
        t == SDL_JOYBUTTONUP)
        return false;
    e->type = static_cast<Uint8>(t);
    return true;
}

bool read_key(const Words& w, SDL_Event* e) {
    long long sym = 0, mod = 0, uni = 0, scan = 0;
    if (!parse_number(w[2], 0, SDLK_LAST - 1, &sym) || !parse_number(w[3], 0, 65535, &mod) ||
        !parse_number(w[4], 0, 65535, &uni) || !parse_number(w[5], 0, 255, &scan))
        return false;
    const bool down = w[1] == "keydown";
    e->type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e->key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e->key.keysym.sym = static_cast<SDLKey>(sym);
    e->key.keysym.mod = static_cast<SDLMod>(mod);
    e->key.keysym.unicode = static_cast<Uint16>(uni);
    e->key.keysym.scancode = static_cast<Uint8>(scan);
    return true;
}

const EventKind event_kinds[] = {
    {"quit", 2, nullptr, read_quit},
    {"active", 4, "bad focus event", read_active},
    {"joyaxis", 4, "bad pad event", read_joyaxis},
    {"joyhat", 4, "bad pad event", read_joyhat},
    {"joybuttondown", 3, "bad pad event", read_joybutton},
    {"joybuttonup", 3, "bad pad event", read_joybutton},
    {"mousedown", 5, "bad click", read_mousedown},
    {"other", 3, nullptr, read_other},
    {"keydown", 6, "bad key event", read_key},
    {"keyup", 6, "bad key event", read_key},
};

}  // namespace

// A session's lines, from a file (read in blocks, never held whole) or from
// text in memory, each at most as long as a session line may be.
class Playback::Lines {
  public:
    explicit Lines(int fd_) : fd(fd_) {}
    explicit Lines(std::string text_) : buffer(std::move(text_)), at_eof(true) {}
    ~Lines() {
        if (fd >= 0) close(fd);
    }
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;

    // The next line, without its line end and a carriage return before it.
    // False at the end of the file, or with *why set when the line is too
    // long or the file cannot be read.
    bool next(std::string* line, std::string* why) {
        const std::size_t limit = file_limit(FileKind::session);
        for (;;) {
            const std::size_t end = buffer.find('\n', pos);
            if (end != std::string::npos || at_eof) {
                if (end == std::string::npos && pos == buffer.size()) return false;
                const std::size_t stop = end == std::string::npos ? buffer.size() : end;
                if (stop - pos > limit) return too_long(why);
                line->assign(buffer, pos, stop - pos);
                pos = end == std::string::npos ? buffer.size() : end + 1;
                ++number;
                if (!line->empty() && line->back() == '\r') line->pop_back();
                return true;
            }
            if (buffer.size() - pos > limit) return too_long(why);
            if (!fill(why)) return false;
        }
    }

    // Back to the first line.
    bool rewind(std::string* why) {
        number = 0;
        if (fd < 0) {
            pos = 0;
            return true;
        }
        buffer.clear();
        pos = 0;
        at_eof = false;
        if (lseek(fd, 0, SEEK_SET) != 0) {
            *why = std::strerror(errno);
            return false;
        }
        return true;
    }

    int line_number() const { return number; }

  private:
    bool too_long(std::string* why) {
        ++number;
        *why = "a line longer than " + std::to_string(file_limit(FileKind::session)) + " bytes";
        return false;
    }

    bool fill(std::string* why) {
        buffer.erase(0, pos);
        pos = 0;
        char block[64 * 1024];
        for (;;) {
            ssize_t n = read(fd, block, sizeof block);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                *why = std::string("read error: ") + std::strerror(errno);
                return false;
            }
            if (n == 0) at_eof = true;
            buffer.append(block, static_cast<std::size_t>(n));
            return true;
        }
    }

    int fd = -1;
    std::string buffer;
    std::size_t pos = 0;
    bool at_eof = false;
    int number = 0;
};

// Each kind of line: its first word, the entry it makes, and its reader,
// which fills the entry from the line's words or says what is wrong.
struct Playback::LineKind {
    const char* word;
    Kind kind;
    bool (*read)(const Words& w, const std::string& text, bool has_pad, Entry* e, std::string* why);
};

namespace {

// "mod N", "ticks N", "delay N", "time N": one number in its range.
template <long long lo, long long hi>
bool read_one_number(const Words& w, long long* value, std::string* why) {
    if (w.size() != 2) {
        *why = "\"" + w[0] + "\" takes one number";
        return false;
    }
    if (!parse_number(w[1], lo, hi, value)) {
        *why = "bad number \"" + w[1] + "\" after \"" + w[0] + "\"";
        return false;
    }
    return true;
}

}  // namespace

const Playback::LineKind
    Playback::line_kinds
        [] =
            {
                {"pump", PUMP,
                 [](const Words& w, const std::string&, bool, Entry*, std::string* why) {
                     if (w.size() == 1) return true;
                     *why = "\"pump\" takes nothing";
                     return false;
                 }},
                {"keys", KEYS,
                 [](const Words& w, const std::string&, bool, Entry* e, std::string* why) {
                     for (std::size_t i = 1; i < w.size(); ++i) {
                         std::string key = w[i], val = "1";
                         const std::size_t eq = key.find('=');
                         if (eq != std::string::npos) {
                             val = key.substr(eq + 1);
                             key = key.substr(0, eq);
                         }
                         long long k = 0, v = 0;
                         if (!parse_number(key, 0, SDLK_LAST - 1, &k)) {
                             *why = "bad key \"" + w[i] + "\": a key is 0 to " +
                                    std::to_string(SDLK_LAST - 1);
                             return false;
                         }
                         if (!parse_number(val, 1, 255, &v)) {
                             *why = "bad key value \"" + w[i] + "\"";
                             return false;
                         }
                         e->keys.emplace_back(static_cast<int>(k), static_cast<Uint8>(v));
                     }
                     return true;
                 }},
                {"mod", MOD,
                 [](const Words& w, const std::string&, bool, Entry* e, std::string* why) {
                     return read_one_number<0, 65535>(w, &e->value, why);
                 }},
                {"ticks", TICKS,
                 [](const Words& w, const std::string&, bool, Entry* e, std::string* why) {
                     return read_one_number<0, 4294967295LL>(w, &e->value, why);
                 }},
                {"delay", DELAY,
                 [](const Words& w, const std::string&, bool, Entry* e, std::string* why) {
                     return read_one_number<0, 4294967295LL>(w, &e->value, why);
                 }},
                {"time", TIME,
                 [](const Words& w, const std::string&, bool, Entry* e, std::string* why) {
                     return read_one_number<-(1LL << 62), 1LL << 62>(w, &e->value, why);
                 }},
                {"pad", PAD,
                 [](const Words& w, const std::string& text, bool has_pad, Entry* e,
                    std::string* why) {
                     if (!has_pad) {
                         *why = "\"pad\" in a session of version 1 or 2, which has no pad";
                         return false;
                     }
                     if (w.size() == 2 && w[1] == "none") return true;
                     long long x = 0, y = 0, hat = 0, buttons = 0;
                     if (w.size() != 5 || !parse_number(w[1], -32768, 32767, &x) ||
                         !parse_number(w[2], -32768, 32767, &y) ||
                         !parse_number(w[3], 0, 15, &hat) ||
                         !parse_number(w[4], 0, 4294967295LL, &buttons)) {
                         *why = "bad pad sample: \"" + text +
                                "\" (\"pad none\" or \"pad X Y HAT BUTTONS\")";
                         return false;
                     }
                     e->pad.present = true;
                     e->pad.x = static_cast<int>(x);
                     e->pad.y = static_cast<int>(y);
                     e->pad.hat = static_cast<Uint8>(hat);
                     e->pad.buttons = static_cast<Uint32>(buttons);
                     return true;
                 }},
                {"padname", PADNAME,
                 [](const Words&, const std::string& text, bool, Entry* e, std::string*) {
                     // The rest of the line, blanks and all.
                     const std::size_t at = text.find("padname") + 7;
                     e->text = at < text.size() ? text.substr(at + 1) : "";
                     return true;
                 }},
                {"event", EVENT,
                 [](const Words& w, const std::string& text, bool, Entry* e, std::string* why) {
                     if (w.size() < 2) {
                         *why = "\"event\" needs a kind";
                         return false;
                     }
                     if (w[1] == "none" && w.size() == 2) return true;
                     for (const EventKind& k : event_kinds) {
                         if (w[1] != k.word || w.size() != k.words) continue;
                         e->has_event = true;
                         if (k.read(w, &e->event)) return true;
                         *why = k.bad ? std::string(k.bad) + ": \"" + text + "\""
                                      : "bad event type \"" + w[2] + "\"";
                         return false;
                     }
                     *why = "bad event: \"" + text + "\"";
                     return false;
                 }},
                {"end", END,
                 [](const Words& w, const std::string&, bool, Entry* e, std::string* why) {
                     if (w.size() == 2 && parse_number(w[1], 0, 255, &e->value)) return true;
                     *why = "\"end\" takes the exit status, 0 to 255";
                     return false;
                 }},
                {"cut", CUT,
                 [](const Words& w, const std::string&, bool, Entry* e, std::string* why) {
                     if (w.size() == 3 && (w[1] == "display-lost" || w[1] == "window-lost") &&
                         parse_number(w[2], 0, 255, &e->value)) {
                         e->cut_window = w[1] == "window-lost";
                         return true;
                     }
                     *why =
                         "\"cut\" takes the reason, display-lost or window-lost, and the exit "
                         "status, 0 to "
                         "255";
                     return false;
                 }},
};

Playback::Playback(Input& live_) : live(live_), key_state(SDLK_LAST, 0) {}

Playback::~Playback() = default;

bool Playback::load(const std::string& path, std::string* error) {
    file_name = path;
    std::string why;
    int fd = -1;
    if (open_regular_file(path, FileKind::session, &fd, &why) != FileRead::ok) {
        *error = path + ": cannot read the session: " + why;
        return false;
    }
    return begin(std::make_unique<Lines>(fd), error);
}

bool Playback::load_text(const std::string& text, const std::string& name, std::string* error) {
    file_name = name;
    return begin(std::make_unique<Lines>(text), error);
}

bool Playback::begin(std::unique_ptr<Lines> source, std::string* error) {
    lines = std::move(source);
    ahead = Entry();
    // The first pass checks every line and keeps none.
    if (!read_header(error)) return false;
    Entry e;
    do {
        if (!read_entry(&e, error)) return false;
    } while (e.kind != END && e.kind != CUT);
    end_status = static_cast<int>(e.value);
    std::string text, why;
    while (lines->next(&text, &why)) {
        const Words w = split(text);
        if (w.empty() || w[0][0] == '#') continue;
        *error = file_name + ":" + std::to_string(lines->line_number()) + ": \"" + w[0] +
                 "\" after the end line";
        return false;
    }
    if (!why.empty()) {
        *error = file_name + ":" + std::to_string(lines->line_number()) + ": " + why;
        return false;
    }
    // The second pass gives the game one entry at a time.
    if (!lines->rewind(&why)) {
        *error = file_name + ": cannot read the session again: " + why;
        return false;
    }
    return read_header(error) && read_entry(&ahead, error);
}

bool Playback::read_header(std::string* error) {
    session_pacing = FramePacing::classic;
    session_corner_assist = false;
    session_smooth_motion = false;
    focus_pause = true;
    session_bindings = Bindings::classic();
    session_continue = false;
    std::string text, why;
    auto fail = [&](const std::string& reason) {
        *error = file_name + ":" + std::to_string(lines->line_number()) + ": " + reason;
        return false;
    };
    if (!lines->next(&text, &why)) {
        if (!why.empty()) return fail(why);
        *error = file_name + ":1: empty file, not a Quendrik session";
        return false;
    }
    const Words head = split(text);
    if (head.size() != 2 || head[0] != session_magic)
        return fail("not a Quendrik session: the first line must be \"" +
                    std::string(session_magic) + " " + std::to_string(session_version) + "\"");
    long long v = 0;
    if (!parse_number(head[1], 0, 1000000, &v)) return fail("bad version \"" + head[1] + "\"");
    if (v < oldest_session_version || v > session_version)
        return fail("session version " + head[1] + ", this game plays versions " +
                    std::to_string(oldest_session_version) + " to " +
                    std::to_string(session_version));
    has_pad_lines = v >= 3;
    if (v < 2) return true;
    // A version 4 file names its bindings after the pacing and the settings.
    bool want_bindings = v >= 4;
    // A version 2 file names its rule next; the lines after it may name the
    // corner assist, smooth motion and the continue after a death.
    pushed_back.clear();
    for (int wanted = 0; wanted < 2;) {
        if (!lines->next(&text, &why)) {
            // At the end of the file: said by the reader of the entries.
            if (!why.empty()) return fail(why);
            return true;
        }
        const Words w = split(text);
        if (w.empty() || w[0][0] == '#') continue;
        if (wanted == 0) {
            if (w.size() != 2 || w[0] != "pacing" ||
                !parse_pacing_name(w[1].c_str(), &session_pacing))
                return fail(
                    "the second line must name the pacing: \"pacing even\" or \"pacing "
                    "classic\"");
            wanted = 1;
            continue;
        }
        if (want_bindings && w[0] == "bindings") {
            if (!parse_bindings_line(text.substr(text.find("bindings") + 8), &session_bindings,
                                     &why))
                return fail("bad bindings: " + why);
            want_bindings = false;
            continue;
        }
        // The settings a session names after its pacing.
        bool* named = w[0] == "corner_assist"          ? &session_corner_assist
                      : w[0] == "smooth_motion"        ? &session_smooth_motion
                      : w[0] == "continue_after_death" ? &session_continue
                      : w[0] == "pause_on_focus_loss"  ? &focus_pause
                                                       : nullptr;
        if (!named && want_bindings)
            return fail(
                "the line after the pacing and the settings it names must name the bindings: "
                "\"bindings north=up ...\"");
        if (!named) {
            // An entry: read again as the first one.
            pushed_back = text;
            pushed_line = lines->line_number();
            return true;
        }
        if (w.size() != 2 || (w[1] != "on" && w[1] != "off"))
            return fail("\"" + w[0] + "\" takes on or off");
        *named = w[1] == "on";
    }
    return true;
}

bool Playback::read_entry(Entry* e, std::string* error) {
    std::string text, why;
    int line_no = 0;
    for (;;) {
        if (!pushed_back.empty()) {
            text.swap(pushed_back);
            pushed_back.clear();
            line_no = pushed_line;
        } else if (lines->next(&text, &why)) {
            line_no = lines->line_number();
        } else {
            if (!why.empty()) {
                *error = file_name + ":" + std::to_string(lines->line_number()) + ": " + why;
                return false;
            }
            *error = file_name + ":" + std::to_string(lines->line_number() + 1) +
                     ": the session ends early: no end line (the recording was cut short)";
            return false;
        }
        const Words w = split(text);
        if (w.empty() || w[0][0] == '#') continue;
        *e = Entry();
        e->line = line_no;
        for (const LineKind& k : line_kinds) {
            if (w[0] != k.word) continue;
            e->kind = k.kind;
            if (k.read(w, text, has_pad_lines, e, &why)) return true;
            *error = file_name + ":" + std::to_string(line_no) + ": " + why;
            return false;
        }
        *error = file_name + ":" + std::to_string(line_no) + ": unknown entry \"" + w[0] + "\"";
        return false;
    }
}

std::string Playback::position() const { return file_name + ":" + std::to_string(ahead.line); }

const char* Playback::kind_name(Kind k) {
    for (const LineKind& l : line_kinds)
        if (l.kind == k) return l.word;
    return "?";
}

void Playback::set_watching(bool on) { watching = on; }

Playback::Entry& Playback::stop_watching(Kind k, const std::string& why) {
    if (!why.empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s; the watching stops\n", position().c_str(), why.c_str());
    }
    stopped = true;
    return filler_for(k);
}

// Once watching has stopped, the game is asked to end in order: a quit
// request at every other look at the events (a page takes one per pass, the
// frame loop drains them), nothing held, the clock running on.
Playback::Entry& Playback::filler_for(Kind k) {
    filler = Entry();
    filler.kind = k;
    if (k == EVENT) {
        quit_given = !quit_given;
        filler.has_event = quit_given;
        filler.event.type = SDL_QUIT;
    } else if (k == TICKS) {
        last_ticks += 50;
        filler.value = last_ticks;
    } else if (k == TIME) {
        filler.value = last_time;
    }
    return filler;
}

// The player's keys while watching: Space pauses and goes on, Right plays 4
// times as fast and back, Escape stops; a closed window stops and ends the
// game. While paused the window is still served.
void Playback::watch_keys() {
    SDL_Event e;
    while (live.poll_event(&e)) {
        if (e.type == SDL_QUIT) {
            quit_asked = true;
            stopped = true;
        } else if (e.type == SDL_KEYDOWN) {
            switch (e.key.keysym.sym) {
                case SDLK_SPACE:
                    paused = !paused;
                    break;
                case SDLK_RIGHT:
                    quick = !quick;
                    break;
                case SDLK_ESCAPE:
                    stopped = true;
                    break;
                default:
                    break;
            }
        }
    }
}

void Playback::watch_sleep(Uint32 ms) {
    watch_keys();
    while (paused && !stopped) {
        live.delay(40);
        live.pump_events();
        watch_keys();
    }
    if (stopped || fast) return;
    live.delay(quick ? ms / 4 : ms);
}

void Playback::leave(const std::string& why) const {
    fatal_exit(position() + ": " + why, bad_session_status);
}

Playback::Entry& Playback::take(Kind k) {
    // A quit signal stops a replay, in play or on a page: the session
    // itself would go on.
    if (stopped) return filler_for(k);
    if (int sig = take_quit_signal()) {
        if (watching) {
            quit_asked = true;
            return stop_watching(k, "");
        }
        leave(std::string("the playback was stopped by ") + quit_signal_name(sig));
    }
    // Watching, the end of the session (also a cut one) ends the watching.
    if (watching && (ahead.kind == END || ahead.kind == CUT)) return stop_watching(k, "");
    if (watching && ahead.kind != k)
        return stop_watching(k, std::string("the game asks for ") + kind_name(k) +
                                    " but the session has " + kind_name(ahead.kind));
    if (ahead.kind == CUT) {
        // The live run ended here when its display went away; the replay
        // ends at the same point, with the same status.
        fatal_exit(position() + ": the recording was cut here: " +
                       (ahead.cut_window ? "the game's window was destroyed"
                                         : "the display connection was lost"),
                   end_status);
    }
    if (ahead.kind == END)
        leave(std::string("the session ends here, but the game goes on and asks for ") +
              kind_name(k));
    if (ahead.kind != k)
        leave(std::string("the game asks for ") + kind_name(k) + " but the session has " +
              kind_name(ahead.kind) + ": the replay has left the recorded session");
    std::swap(taken, ahead);
    std::string error;
    // The file was checked whole; only a file changed since fails here.
    if (!read_entry(&ahead, &error)) fatal_exit(error, bad_session_status);
    return taken;
}

void Playback::pump_events() {
    take(PUMP);
    live.pump_events();
}

const Uint8* Playback::get_key_state(int* numkeys) {
    const Entry& e = take(KEYS);
    std::fill(key_state.begin(), key_state.end(), 0);
    for (const auto& k : e.keys) key_state[k.first] = k.second;
    if (numkeys) *numkeys = static_cast<int>(key_state.size());
    return key_state.data();
}

SDLMod Playback::get_mod_state() { return static_cast<SDLMod>(take(MOD).value); }

int Playback::poll_event(SDL_Event* event) {
    const Entry& e = take(EVENT);
    if (!e.has_event) return 0;
    if (event) *event = e.event;
    return 1;
}

Uint32 Playback::get_ticks() {
    const Entry& e = take(TICKS);
    last_ticks = e.value;
    ticks_read = true;
    return static_cast<Uint32>(e.value);
}

void Playback::delay(Uint32 ms) {
    if (!stopped && ahead.kind == DELAY && ahead.value != static_cast<long long>(ms)) {
        const std::string why = "the game sleeps " + std::to_string(ms) +
                                " ms but the session has delay " + std::to_string(ahead.value);
        if (watching) {
            stop_watching(DELAY, why);
            return;
        }
        leave(why + ": the replay has left the recorded session");
    }
    take(DELAY);
    if (watching && !stopped)
        watch_sleep(ms);
    else if (!fast && !stopped)
        paced_sleep(ms);
}

// The sleep ends when as much real time has passed since the anchor as the
// recorded clock, read just before the sleep, plus the sleep gives: the
// playback's own work between two sleeps is not added to the session's
// time, so a frame lasts as long as it did when it was recorded. A sleep
// after which the clock was not read, a recorded clock far ahead of the real
// one (a wrap, a long wait nobody saw) or a playback more than a few frames
// behind start the count afresh.
void Playback::paced_sleep(Uint32 ms) {
    const bool read = ticks_read;
    ticks_read = false;
    if (!read) {
        anchored = false;
        live.delay(ms);
        return;
    }
    const Uint32 now = live.get_ticks();
    // Unsigned differences stay right when the millisecond counter wraps.
    const Uint32 real_elapsed = now - real_origin;
    const long long left = (last_ticks - ticks_origin) + ms - static_cast<long long>(real_elapsed);
    if (!anchored || left > static_cast<long long>(ms) + 100 || left < -200) {
        anchored = true;
        real_origin = now;
        ticks_origin = last_ticks;
        live.delay(ms);
        return;
    }
    if (left > 0) live.delay(static_cast<Uint32>(left));
}

std::time_t Playback::get_time() {
    const Entry& e = take(TIME);
    last_time = e.value;
    return static_cast<std::time_t>(e.value);
}

void Playback::open_pad() {}

std::string Playback::get_pad_name() { return take(PADNAME).text; }

PadState Playback::get_pad_state() {
    if (!has_pad_lines) return PadState();
    return take(PAD).pad;
}
