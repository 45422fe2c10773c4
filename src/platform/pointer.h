// The mouse on the menus and pages: the pointer shows over a page and hides
// in play, and a click comes to the game in the pixels of its 640x480
// picture, wherever the window shows it (a scale, fullscreen's black bars).
// The live input turns a click into picture pixels before anything else sees
// it, so a recorded session holds and replays the same click whatever the
// window of the replay.
#ifndef QUENDRIK_POINTER_H
#define QUENDRIK_POINTER_H

#include <SDL.h>

// Where the display shows the picture: its top-left corner in the window and
// its scale. The display sets it whenever it opens the window.
void set_picture_place(int ox, int oy, int scale);

// A mouse button event's position from window pixels into picture pixels;
// a point on the black bars around the picture is outside it (negative, or
// past its size). Other events are left alone.
void to_picture(SDL_Event* event);

// The pointer over the window, shown on the pages and hidden in play: it
// also lets mouse button presses into the event queue (or keeps them out).
// Only a change reaches SDL.
void show_pointer(bool on);
// Whether the pointer is meant to show (the display opens a window with it so).
bool pointer_shown();

// A press of the left mouse button; *x and *y its place in the picture.
bool pointer_click(const SDL_Event& event, int* x, int* y);

#endif
