// Recording a session: an input source that passes every question the game
// asks of the keyboard, the event queue and the clocks on to the live source
// and writes each answer, in order, as one line of a plain text file. A
// Playback of that file gives the game the same answers again, so the game
// plays exactly the same session. docs/RECORDING.md describes the format.
#ifndef QUENDRIK_RECORDER_H
#define QUENDRIK_RECORDER_H

#include <SDL.h>

#include <ctime>
#include <string>

#include "atomic_file.h"
#include "bindings.h"
#include "frame.h"
#include "input.h"

// The first line of every session file; the number is the format version.
// Version 2 names the frame pacing rule on its second line ("pacing even")
// and records the window's focus events; version 1 files, which have
// neither, were all made with the classic rule and still play back.
// Version 3 carries the gamepad as well: a "pad" line for every sample of
// it and its events; files of versions 1 and 2, made before the game read a
// pad, still play back (with no pad).
extern const char* const session_magic;  // "quendrik-session"
// Version 4 names the keys and pad buttons of play on its third line
// ("bindings north=up ... pad strike=a ...") and records mouse clicks; files
// of versions 1 to 3 were all played with the classic controls.
constexpr int session_version = 4;
constexpr int oldest_session_version = 1;

// Writes one event the way a session file holds it: "none" for no event,
// "keydown SYM MOD UNICODE SCANCODE", "keyup ...", "quit", "active GAIN
// STATE" for a focus or minimise change, the pad's "joyaxis AXIS VALUE",
// "joyhat HAT VALUE", "joybuttondown BUTTON" and "joybuttonup BUTTON", or
// "other TYPE" for the event types the game only drops.
std::string format_event(const SDL_Event* event);

// Writes one sample of the pad: "pad none" without a pad, else "pad X Y HAT
// BUTTONS" (the stick's axes, the D-pad's bits, the held buttons' bits).
std::string format_pad(const PadState& pad);

class Recorder : public Input {
  public:
    // Passes every call on to source (not owned) and records the answers in
    // the file at path, after a line naming the pacing rule the session is
    // played with, lines after it naming whether corner assist, smooth motion
    // and the continue after a death are on, and one naming the bindings of
    // play. ok() tells whether the file could be begun.
    //
    // The session is written to a temporary file beside path, which takes
    // path's place when the session ends or is cut (finish(), cut()). A
    // session that never started (the game ended before it asked its input
    // anything: no window, no sound device) and a recording that could not be
    // written in full leave the old file at path as it was.
    // The others name whether the pictures between turns were shown, the
    // bindings of play and whether a death offered a continue. A game that
    // does not pause when the window loses the focus says so in its file
    // ("pause_on_focus_loss off"), so that its replay does not pause either.
    Recorder(Input& source, const std::string& path, FramePacing pacing, bool corner_assist,
             bool smooth_motion = false, const Bindings& bindings = Bindings::classic(),
             bool continue_after_death = false, bool pause_on_focus_loss = true);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    bool ok() const { return out.is_open() || finished; }
    // Why the file could not be written: "FILE: reason".
    const std::string& error() const { return error_text; }
    const std::string& path() const { return file_name; }

    void pump_events() override;
    const Uint8* get_key_state(int* numkeys) override;
    SDLMod get_mod_state() override;
    int poll_event(SDL_Event* event) override;
    Uint32 get_ticks() override;
    void delay(Uint32 ms) override;
    std::time_t get_time() override;
    void open_pad() override;
    PadState get_pad_state() override;
    std::string get_pad_name() override;

    // Closes the session with the exit status the game ends with. Only the
    // first call writes; the file is complete afterwards. False (with
    // error() saying so) when the file could not be written in full.
    bool finish(int status);

    // Closes a session the game could not finish, with the line
    // "cut REASON STATUS" instead of the end line. Only the first finish or
    // cut writes.
    bool cut(const char* reason, int status);

  private:
    void line(const std::string& text);
    // Checks the last write; false after a failure. A failed write (the
    // disk is full, the file system went away) is written to standard error
    // at once, in one line; the game plays on, nothing more is recorded, and
    // finish() and cut() report false.
    bool check_written();

    Input& source;
    std::string file_name;
    std::string error_text;
    AtomicFile out;
    bool started = false;  // the game has asked its input something
    bool finished = false;
    bool write_failed = false;
};

#endif
