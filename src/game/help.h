// The full-screen pages that interrupt play: level start, help with the
// picture legend of the tile kinds, the story and the death page. Each waits
// for the space bar; Escape or closing the window leaves the game (PageEnd::leave).
#ifndef QUENDRIK_HELP_H
#define QUENDRIK_HELP_H

#include <SDL.h>

#include <string>
#include <vector>

#include "bindings.h"
#include "page_end.h"

class HeldKeys;
class Screen;
class Sound;
class Tiles;
class Tiledata;

class Help {
  public:
    // keyboard: the keys the game knows to be held (PageLoop); null for none.
    Help(Screen& scr, Sound* snd, Tiles& t, HeldKeys* keyboard = nullptr);

    // "Ready for level N?", and the level's title beneath it when it has one.
    [[nodiscard]] PageEnd new_level(int level, const std::string& title = "");
    // music 0: pause all sound first and resume it at the end; otherwise
    // the sound is left alone.
    [[nodiscard]] PageEnd help(int music);
    [[nodiscard]] PageEnd intro(int music);
    [[nodiscard]] PageEnd dead();
    // The next page plays this sample once its sound is paused (the exit
    // reached, the hero's death): the page's own moment keeps its sound.
    void sound_on_next_page(const char* sample) { next_sample = sample ? sample : ""; }

    // The story page's thirteen lines and where they stand.
    static const int story_lines = 13;
    static const char* const story[story_lines];
    static const int story_y[story_lines];
    // Below the help page's classic legend: where a strike lands.
    static const int strike_help_lines = 2;
    static const char* const strike_help[strike_help_lines];

    // The help page's line of the player's own keys, below the classic
    // text at own_keys_y (above the legend): "" for the classic keys, else
    // the keys of play as bound, at most own_keys_width characters.
    static std::string own_keys_line(const Bindings& b);
    static constexpr int own_keys_y = 96;
    static constexpr std::size_t own_keys_width = 76;

  private:
    void blank_page();
    void centred(const char* text, int y);
    void text(const char* s, int x, int y);
    // Draws the top-left 32 by 32 of image `image` of the kind at (x, y).
    void picture(int index, int image, int x, int y);
    // A legend row over the tile indices first..last from x = 100, skipping
    // placeholder kinds without a gap.
    void picture_row(const char* label, int first, int last, int image, int line);
    PageEnd wait_for_space();
    void pause_sound();
    void resume_sound();
    void play_next_sample();
    std::string next_sample;

    Screen* screen;
    Sound* sound;
    Tiles* tiles;
    HeldKeys* keyboard;
    Tiledata* tiledata = nullptr;
};

#endif
