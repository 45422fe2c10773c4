#include "recorder.h"

#include <cerrno>
#include <cstring>

const char* const session_magic = "quendrik-session";

std::string format_event(const SDL_Event* event) {
    if (!event) return "none";
    char buf[96];
    switch (event->type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_keysym& k = event->key.keysym;
            std::snprintf(buf, sizeof buf, "%s %d %d %d %d",
                          event->type == SDL_KEYDOWN ? "keydown" : "keyup", static_cast<int>(k.sym),
                          static_cast<int>(k.mod), static_cast<int>(k.unicode),
                          static_cast<int>(k.scancode));
            return buf;
        }
        case SDL_QUIT:
            return "quit";
        case SDL_ACTIVEEVENT:
            std::snprintf(buf, sizeof buf, "active %d %d", static_cast<int>(event->active.gain),
                          static_cast<int>(event->active.state));
            return buf;
        case SDL_JOYAXISMOTION:
            std::snprintf(buf, sizeof buf, "joyaxis %d %d", static_cast<int>(event->jaxis.axis),
                          static_cast<int>(event->jaxis.value));
            return buf;
        case SDL_JOYHATMOTION:
            std::snprintf(buf, sizeof buf, "joyhat %d %d", static_cast<int>(event->jhat.hat),
                          static_cast<int>(event->jhat.value));
            return buf;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            std::snprintf(buf, sizeof buf, "%s %d",
                          event->type == SDL_JOYBUTTONDOWN ? "joybuttondown" : "joybuttonup",
                          static_cast<int>(event->jbutton.button));
            return buf;
        default:
            std::snprintf(buf, sizeof buf, "other %d", static_cast<int>(event->type));
            return buf;
    }
}

Recorder::Recorder(Input& source_, const std::string& path, FramePacing pacing,
                   const std::vector<std::pair<std::string, std::string>>& settings)
    : source(source_), file_name(path) {
    out.reset(std::fopen(path.c_str(), "w"));
    if (!out) {
        error_text = path + ": cannot write the session: " + std::strerror(errno);
        return;
    }
    line(std::string(session_magic) + " " + std::to_string(session_version));
    line(std::string("pacing ") + pacing_name(pacing));
    for (const auto& s : settings) line("setting " + s.first + " " + s.second);
    line("# recorded by quendrik " QUENDRIK_VERSION);
}

Recorder::~Recorder() = default;

// Every line goes to the disk at once: a fatal data error ends the game from
// inside, and a killed run keeps what it recorded.
void Recorder::line(const std::string& text) {
    if (!out || finished || write_failed) return;
    std::fputs(text.c_str(), out.get());
    std::fputc('\n', out.get());
    std::fflush(out.get());
    check_written();
}

bool Recorder::check_written() {
    if (write_failed) return false;
    if (!std::ferror(out.get())) return true;
    write_failed = true;
    error_text = file_name + ": cannot write the session: " + std::strerror(errno) +
                 " (the recording is cut short; the game plays on)";
    std::fprintf(stderr, "%s\n", error_text.c_str());
    std::fflush(stderr);
    return false;
}

void Recorder::pump_events() {
    source.pump_events();
    line("pump");
}

const Uint8* Recorder::get_key_state(int* numkeys) {
    int n = 0;
    const Uint8* keys = source.get_key_state(&n);
    if (numkeys) *numkeys = n;
    std::string text = "keys";
    const int count = n < SDLK_LAST ? n : static_cast<int>(SDLK_LAST);
    for (int i = 0; keys && i < count; ++i) {
        if (keys[i] == 0) continue;
        text += ' ';
        text += std::to_string(i);
        if (keys[i] != 1) text += "=" + std::to_string(keys[i]);
    }
    line(text);
    return keys;
}

SDLMod Recorder::get_mod_state() {
    SDLMod mod = source.get_mod_state();
    line("mod " + std::to_string(static_cast<int>(mod)));
    return mod;
}

int Recorder::poll_event(SDL_Event* event) {
    int got = source.poll_event(event);
    line("event " + format_event(got ? event : nullptr));
    return got;
}

Uint32 Recorder::get_ticks() {
    Uint32 t = source.get_ticks();
    line("ticks " + std::to_string(t));
    return t;
}

void Recorder::delay(Uint32 ms) {
    line("delay " + std::to_string(ms));
    source.delay(ms);
}

std::time_t Recorder::get_time() {
    std::time_t t = source.get_time();
    line("time " + std::to_string(static_cast<long long>(t)));
    return t;
}

bool Recorder::finish(int status) { return cut(nullptr, status); }

bool Recorder::cut(const char* reason, int status) {
    if (finished || !out) return error_text.empty();
    if (reason)
        line(std::string("cut ") + reason + " " + std::to_string(status));
    else
        line("end " + std::to_string(status));
    finished = true;
    bool written = check_written();
    if (std::fclose(out.release()) != 0 && written) {
        write_failed = true;
        error_text = file_name + ": cannot write the session: " + std::strerror(errno) +
                     " (the recording is incomplete)";
        std::fprintf(stderr, "%s\n", error_text.c_str());
        written = false;
    }
    return written;
}

void Recorder::open_pad() { source.open_pad(); }

std::string format_pad(const PadState& pad) {
    if (!pad.present) return "pad none";
    return "pad " + std::to_string(pad.x) + " " + std::to_string(pad.y) + " " +
           std::to_string(static_cast<int>(pad.hat)) + " " + std::to_string(pad.buttons);
}

PadState Recorder::get_pad_state() {
    PadState pad = source.get_pad_state();
    line(format_pad(pad));
    return pad;
}
