#include "route_input.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "fatal.h"

namespace {

struct KeyName {
    const char* name;
    SDLKey key;
};

const KeyName key_names[] = {
    {"up", SDLK_UP},       {"down", SDLK_DOWN},     {"left", SDLK_LEFT},     {"right", SDLK_RIGHT},
    {"space", SDLK_SPACE}, {"return", SDLK_RETURN}, {"escape", SDLK_ESCAPE}, {"p", SDLK_p},
    {"f1", SDLK_F1},       {"tab", SDLK_TAB},       {"alt", SDLK_LALT},
};

bool find_key(const std::string& name, SDLKey* key) {
    for (const KeyName& k : key_names)
        if (name == k.name) {
            *key = k.key;
            return true;
        }
    return false;
}

// A route step that waits this long for the game is a route that has lost
// its way: end it instead of waiting for ever.
const int max_idle = 3000;

}  // namespace

RouteInput::RouteInput() : key_state(SDLK_LAST, 0) {}

bool RouteInput::load(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot read the route: " + std::strerror(errno);
        return false;
    }
    return parse(in, path, error);
}

bool RouteInput::parse(std::istream& in, const std::string& name, std::string* error) {
    file_name = name;
    steps.clear();
    std::string text;
    int line_no = 0;
    auto bad = [&](const std::string& why) {
        *error = name + ":" + std::to_string(line_no) + ": " + why;
        return false;
    };
    while (std::getline(in, text)) {
        ++line_no;
        std::size_t hash = text.find('#');
        if (hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        std::vector<std::string> w;
        std::string word;
        while (words >> word) w.push_back(word);
        if (w.empty()) continue;
        Step s{};
        s.line = line_no;
        auto frames = [&](const std::string& t) {
            char* end = nullptr;
            long v = std::strtol(t.c_str(), &end, 10);
            if (t.empty() || *end || v < 1 || v > 100000) return false;
            s.frames = static_cast<int>(v);
            return true;
        };
        if (w[0] == "press") {
            if (w.size() != 2) return bad("\"press\" takes one key");
            SDLKey k;
            if (!find_key(w[1], &k)) return bad("unknown key \"" + w[1] + "\"");
            s.kind = PRESS;
            s.keys.push_back(k);
        } else if (w[0] == "wait") {
            if (w.size() != 2 || !frames(w[1])) return bad("\"wait\" takes a number of frames");
            s.kind = WAIT;
        } else if (w[0] == "hold") {
            if (w.size() < 3 || !frames(w.back()))
                return bad("\"hold\" takes keys and a number of frames");
            s.kind = HOLD;
            for (std::size_t i = 1; i + 1 < w.size(); ++i) {
                SDLKey k;
                if (!find_key(w[i], &k)) return bad("unknown key \"" + w[i] + "\"");
                s.keys.push_back(k);
            }
        } else {
            return bad("unknown step \"" + w[0] + "\"");
        }
        steps.push_back(s);
    }
    if (steps.empty()) return bad("the route has no steps");
    return true;
}

void RouteInput::fail(const std::string& why) const {
    std::fflush(stdout);
    // Where the route and the game part ways, a picture of the screen shows
    // the route's writer where the hero stands and what blocks him.
    if (const char* shot = std::getenv("QUENDRIK_ROUTE_SHOT"))
        if (SDL_Surface* s = SDL_GetVideoSurface()) SDL_SaveBMP(s, shot);
    int line = step < steps.size() ? steps[step].line : (steps.empty() ? 0 : steps.back().line);
    std::fprintf(stderr, "%s:%d: %s\n", file_name.c_str(), line, why.c_str());
    fatal_exit(route_status);
}

const RouteInput::Step& RouteInput::current() const {
    if (step >= steps.size()) fail("the route has ended, but the game goes on");
    return steps[step];
}

void RouteInput::pump_events() { in_frame = true; }

const Uint8* RouteInput::get_key_state(int* numkeys) {
    std::fill(key_state.begin(), key_state.end(), 0);
    mod = KMOD_NONE;
    const Step& s = current();
    if (s.kind == PRESS) {
        if (++idle_frames > max_idle) fail("no page came to take the key press");
    } else {
        for (SDLKey k : s.keys) {
            key_state[k] = 1;
            if (k == SDLK_LALT) mod = KMOD_LALT;
        }
        if (++done_frames >= s.frames) {
            ++step;
            done_frames = 0;
            idle_passes = 0;
        }
    }
    if (numkeys) *numkeys = static_cast<int>(key_state.size());
    return key_state.data();
}

SDLMod RouteInput::get_mod_state() { return mod; }

int RouteInput::poll_event(SDL_Event* event) {
    // The frame loop empties the queue after its turn: nothing for it.
    if (in_frame) return 0;
    const Step& s = current();
    if (s.kind == PRESS) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = s.keys[0];
        if (event) *event = e;
        ++step;
        idle_frames = 0;
        return 1;
    }
    if (done_frames > 0) {
        // A page came up (an exit, a scroll, a death): the hold or the wait
        // of the frame loop ends there.
        ++step;
        done_frames = 0;
    } else if (s.kind == WAIT) {
        // A wait that begins on a page counts the page's passes.
        if (++page_passes >= s.frames) {
            ++step;
            page_passes = 0;
        }
    } else if (++idle_passes > max_idle) {
        fail("a page waits for a key press, but the route holds keys");
    }
    return 0;
}

Uint32 RouteInput::get_ticks() {
    in_frame = false;
    return now;
}

void RouteInput::delay(Uint32 ms) { now += ms; }

std::time_t RouteInput::get_time() { return start_time + now / 1000; }
