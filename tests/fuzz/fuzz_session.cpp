// A recorded session, as players attach them to bug reports: arbitrary bytes
// read by the session reader from memory. A session it takes is then played
// through: for each entry line the harness asks what that line answers
// (a "ticks" line is asked for ticks, a "delay 40" line sleeps 40 ms), so a
// taken session must play to its end line without leaving it, and end with
// a status from 0 to 255. A session that leaves (a question the file does not
// hold next) or is cut ends the run as the game would, by a fatal exit.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz_common.h"
#include "input.h"
#include "playback.h"

namespace fuzz {

namespace {

// Answers nothing: a played-back session only pumps and sleeps through it.
class Idle : public Input {
  public:
    void pump_events() override {}
    void delay(Uint32) override {}
};

}  // namespace

void session_setup() {}

Outcome session_one(const uint8_t* data, size_t size) {
    Outcome out;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Idle idle;
    Playback play(idle);
    play.set_fast(true);
    std::string error;
    if (!play.load_text(text, "fuzz.rec", &error)) {
        if (error.rfind("fuzz.rec:", 0) != 0) std::abort();  // every refusal names its line
        return out;
    }
    // The harness's own reading of the entry lines, in order.
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);  // the version
    {
        while (std::getline(lines, line) && !play.at_end()) {
            std::istringstream words(line);
            std::string word;
            if (!(words >> word) || word[0] == '#') continue;
            if (word == "pacing" || word == "corner_assist" || word == "smooth_motion") continue;
            if (word == "pump") {
                play.pump_events();
            } else if (word == "keys") {
                int n = 0;
                if (!play.get_key_state(&n) || n <= 0) std::abort();
            } else if (word == "mod") {
                play.get_mod_state();
            } else if (word == "event") {
                SDL_Event e;
                play.poll_event(&e);
            } else if (word == "ticks") {
                play.get_ticks();
            } else if (word == "delay") {
                unsigned long ms = 0;
                words >> ms;
                play.delay(static_cast<Uint32>(ms));
            } else if (word == "time") {
                play.get_time();
            } else if (word == "pad") {
                play.get_pad_state();
            }
        }
    }
    if (!play.at_end()) std::abort();
    if (play.recorded_status() < 0 || play.recorded_status() > 255) std::abort();
    return out;
}

}  // namespace fuzz

QUENDRIK_FUZZ_TARGET(session)
