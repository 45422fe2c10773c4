// Quit requests from outside the window: the session ending (SIGHUP, SIGTERM
// at log-out or shutdown) or Ctrl-C in the terminal (SIGINT). The handlers
// only note the signal; the live input layer hands it to the game as a quit
// event, the same event the window's close button gives, so the frame loop
// and the pages end the game in order, and a recorded session records the
// request as an event line.
#ifndef QUENDRIK_QUIT_SIGNAL_H
#define QUENDRIK_QUIT_SIGNAL_H

// Puts the handlers for SIGTERM, SIGINT and SIGHUP in place. Called before
// SDL starts, so that SDL leaves them alone.
void install_quit_signals();

// The number of a signal that arrived and was not yet taken, or 0; taking it
// clears it, so one signal gives one quit request.
int take_quit_signal();

// "SIGTERM", "SIGINT", "SIGHUP", or "signal N".
const char* quit_signal_name(int sig);

#endif
