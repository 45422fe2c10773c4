// A scripted player for making sessions: an input source that plays a route
// file (keys held for a number of frames, key presses for the pages) on a
// clock of its own, so a session recorded through it is the same on every
// machine. scripts/rerecord-goldens.sh records the golden sessions this way.
//
// Route lines ("#" starts a remark):
//   hold KEY [KEY...] FRAMES   the frame loop sees these keys held for FRAMES frames,
//                              or until a page comes up (the page then takes
//                              their releases first)
//   wait FRAMES                nothing held for FRAMES frames, or until a page
//                              comes up; begun on a page, FRAMES passes of it
//   press KEY                  the next page that reads a key gets this one
//   rule NAME on|off           before the first step: the route is played with
//                              that rule setting (corner_assist,
//                              continue_after_death) instead of its default
// KEY is one of: up down left right space return escape p f1 tab alt, or a
// control of the pad: pad-up pad-down pad-left pad-right (the D-pad),
// stick-up stick-down stick-left stick-right (the left stick at full travel;
// two make a diagonal), pad-a pad-b pad-x pad-y pad-back pad-start. A route
// that names the pad has one; pressing the D-pad or the stick sends its push
// and its spring back.
#ifndef QUENDRIK_ROUTE_INPUT_H
#define QUENDRIK_ROUTE_INPUT_H

#include <SDL.h>

#include <ctime>
#include <istream>
#include <string>
#include <utility>
#include <vector>

#include "input.h"

// Exit status when the game and the route part ways.
constexpr int route_status = 66;

class RouteInput : public Input {
  public:
    RouteInput();

    bool load(const std::string& path, std::string* error);
    bool parse(std::istream& in, const std::string& name, std::string* error);

    void pump_events() override;
    const Uint8* get_key_state(int* numkeys) override;
    SDLMod get_mod_state() override;
    int poll_event(SDL_Event* event) override;
    Uint32 get_ticks() override;
    void delay(Uint32 ms) override;
    std::time_t get_time() override;
    // The route is the only pad: no device is opened.
    void open_pad() override;
    PadState get_pad_state() override;

    // The rule settings the route names, in order: a name and on or off.
    const std::vector<std::pair<std::string, bool>>& rules() const { return named_rules; }

    // The calendar second the route's clock starts at.
    static constexpr std::time_t start_time = 1766400000;

  private:
    enum Kind { HOLD, WAIT, PRESS };
    struct Step {
        Kind kind;
        int line;
        std::vector<SDLKey> keys;
        PadState pad;  // the pad's controls of the step
        int frames;
    };
    // Ends the drive through fatal_exit: the route's line and why.
    [[noreturn]] void fail(const std::string& why) const;
    const Step& current() const;

    std::string file_name;
    std::vector<Step> steps;
    std::vector<std::pair<std::string, bool>> named_rules;
    std::size_t step = 0;
    int done_frames = 0;  // frames spent on the current step
    int page_passes = 0;  // page passes spent on a wait that began on a page
    int idle_passes = 0;  // page passes while the route holds keys
    int idle_frames = 0;  // frames while the route waits to press a key
    bool in_frame = false;
    Uint32 now = 0;
    std::vector<Uint8> key_state;
    SDLMod mod = KMOD_NONE;
    bool has_pad = false;
    PadState pad;
    bool release_pending = false;
    SDL_Event release{};
};

#endif
