// The Controls page, opened from the options page: a row per action of
// play with its two keys and its pad button, the classic and WASD presets
// and "Back"; the pad's name and the buttons held on it. Enter on an action,
// then a key or a pad button, binds it; Escape cancels, and Escape again
// goes back. Every change acts at once, through the caller.
#ifndef QUENDRIK_CONTROLS_PAGE_H
#define QUENDRIK_CONTROLS_PAGE_H

#include <SDL.h>

#include <functional>
#include <string>

#include "controls_menu.h"
#include "page_end.h"

class HeldKeys;
class Screen;

class ControlsPage {
  public:
    // Takes the new bindings into play and keeps them (the settings file).
    using Apply = std::function<void(const Bindings& now)>;

    // keyboard: the keys held as the page opens (see PageLoop); may be null.
    explicit ControlsPage(Screen& scr, HeldKeys* keyboard = nullptr)
        : screen(&scr), keyboard(keyboard) {}

    // Shows the page for *live until the player goes back (go_on) or closes
    // the window (leave); *live then holds the bindings as changed.
    PageEnd run(Bindings* live, const Apply& apply);

    // Draws the whole page and presents it.
    void draw(const ControlsMenu& m);

    // The row and column under a point of the picture; false off the rows.
    static bool cell_at(int x, int y, int* row, int* column);

  private:
    Screen* screen;
    HeldKeys* keyboard;
    std::string pad_name;
    Uint32 held_buttons = 0;  // bit i while pad button i is held
};

#endif
