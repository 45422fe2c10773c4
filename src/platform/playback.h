// Playing a recorded session: an input source that answers the game's
// questions from a session file written by Recorder instead of from the
// keyboard and the clocks. The whole file is read and checked before the game
// starts, then read again line by line as the game asks, so memory stays flat
// however long the session; during the game every question must be the one
// the file holds next, so a replay that leaves the recorded session stops at
// once with the file and line where it happened.
#ifndef QUENDRIK_PLAYBACK_H
#define QUENDRIK_PLAYBACK_H

#include <SDL.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bindings.h"
#include "frame.h"
#include "input.h"

// Exit status of a playback whose file is unusable or that leaves its file.
constexpr int bad_session_status = 65;

class Playback : public Input {
  public:
    // live (not owned) still pumps the window system, so that a visible
    // window stays alive, and sleeps the recorded delays unless fast is set.
    explicit Playback(Input& live);
    ~Playback() override;
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // Opens a session file and checks all of it; false with "FILE:LINE:
    // reason" in *error when it cannot be read (not a regular file, a line
    // longer than 4 KiB), is of another version or does not parse.
    bool load(const std::string& path, std::string* error);
    // The same from the text of a session held in memory; name is used in
    // the messages.
    bool load_text(const std::string& text, const std::string& name, std::string* error);

    // The pacing rule the session was recorded with: the one its file names,
    // classic for a version 1 file.
    FramePacing pacing() const { return session_pacing; }
    // Whether the recorded game paused when the window lost the focus: yes
    // unless its file says "pause_on_focus_loss off".
    bool pause_on_focus_loss() const { return focus_pause; }
    // Whether the session was played with corner assist: what the line after
    // the pacing names, off for a file without it (made before the assist).
    bool corner_assist() const { return session_corner_assist; }
    // Whether the session was shown with smooth motion (what its line after
    // the pacing names; off for a file without it). A replay plays the same
    // turns either way.
    bool smooth_motion() const { return session_smooth_motion; }
    // The keys and pad buttons of play the session was recorded with: the
    // ones its file names, the classic ones for a file of version 1 to 3.
    const Bindings& bindings() const { return session_bindings; }
    // Whether the menu after a death offered a continue: what a line after
    // the pacing names, off for a file without it (made before continues).
    bool continue_after_death() const { return session_continue; }

    // No sleeping: the session runs as fast as the game can play it.
    void set_fast(bool f) { fast = f; }

    // Watching a kept game in the window: at every sleep the player's keys
    // are read (Space pauses and goes on, Right plays 4 times as fast and
    // back, Escape stops); the end of the session, a cut, a session the
    // game leaves or a quit signal stop the watching instead of ending the
    // program. Once stopped, the game is asked to end in order (a quit
    // request), and the checks of a replay do not apply.
    void set_watching(bool on);
    bool watch_stopped() const { return stopped; }
    // The window was closed (or a quit signal came) while watching: the
    // player wants to leave, not go back to the menu.
    bool watch_quit() const { return quit_asked; }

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
    std::string get_pad_name() override;

    // True when the game has taken every recorded answer.
    bool at_end() const { return ahead.kind == END || ahead.kind == CUT; }
    // The exit status written at the end of the recording.
    int recorded_status() const { return end_status; }

    // "FILE:LINE" of the entry the game takes next (of the end line when all
    // are taken).
    std::string position() const;

    // The lines of a session, from a file or from memory.
    class Lines;

  private:
    enum Kind { PUMP, KEYS, MOD, EVENT, TICKS, DELAY, TIME, PAD, PADNAME, END, CUT, NONE };
    struct Entry {
        Kind kind = NONE;
        int line = 0;
        long long value = 0;                      // mod, ticks, delay, time; the end status
        std::vector<std::pair<int, Uint8>> keys;  // held keys and their values
        SDL_Event event{};
        bool has_event = false;
        PadState pad;
        std::string text;         // a pad's name
        bool cut_window = false;  // a cut by a destroyed window, not a lost connection
    };
    // How one kind of line is read: its first word and its reader.
    struct LineKind;
    static const LineKind line_kinds[];

    // Checks the whole session, then reads it again from its start for the
    // game.
    bool begin(std::unique_ptr<Lines> source, std::string* error);
    // The header lines: the version, the pacing, the corner assist.
    bool read_header(std::string* error);
    // The next entry, skipping comments and blank lines; false with
    // "FILE:LINE: reason" when a line does not parse or the file ends
    // without its end line.
    bool read_entry(Entry* e, std::string* error);
    // The next entry, which must be of kind k; otherwise the replay has left
    // the recorded session and the run ends with a message.
    Entry& take(Kind k);
    // Ends the replay through fatal_exit: the place in the file and why.
    [[noreturn]] void leave(const std::string& why) const;
    // Watching: stops (saying why, when given) and answers k as after the stop.
    Entry& stop_watching(Kind k, const std::string& why);
    Entry& filler_for(Kind k);
    void watch_keys();
    void watch_sleep(Uint32 ms);
    static const char* kind_name(Kind k);

    Input& live;
    bool fast = false;
    std::string file_name;
    std::unique_ptr<Lines> lines;
    std::string pushed_back;  // an entry's line the header reader read too far
    int pushed_line = 0;
    Entry ahead;  // the entry the game takes next
    Entry taken;  // the one it took last
    int end_status = 0;
    FramePacing session_pacing = FramePacing::classic;
    bool session_corner_assist = false;
    bool session_smooth_motion = false;
    Bindings session_bindings = Bindings::classic();
    bool session_continue = false;
    bool has_pad_lines = true;  // versions 1 and 2 have none
    bool focus_pause = true;
    std::vector<Uint8> key_state;
    bool watching = false;
    bool stopped = false;     // watching has stopped
    bool quit_asked = false;  // ... because the player closed the window
    bool paused = false;      // Space while watching
    bool quick = false;       // Right while watching: 4 times as fast
    bool quit_given = false;  // the last filler event was a quit request
    long long last_ticks = 0;
    long long last_time = 0;
    Entry filler{};
    // At its pace a playback keeps the session's clock: the real time when
    // the recorded clock read ticks_origin, and whether the clock was read
    // since the last sleep.
    void paced_sleep(Uint32 ms);
    bool anchored = false;
    bool ticks_read = false;
    Uint32 real_origin = 0;
    long long ticks_origin = 0;
};

#endif
