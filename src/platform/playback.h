// Playing a recorded session: an input source that answers the game's
// questions from a session file written by Recorder instead of from the
// keyboard and the clocks. The whole file is read and checked before the game
// starts; during the game every question must be the one the file holds next,
// so a replay that leaves the recorded session stops at once with the file
// and line where it happened.
#ifndef QUENDRIK_PLAYBACK_H
#define QUENDRIK_PLAYBACK_H

#include <SDL.h>

#include <cstdint>
#include <ctime>
#include <istream>
#include <string>
#include <vector>

#include "frame.h"
#include "input.h"

// Exit status of a playback whose file is unusable or that leaves its file.
constexpr int bad_session_status = 65;

class Playback : public Input {
  public:
    // live (not owned) still pumps the window system, so that a visible
    // window stays alive, and sleeps the recorded delays unless fast is set.
    explicit Playback(Input& live);

    // Reads a session file; false with "FILE:LINE: reason" in *error when it
    // cannot be read, is of another version or does not parse.
    bool load(const std::string& path, std::string* error);
    // The same from a stream; name is used in the messages.
    bool parse(std::istream& in, const std::string& name, std::string* error);

    // The pacing rule the session was recorded with: the one its file names,
    // classic for a version 1 file.
    FramePacing pacing() const { return session_pacing; }
    // Whether the session was played with corner assist: what the line after
    // the pacing names, off for a file without it (made before the assist).
    bool corner_assist() const { return session_corner_assist; }
    // Whether the session was shown with smooth motion (what its line after
    // the pacing names; off for a file without it). A replay plays the same
    // turns either way.
    bool smooth_motion() const { return session_smooth_motion; }
    // Whether the menu after a death offered a continue: what a line after
    // the pacing names, off for a file without it (made before continues).
    bool continue_after_death() const { return session_continue; }

    // No sleeping: the session runs as fast as the game can play it.
    void set_fast(bool f) { fast = f; }

    void pump_events() override;
    const Uint8* get_key_state(int* numkeys) override;
    SDLMod get_mod_state() override;
    int poll_event(SDL_Event* event) override;
    Uint32 get_ticks() override;
    void delay(Uint32 ms) override;
    std::time_t get_time() override;
    // The recorded pad needs no device: opening it does nothing.
    void open_pad() override;
    // The recorded sample; no pad for a version 1 file, which has none.
    PadState get_pad_state() override;

    // True when the game has taken every recorded answer.
    bool at_end() const { return next == entries.size(); }
    // The exit status written at the end of the recording.
    int recorded_status() const { return end_status; }

    // "FILE:LINE" of the entry the game takes next (of the end line when all
    // are taken).
    std::string position() const;

  private:
    enum Kind { PUMP, KEYS, MOD, EVENT, TICKS, DELAY, TIME, PAD };
    struct Entry {
        Kind kind;
        int line;
        long long value;                          // mod, ticks, delay, time
        std::vector<std::pair<int, Uint8>> keys;  // held keys and their values
        SDL_Event event;
        bool has_event;
        PadState pad;
    };

    // The next entry, which must be of kind k; otherwise the replay has left
    // the recorded session and the run ends with a message.
    const Entry& take(Kind k);
    [[noreturn]] void leave(const std::string& why) const;
    static const char* kind_name(Kind k);

    Input& live;
    bool fast = false;
    std::string file_name;
    std::vector<Entry> entries;
    std::size_t next = 0;
    int end_line = 0;
    int end_status = 0;
    bool cut = false;         // cut by a lost display or window: a replay ends at the cut
    bool cut_window = false;  // cut by a destroyed window, not a lost connection
    FramePacing session_pacing = FramePacing::classic;
    bool session_corner_assist = false;
    bool session_smooth_motion = false;
    bool session_continue = false;
    bool has_pad_lines = true;  // versions 1 and 2 have none
    std::vector<Uint8> key_state;
};

#endif
