// The screenshot key: F12, or PrintScreen where the desktop leaves it to the
// game, in play and on every page. The picture as the player sees it, at the
// window's scale, goes into the desktop's pictures folder under quendrik/ as
// a PNG named by the time; a short note shows on screen for a second and one
// line on standard output names the file.
#ifndef QUENDRIK_SCREENSHOT_H
#define QUENDRIK_SCREENSHOT_H

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <string>

class Screen;

// The picture (16 bits a pixel) at a whole scale, each pixel an exact scale
// by scale block, as a PNG file's bytes (8-bit red, green and blue, the
// colours the window shows). False with a reason when it cannot be made.
bool encode_png(const SDL_Surface* picture, int scale, std::string* png, std::string* error);

// "quendrik-2026-12-26_11-03-12.png" for the local time t; a second shot in
// the same second gets "-2", "-3" before the ".png" (n is 1 for the first).
std::string screenshot_name(std::time_t t, int n);

// Whether the event is a press of the screenshot key.
bool is_screenshot_key(const SDL_Event& event);

class Screenshots {
  public:
    // Shots of screen's picture (not owned) into folder (made when missing).
    Screenshots(Screen& screen, std::string folder);

    // Sees every event the player gives, and null when there is none: takes
    // (returns true for) a press of the screenshot key and saves the shot,
    // and clears the note once its second is over.
    bool watch(const SDL_Event* event);

    // Saves the picture now; the file's path, or empty after one line on
    // standard error saying why not.
    std::string take();

  private:
    Screen& screen;
    std::string folder;
    std::chrono::steady_clock::time_point note_until;
};

#endif
