#include "playback.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "fatal.h"
#include "file_read.h"
#include "quit_signal.h"
#include "recorder.h"

namespace {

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

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

}  // namespace

Playback::Playback(Input& live_) : live(live_), key_state(SDLK_LAST, 0) {}

bool Playback::load(const std::string& path, std::string* error) {
    std::string why;
    if (check_regular_file(path, FileKind::session, &why) != FileRead::ok) {
        *error = path + ": cannot read the session: " + why;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot read the session: " + std::strerror(errno);
        return false;
    }
    return parse(in, path, error);
}

bool Playback::parse(std::istream& in, const std::string& name, std::string* error) {
    file_name = name;
    entries.clear();
    next = 0;
    std::string text;
    int line_no = 0;
    bool have_header = false;
    bool want_pacing = false;      // a version 2 file names its rule next
    bool may_name_assist = false;  // the line after the pacing may name the corner assist
    bool have_end = false;
    session_pacing = FramePacing::classic;
    session_corner_assist = false;
    session_smooth_motion = false;
    auto fail = [&](const std::string& why) {
        *error = name + ":" + std::to_string(line_no) + ": " + why;
        return false;
    };
    const std::string expected_header =
        std::string(session_magic) + " " + std::to_string(session_version);

    while (std::getline(in, text)) {
        ++line_no;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        std::vector<std::string> w = split(text);
        if (!have_header) {
            if (w.size() == 2 && w[0] == session_magic) {
                long long v = 0;
                if (!parse_number(w[1], 0, 1000000, &v))
                    return fail("bad version \"" + w[1] + "\"");
                if (v < oldest_session_version || v > session_version)
                    return fail("session version " + w[1] + ", this game plays versions " +
                                std::to_string(oldest_session_version) + " to " +
                                std::to_string(session_version));
                have_header = true;
                want_pacing = v >= 2;
                has_pad_lines = v >= 3;
                continue;
            }
            return fail("not a Quendrik session: the first line must be \"" + expected_header +
                        "\"");
        }
        if (w.empty() || w[0][0] == '#') continue;
        if (want_pacing) {
            if (w.size() != 2 || w[0] != "pacing" ||
                !parse_pacing_name(w[1].c_str(), &session_pacing))
                return fail(
                    "the second line must name the pacing: \"pacing even\" or "
                    "\"pacing classic\"");
            want_pacing = false;
            may_name_assist = true;
            continue;
        }
        if (may_name_assist) {
            // The settings a session names after its pacing, each once.
            bool* named = w[0] == "corner_assist"   ? &session_corner_assist
                          : w[0] == "smooth_motion" ? &session_smooth_motion
                                                    : nullptr;
            if (named) {
                if (w.size() != 2 || (w[1] != "on" && w[1] != "off"))
                    return fail("\"" + w[0] + "\" takes on or off");
                *named = w[1] == "on";
                continue;
            }
            may_name_assist = false;
        }
        if (have_end) return fail("\"" + w[0] + "\" after the end line");

        Entry e{};
        e.line = line_no;
        const std::string& word = w[0];
        auto one_number = [&](long long lo, long long hi) {
            if (w.size() != 2) return fail("\"" + word + "\" takes one number");
            if (!parse_number(w[1], lo, hi, &e.value))
                return fail("bad number \"" + w[1] + "\" after \"" + word + "\"");
            return true;
        };
        if (word == "pause_on_focus_loss") {
            if (w.size() != 2 || (w[1] != "on" && w[1] != "off"))
                return fail("\"pause_on_focus_loss\" takes on or off");
            focus_pause = w[1] == "on";
            continue;
        }
        if (word == "pump") {
            if (w.size() != 1) return fail("\"pump\" takes nothing");
            e.kind = PUMP;
        } else if (word == "keys") {
            e.kind = KEYS;
            for (std::size_t i = 1; i < w.size(); ++i) {
                std::string key = w[i], val = "1";
                std::size_t eq = key.find('=');
                if (eq != std::string::npos) {
                    val = key.substr(eq + 1);
                    key = key.substr(0, eq);
                }
                long long k = 0, v = 0;
                if (!parse_number(key, 0, SDLK_LAST - 1, &k))
                    return fail("bad key \"" + w[i] + "\": a key is 0 to " +
                                std::to_string(SDLK_LAST - 1));
                if (!parse_number(val, 1, 255, &v)) return fail("bad key value \"" + w[i] + "\"");
                e.keys.emplace_back(static_cast<int>(k), static_cast<Uint8>(v));
            }
        } else if (word == "mod") {
            e.kind = MOD;
            if (!one_number(0, 65535)) return false;
        } else if (word == "ticks") {
            e.kind = TICKS;
            if (!one_number(0, 4294967295LL)) return false;
        } else if (word == "delay") {
            e.kind = DELAY;
            if (!one_number(0, 4294967295LL)) return false;
        } else if (word == "time") {
            e.kind = TIME;
            if (!one_number(-(1LL << 62), 1LL << 62)) return false;
        } else if (word == "pad") {
            e.kind = PAD;
            if (!has_pad_lines)
                return fail("\"pad\" in a session of version 1 or 2, which has no pad");
            if (w.size() == 2 && w[1] == "none") {
                e.pad = PadState();
            } else {
                long long x = 0, y = 0, hat = 0, buttons = 0;
                if (w.size() != 5 || !parse_number(w[1], -32768, 32767, &x) ||
                    !parse_number(w[2], -32768, 32767, &y) || !parse_number(w[3], 0, 15, &hat) ||
                    !parse_number(w[4], 0, 4294967295LL, &buttons))
                    return fail("bad pad sample: \"" + text +
                                "\" (\"pad none\" or \"pad X Y HAT BUTTONS\")");
                e.pad.present = true;
                e.pad.x = static_cast<int>(x);
                e.pad.y = static_cast<int>(y);
                e.pad.hat = static_cast<Uint8>(hat);
                e.pad.buttons = static_cast<Uint32>(buttons);
            }
        } else if (word == "event") {
            e.kind = EVENT;
            if (w.size() < 2) return fail("\"event\" needs a kind");
            const std::string& type = w[1];
            if (type == "none" && w.size() == 2) {
                e.has_event = false;
            } else if (type == "quit" && w.size() == 2) {
                e.has_event = true;
                e.event.type = SDL_QUIT;
            } else if (type == "active" && w.size() == 4) {
                long long gain = 0, state = 0;
                if (!parse_number(w[2], 0, 1, &gain) || !parse_number(w[3], 0, 255, &state))
                    return fail("bad focus event: \"" + text + "\"");
                e.has_event = true;
                e.event.type = SDL_ACTIVEEVENT;
                e.event.active.gain = static_cast<Uint8>(gain);
                e.event.active.state = static_cast<Uint8>(state);
            } else if ((type == "joyaxis" || type == "joyhat") && w.size() == 4) {
                const bool is_axis = type == "joyaxis";
                long long which = 0, value = 0;
                if (!parse_number(w[2], 0, 255, &which) ||
                    !(is_axis ? parse_number(w[3], -32768, 32767, &value)
                              : parse_number(w[3], 0, 15, &value)))
                    return fail("bad pad event: \"" + text + "\"");
                e.has_event = true;
                if (is_axis) {
                    e.event.type = SDL_JOYAXISMOTION;
                    e.event.jaxis.axis = static_cast<Uint8>(which);
                    e.event.jaxis.value = static_cast<Sint16>(value);
                } else {
                    e.event.type = SDL_JOYHATMOTION;
                    e.event.jhat.hat = static_cast<Uint8>(which);
                    e.event.jhat.value = static_cast<Uint8>(value);
                }
            } else if ((type == "joybuttondown" || type == "joybuttonup") && w.size() == 3) {
                long long b = 0;
                if (!parse_number(w[2], 0, 255, &b)) return fail("bad pad event: \"" + text + "\"");
                const bool down = type == "joybuttondown";
                e.has_event = true;
                e.event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
                e.event.jbutton.button = static_cast<Uint8>(b);
                e.event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
            } else if (type == "other" && w.size() == 3) {
                long long t = 0;
                // The kinds with values of their own are never "other".
                if (!parse_number(w[2], 0, 255, &t) || t == SDL_KEYDOWN || t == SDL_KEYUP ||
                    t == SDL_QUIT || t == SDL_JOYAXISMOTION || t == SDL_JOYHATMOTION ||
                    t == SDL_JOYBUTTONDOWN || t == SDL_JOYBUTTONUP)
                    return fail("bad event type \"" + w[2] + "\"");
                e.has_event = true;
                e.event.type = static_cast<Uint8>(t);
            } else if ((type == "keydown" || type == "keyup") && w.size() == 6) {
                long long sym = 0, mod = 0, uni = 0, scan = 0;
                if (!parse_number(w[2], 0, SDLK_LAST - 1, &sym) ||
                    !parse_number(w[3], 0, 65535, &mod) || !parse_number(w[4], 0, 65535, &uni) ||
                    !parse_number(w[5], 0, 255, &scan))
                    return fail("bad key event: \"" + text + "\"");
                e.has_event = true;
                e.event.type = type == "keydown" ? SDL_KEYDOWN : SDL_KEYUP;
                e.event.key.state = type == "keydown" ? SDL_PRESSED : SDL_RELEASED;
                e.event.key.keysym.sym = static_cast<SDLKey>(sym);
                e.event.key.keysym.mod = static_cast<SDLMod>(mod);
                e.event.key.keysym.unicode = static_cast<Uint16>(uni);
                e.event.key.keysym.scancode = static_cast<Uint8>(scan);
            } else {
                return fail("bad event: \"" + text + "\"");
            }
        } else if (word == "end") {
            long long status = 0;
            if (w.size() != 2 || !parse_number(w[1], 0, 255, &status))
                return fail("\"end\" takes the exit status, 0 to 255");
            have_end = true;
            end_line = line_no;
            end_status = static_cast<int>(status);
            continue;
        } else if (word == "cut") {
            long long status = 0;
            if (w.size() != 3 || (w[1] != "display-lost" && w[1] != "window-lost") ||
                !parse_number(w[2], 0, 255, &status))
                return fail(
                    "\"cut\" takes the reason, display-lost or window-lost, and the exit "
                    "status, 0 to 255");
            have_end = true;
            cut = true;
            cut_window = w[1] == "window-lost";
            end_line = line_no;
            end_status = static_cast<int>(status);
            continue;
        } else {
            return fail("unknown entry \"" + word + "\"");
        }
        entries.push_back(std::move(e));
    }
    if (in.bad()) return fail("read error");
    if (!have_header) {
        line_no = 1;
        return fail("empty file, not a Quendrik session");
    }
    if (!have_end) {
        ++line_no;
        return fail("the session ends early: no end line (the recording was cut short)");
    }
    return true;
}

std::string Playback::position() const {
    int line = next < entries.size() ? entries[next].line : end_line;
    return file_name + ":" + std::to_string(line);
}

const char* Playback::kind_name(Kind k) {
    switch (k) {
        case PUMP:
            return "pump";
        case KEYS:
            return "keys";
        case MOD:
            return "mod";
        case EVENT:
            return "event";
        case TICKS:
            return "ticks";
        case DELAY:
            return "delay";
        case TIME:
            return "time";
        case PAD:
            return "pad";
    }
    return "?";
}

void Playback::set_watching(bool on) { watching = on; }

const Playback::Entry& Playback::stop_watching(Kind k, const std::string& why) {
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
const Playback::Entry& Playback::filler_for(Kind k) {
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
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", position().c_str(), why.c_str());
    fatal_exit(bad_session_status);
}

const Playback::Entry& Playback::take(Kind k) {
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
    if (watching && next >= entries.size()) return stop_watching(k, "");
    if (next >= entries.size() && cut) {
        // The live run ended here when its display went away; the replay
        // ends at the same point, with the same status.
        std::fflush(stdout);
        std::fprintf(
            stderr, "%s: the recording was cut here: %s\n", position().c_str(),
            cut_window ? "the game's window was destroyed" : "the display connection was lost");
        fatal_exit(end_status);
    }
    if (next >= entries.size())
        leave(std::string("the session ends here, but the game goes on and asks for ") +
              kind_name(k));
    const Entry& e = entries[next];
    if (e.kind != k && watching)
        return stop_watching(k, std::string("the game asks for ") + kind_name(k) +
                                    " but the session has " + kind_name(e.kind));
    if (e.kind != k)
        leave(std::string("the game asks for ") + kind_name(k) + " but the session has " +
              kind_name(e.kind) + ": the replay has left the recorded session");
    ++next;
    return e;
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
    return static_cast<Uint32>(e.value);
}

void Playback::delay(Uint32 ms) {
    if (!stopped && next < entries.size() && entries[next].kind == DELAY &&
        entries[next].value != static_cast<long long>(ms)) {
        const std::string why = "the game sleeps " + std::to_string(ms) +
                                " ms but the session has delay " +
                                std::to_string(entries[next].value);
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
        live.delay(ms);
}

std::time_t Playback::get_time() {
    const Entry& e = take(TIME);
    last_time = e.value;
    return static_cast<std::time_t>(e.value);
}

void Playback::open_pad() {}

PadState Playback::get_pad_state() {
    if (!has_pad_lines) return PadState();
    return take(PAD).pad;
}
