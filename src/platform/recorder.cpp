/*
 * Sits between the game and its input source: questions go on to the source, and their answers are
 * appended as text lines before the game gets them. The constructor writes the header and then
 * marks the session as not started, so it takes a question from the game to make the file worth
 * keeping. The lines share one writer, which goes quiet after a failed write or once the session
 * is closed. Closing either commits the temporary file to its final path or discards it.
 */
#include "recorder.h"

#include <cstdio>

const char* const session_magic = "quendrik-session";

std::string format_event(const SDL_Event* event) {
    if (!event) return "none";
    // Large enough for the longest line here: a word and four ints of up to 11 characters each.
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
        case SDL_MOUSEBUTTONDOWN:
            // In the picture's pixels (pointer.h), whatever the window was.
            std::snprintf(buf, sizeof buf, "mousedown %d %d %d", event->button.button,
                          event->button.x, event->button.y);
            return buf;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            std::snprintf(buf, sizeof buf, "%s %d",
                          event->type == SDL_JOYBUTTONDOWN ? "joybuttondown" : "joybuttonup",
                          static_cast<int>(event->jbutton.button));
            return buf;
        default:
            // Types without a case, such as a mouse button release, keep just their number; their
            // other fields do not reach the file.
            std::snprintf(buf, sizeof buf, "other %d", static_cast<int>(event->type));
            return buf;
    }
}

Recorder::Recorder(Input& source_, const std::string& path, FramePacing pacing, bool corner_assist,
                   bool smooth_motion, const Bindings& bindings, bool continue_after_death,
                   bool pause_on_focus_loss)
    : source(source_), file_name(path) {
    std::string why;
    if (!out.open(path, &why)) {
        // No header follows, and error_text stays set: it is what finish() and cut() look at when
        // no file is open.
        error_text = path + ": cannot write the session: " + why;
        return;
    }
    line(std::string(session_magic) + " " + std::to_string(session_version));
    line(std::string("pacing ") + pacing_name(pacing));
    line(std::string("corner_assist ") + (corner_assist ? "on" : "off"));
    line(std::string("smooth_motion ") + (smooth_motion ? "on" : "off"));
    line(std::string("continue_after_death ") + (continue_after_death ? "on" : "off"));
    line("bindings " + format_bindings_line(bindings));
    // Written for the off setting alone, so a file without this line stands for a game that
    // pauses.
    if (!pause_on_focus_loss) line("pause_on_focus_loss off");
    line("# recorded by quendrik " QUENDRIK_VERSION);
    // The session starts with the game's first question.
    started = false;
}

Recorder::~Recorder() = default;

// Every line goes to the file at once: a run that is killed leaves what it
// recorded in the temporary file beside the session's.
void Recorder::line(const std::string& text) {
    // Dropping the line here lets the callers go on returning live answers after a failure without
    // checking for one.
    if (!out.is_open() || finished || write_failed) return;
    out.write(text + '\n');
    check_written();
    // Header lines set this too, which is why the constructor clears it again after them.
    started = true;
}

bool Recorder::check_written() {
    // Tested first, so a failure is reported once and later calls just return false.
    if (write_failed) return false;
    if (out.failure().empty()) return true;
    write_failed = true;
    error_text = file_name + ": cannot write the session: " + out.failure() +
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
    // A local count, because the caller may pass null for numkeys while the loop below still needs
    // the size.
    int n = 0;
    const Uint8* keys = source.get_key_state(&n);
    if (numkeys) *numkeys = n;
    // Held keys are listed by index: index 273 at value 1 gives "keys 273", at value 2 "keys
    // 273=2". With nothing held, or no array at all, the line is a bare "keys".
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
    // When the source returns 0 the struct holds no new event, so "none" is written instead of its
    // contents.
    line("event " + format_event(got ? event : nullptr));
    return got;
}

Uint32 Recorder::get_ticks() {
    Uint32 t = source.get_ticks();
    line("ticks " + std::to_string(t));
    return t;
}

void Recorder::delay(Uint32 ms) {
    // Written before the sleep, so a run killed while sleeping has the request on file already.
    line("delay " + std::to_string(ms));
    source.delay(ms);
}

std::time_t Recorder::get_time() {
    std::time_t t = source.get_time();
    line("time " + std::to_string(static_cast<long long>(t)));
    return t;
}

bool Recorder::finish(int status) { return cut(nullptr, status); }

// Shared ending of both kinds of session: finish(0) writes "end 0", cut("x", 66) writes "cut x
// 66". A repeated call writes nothing and reports whether an error was noted.
bool Recorder::cut(const char* reason, int status) {
    if (finished || !out.is_open()) return error_text.empty();
    // Read before the closing line, since line() sets started and would make an unplayed session
    // look played.
    const bool played = started;
    if (reason)
        line(std::string("cut ") + reason + " " + std::to_string(status));
    else
        line("end " + std::to_string(status));
    // Set after the closing line, because line() refuses to write once it is true.
    finished = true;
    // Also catches a failure from earlier in the session; the partial file is dropped and the old
    // one at the path stays.
    if (!check_written()) {
        out.discard();
        return false;
    }
    if (!played) {
        // Nothing was played: an earlier session in its place is worth more.
        out.discard();
        return true;
    }
    std::string why;
    if (!out.commit(&why)) {
        write_failed = true;
        error_text =
            file_name + ": cannot write the session: " + why + " (the recording is incomplete)";
        std::fprintf(stderr, "%s\n", error_text.c_str());
        return false;
    }
    return true;
}

// Opening the pad gives no answer to replay, so it leaves no line.
void Recorder::open_pad() { source.open_pad(); }

std::string format_pad(const PadState& pad) {
    if (!pad.present) return "pad none";
    return "pad " + std::to_string(pad.x) + " " + std::to_string(pad.y) + " " +
           std::to_string(static_cast<int>(pad.hat)) + " " + std::to_string(pad.buttons);
}

std::string Recorder::get_pad_name() {
    std::string name = source.get_pad_name();
    // One line: a line break in a name would end the entry.
    for (char& c : name)
        if (c == '\n' || c == '\r') c = ' ';
    // The cleaned name is both recorded and returned, so the live game and a replay get the same
    // text.
    line("padname " + name);
    return name;
}

PadState Recorder::get_pad_state() {
    PadState pad = source.get_pad_state();
    line(format_pad(pad));
    return pad;
}
