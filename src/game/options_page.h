// The options page, opened from the menu's Options button: the settings in
// rows (the volumes, sound, window scale, fullscreen, frame pacing, pause on
// focus loss, ..., keep recordings), "Watch the last game", "Controls" (the
// page of the bindings) and "Back", 14 rows. Up and Down choose a
// row, Left and Right change it, Enter switches or confirms; Escape or Back
// returns to the menu. Every change acts at once, through the caller.
#ifndef QUENDRIK_OPTIONS_PAGE_H
#define QUENDRIK_OPTIONS_PAGE_H

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "options_menu.h"
#include "page_end.h"

class HeldKeys;
class Screen;
class Sound;

class OptionsPage {
  public:
    // Acts on the one setting that changed (volumes, display, pacing) and
    // keeps it (the settings file); live holds every setting as it is now.
    using Apply = std::function<void(const Settings& live, SettingKey changed)>;

    // keyboard: the keys the game knows to be held (PageLoop); null for none.
    OptionsPage(Screen& scr, Sound* snd, HeldKeys* keyboard = nullptr);

    // Shows the page for *live until the player goes back (go_on) or closes
    // the window (leave); *live then holds the settings as changed. F11 or
    // Alt+Enter switch fullscreen here as on every page: the row shows it,
    // and like F11 in play it is not kept in the settings file.
    PageEnd run(Settings* live, const Apply& apply);

    // Draws the whole page for m and presents it.
    void draw(const OptionsMenu& m);

    // Opens the Controls page from its row; without it the row does nothing.
    using OpenControls = std::function<PageEnd()>;
    void set_controls(const OpenControls& open) { open_controls = open; }

    // The row under a point of the picture, and whether the point is on its
    // left or right arrow (-1, 1) or elsewhere on the row (0); false off
    // the rows.
    static bool row_at(int x, int y, int* row, int* arrow);

  private:
    Screen* screen;
    Sound* sound;
    HeldKeys* keyboard;
    std::string sfx = "data/sounds/samples/shot.wav";
    OpenControls open_controls;
};

#endif
