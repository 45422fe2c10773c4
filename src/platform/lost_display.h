// The connection to the X display going away under the game (the X server
// ended, the session closed, a remote connection dropped), or the game's
// window destroyed from outside. Xlib cannot go on after the first, and
// SDL's shutdown would wait on the dead connection for ever. So the game
// ends on the spot: whatever must not be lost (the end of a recording) is
// written, one line goes to standard error, and the process ends without
// SDL_Quit or the exit handlers.
#ifndef QUENDRIK_LOST_DISPLAY_H
#define QUENDRIK_LOST_DISPLAY_H

#include <string>

// The exit status after a lost display or window (EX_IOERR).
constexpr int lost_display_status = 74;

// What was lost, for the hook and the end of a recording.
enum class DisplayLoss {
    connection,  // the X connection failed
    window,      // the connection lives, but X refused a request on the
                 // game's window: it was destroyed from outside
};

// The reason word a recording is cut with: "display-lost", "window-lost".
const char* display_loss_word(DisplayLoss what);

// Runs before the process ends on a lost display or window. It must not
// call SDL or Xlib; it is called at most once.
using lost_display_hook = void (*)(DisplayLoss what);
void set_lost_display_hook(lost_display_hook hook);

// Watches the display connection from now on, and takes over Xlib's
// handling of request errors, which would exit() into an SDL shutdown on a
// window that is gone. Called once SDL has opened its window, so that the
// game's watchers are the ones in place.
void watch_display_connection();

// One more line for standard error after the message of a lost display
// (the hook may set it: where this game is kept); empty for none.
void set_lost_display_last_line(const std::string& line);

// The end of the game on a lost display or window: the hook, one line on
// standard error (message) and the last line when one is set, and the end
// of the process with lost_display_status, without exit handlers. Never
// returns.
[[noreturn]] void display_lost(DisplayLoss what, const char* message);

#endif
