/*
 * Plays a text script in place of a person. parse() turns the lines into steps, and the game's own
 * calls use them up. pump_events() opens the frame loop's turn, in which get_key_state() serves
 * holds and waits frame by frame and poll_event() stays silent; get_ticks() closes it, and from
 * then on poll_event() feeds pages with releases first and presses after. Time moves only through
 * delay(), so the real clock has no influence. When game and script stay out of step too long, the
 * run ends with the route's line number.
 */
#include "route_input.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "fatal.h"
#include "file_read.h"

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

// The pad's controls in a route: D-pad bits, the stick at full travel along
// one axis (two of them make a diagonal), and buttons.
struct PadName {
    const char* name;
    // A zero in hat, x or y adds nothing in hold_pad(), so a row changes just its own part of the
    // sample.
    Uint8 hat;
    int x, y;
    int button;  // -1 for none
};

const PadName pad_names[] = {
    {"pad-up", SDL_HAT_UP, 0, 0, -1},
    {"pad-down", SDL_HAT_DOWN, 0, 0, -1},
    {"pad-left", SDL_HAT_LEFT, 0, 0, -1},
    {"pad-right", SDL_HAT_RIGHT, 0, 0, -1},
    {"stick-up", 0, 0, -32768, -1},
    {"stick-down", 0, 0, 32767, -1},
    {"stick-left", 0, -32768, 0, -1},
    {"stick-right", 0, 32767, 0, -1},
    {"pad-a", 0, 0, 0, PAD_A},
    {"pad-b", 0, 0, 0, PAD_B},
    {"pad-x", 0, 0, 0, 2},
    {"pad-y", 0, 0, 0, PAD_Y},
    {"pad-back", 0, 0, 0, PAD_BACK},
    {"pad-start", 0, 0, 0, PAD_START},
};

bool find_key(const std::string& name, SDLKey* key) {
    for (const KeyName& k : key_names)
        if (name == k.name) {
            *key = k.key;
            return true;
        }
    return false;
}

const PadName* find_pad(const std::string& name) {
    for (const PadName& p : pad_names)
        if (name == p.name) return &p;
    return nullptr;
}

// Adds one pad control to a sample of the pad.
void hold_pad(PadState* pad, const PadName& p) {
    // Bits add up: pad-up (1) with pad-right (2) gives 3, a diagonal. On a stick axis the later
    // name replaces the earlier one instead.
    pad->hat = static_cast<Uint8>(pad->hat | p.hat);
    if (p.x) pad->x = p.x;
    if (p.y) pad->y = p.y;
    if (p.button >= 0) pad->buttons |= 1u << p.button;
}

// A route step that waits this long for the game is a route that has lost
// its way: end it instead of waiting for ever.
const int max_idle = 3000;

}  // namespace

// One byte for each value below SDLK_LAST, so the keys of key_names can index the array directly.
RouteInput::RouteInput() : key_state(SDLK_LAST, 0) {}

bool RouteInput::load(const std::string& path, std::string* error) {
    std::string text, why;
    if (read_regular_file(path, FileKind::route, &text, &why) != FileRead::ok) {
        *error = path + ": cannot read the route: " + why;
        return false;
    }
    std::istringstream in(text);
    return parse(in, path, error);
}

// Stops at the first bad line and reports it as "NAME:LINE: reason". The error pointer must not be
// null.
bool RouteInput::parse(std::istream& in, const std::string& name, std::string* error) {
    file_name = name;
    steps.clear();
    has_pad = false;
    std::string text;
    int line_no = 0;
    auto bad = [&](const std::string& why) {
        *error = name + ":" + std::to_string(line_no) + ": " + why;
        return false;
    };
    while (std::getline(in, text)) {
        ++line_no;
        // A line holding just a remark becomes empty and makes no step, but it still counts in
        // line_no, so reported numbers match the file.
        std::size_t hash = text.find('#');
        if (hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        std::vector<std::string> w;
        std::string word;
        while (words >> word) w.push_back(word);
        if (w.empty()) continue;
        Step s{};
        s.line = line_no;
        // Takes a whole decimal word from 1 to 100000. "12x" fails because strtol stops at the x,
        // "0" fails the range, and an overflowing number fails it too, since strtol returns its
        // limit.
        auto frames = [&](const std::string& t) {
            char* end = nullptr;
            long v = std::strtol(t.c_str(), &end, 10);
            if (t.empty() || *end || v < 1 || v > 100000) return false;
            s.frames = static_cast<int>(v);
            return true;
        };
        if (w[0] == "rule") {
            if (w.size() != 3 || (w[1] != "corner_assist" && w[1] != "continue_after_death") ||
                (w[2] != "on" && w[2] != "off"))
                return bad("\"rule\" takes corner_assist or continue_after_death, and on or off");
            if (!steps.empty()) return bad("\"rule\" comes before the first step");
            // Kept in file order, with repeated names kept as separate entries.
            named_rules.emplace_back(w[1], w[2] == "on");
            continue;
        }
        if (w[0] == "press") {
            if (w.size() != 2) return bad("\"press\" takes one key");
            SDLKey k;
            s.kind = PRESS;
            if (const PadName* p = find_pad(w[1])) {
                hold_pad(&s.pad, *p);
                // Holds for the whole route: the pad reports itself present from the first frame,
                // even if a late step is the first to name it.
                has_pad = true;
            } else if (find_key(w[1], &k)) {
                s.keys.push_back(k);
            } else {
                return bad("unknown key \"" + w[1] + "\"");
            }
        } else if (w[0] == "wait") {
            if (w.size() != 2 || !frames(w[1])) return bad("\"wait\" takes a number of frames");
            s.kind = WAIT;
        } else if (w[0] == "hold") {
            // "hold 5" has two words and is refused, since no key is named.
            if (w.size() < 3 || !frames(w.back()))
                return bad("\"hold\" takes keys and a number of frames");
            s.kind = HOLD;
            // Stops before the last word, which frames() has already read: "hold up right 10"
            // takes up and right here.
            for (std::size_t i = 1; i + 1 < w.size(); ++i) {
                SDLKey k;
                if (const PadName* p = find_pad(w[i])) {
                    hold_pad(&s.pad, *p);
                    has_pad = true;
                } else if (find_key(w[i], &k)) {
                    s.keys.push_back(k);
                } else {
                    return bad("unknown key \"" + w[i] + "\"");
                }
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
    // Where the route and the game part ways, a picture of the screen shows
    // the route's writer where the hero stands and what blocks him.
    if (const char* shot = std::getenv("QUENDRIK_ROUTE_SHOT"))
        if (SDL_Surface* s = SDL_GetVideoSurface()) SDL_SaveBMP(s, shot);
    // Past the end of the route there is no current step, so the last step's line is named.
    int line = step < steps.size() ? steps[step].line : (steps.empty() ? 0 : steps.back().line);
    fatal_exit(file_name + ":" + std::to_string(line) + ": " + why, route_status);
}

const RouteInput::Step& RouteInput::current() const {
    // Callers can use the result without a bounds check, because fail() does not return.
    if (step >= steps.size()) fail("the route has ended, but the game goes on");
    return steps[step];
}

void RouteInput::pump_events() { in_frame = true; }

const Uint8* RouteInput::get_key_state(int* numkeys) {
    // The state is rebuilt from nothing on each call, so a key stays down just as long as its step
    // asks for it.
    std::fill(key_state.begin(), key_state.end(), 0);
    mod = KMOD_NONE;
    pad = PadState();
    pad.present = has_pad;
    const Step& s = current();
    if (s.kind == PRESS) {
        // A press is meant for a page, so frames see nothing held while it waits. 3000 such frames
        // pass; the next one ends the run.
        if (++idle_frames > max_idle) fail("no page came to take the key press");
    } else {
        pad.hat = s.pad.hat;
        pad.x = s.pad.x;
        pad.y = s.pad.y;
        pad.buttons = s.pad.buttons;
        for (SDLKey k : s.keys) {
            key_state[k] = 1;
            if (k == SDLK_LALT) mod = KMOD_LALT;
        }
        // Counted after the keys are set, so "hold up 3" shows up in three calls and the third
        // moves on to the next step. A wait takes the same path with no keys.
        if (++done_frames >= s.frames) {
            ++step;
            done_frames = 0;
            idle_passes = 0;
        }
    }
    if (numkeys) *numkeys = static_cast<int>(key_state.size());
    return key_state.data();
}

// Gives what the last get_key_state() worked out, so it has to be asked after that call to match
// the frame.
SDLMod RouteInput::get_mod_state() { return mod; }

void RouteInput::open_pad() {}

PadState RouteInput::get_pad_state() { return pad; }

// Hands out at most one event a call, in a fixed order: releases of keys still held, then a
// pending spring back, then the current step.
int RouteInput::poll_event(SDL_Event* event) {
    // The frame loop empties the queue after its turn: nothing for it.
    if (in_frame) return 0;
    // The keys the frame loop saw held are let go as a page comes up: the
    // page takes their releases first, one a pass, as from a player.
    for (std::size_t k = 0; k < key_state.size(); ++k) {
        if (!key_state[k]) continue;
        // Cleared as it is reported, so the next call finds the next key: up and right held give
        // two releases over two calls.
        key_state[k] = 0;
        if (k == SDLK_LALT) mod = KMOD_NONE;
        if (event) {
            *event = SDL_Event();
            event->type = SDL_KEYUP;
            event->key.type = SDL_KEYUP;
            event->key.state = SDL_RELEASED;
            event->key.keysym.sym = static_cast<SDLKey>(k);
        }
        return 1;
    }
    if (release_pending) {
        // A pressed D-pad or stick springs back before the next step.
        release_pending = false;
        if (event) *event = release;
        return 1;
    }
    const Step& s = current();
    // parse() allows one control in a press, so exactly one of the branches below fits and keys[0]
    // is the only key.
    if (s.kind == PRESS) {
        SDL_Event e{};
        if (!s.keys.empty()) {
            e.type = SDL_KEYDOWN;
            e.key.state = SDL_PRESSED;
            e.key.keysym.sym = s.keys[0];
        } else if (s.pad.buttons) {
            e.type = SDL_JOYBUTTONDOWN;
            e.jbutton.state = SDL_PRESSED;
            // Turns the bit back into its button number: a mask of 4 gives button 2.
            for (int b = 0; b < 32; ++b)
                if (s.pad.buttons >> b & 1u) e.jbutton.button = static_cast<Uint8>(b);
        } else if (s.pad.hat) {
            e.type = SDL_JOYHATMOTION;
            e.jhat.value = s.pad.hat;
            // Copied from the push so that device and control match, with only the value set back
            // to rest.
            release = e;
            release.jhat.value = SDL_HAT_CENTERED;
            release_pending = true;
        } else {
            e.type = SDL_JOYAXISMOTION;
            // One axis is non-zero here: stick-up has x 0 and y -32768, so it becomes axis 1 with
            // value -32768.
            e.jaxis.axis = s.pad.x ? 0 : 1;
            e.jaxis.value = static_cast<Sint16>(s.pad.x ? s.pad.x : s.pad.y);
            release = e;
            release.jaxis.value = 0;
            release_pending = true;
        }
        if (event) *event = e;
        // The route moves on at once, but a pending release is still sent before the next step is
        // looked at.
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
            // "wait 2" begun on a page lets two passes come back empty; the second one moves on.
            ++step;
            page_passes = 0;
        }
    } else if (++idle_passes > max_idle) {
        // A hold that has not begun cannot answer a page, so without this limit both sides would
        // wait for ever.
        fail("a page waits for a key press, but the route holds keys");
    }
    return 0;
}

Uint32 RouteInput::get_ticks() {
    // Reading the clock marks the end of the frame loop's turn; until then poll_event() returns 0
    // and a page would get no input.
    in_frame = false;
    return now;
}

// The sole place the clock advances, so ticks are the sum of the delays asked for and no real time
// passes.
void RouteInput::delay(Uint32 ms) { now += ms; }

// Whole seconds, rounded down: 2500 ms of delays gives start_time + 2.
std::time_t RouteInput::get_time() { return start_time + now / 1000; }
