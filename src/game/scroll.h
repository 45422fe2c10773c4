// The scroll reader: one of the hero's sayings, picked at random from
// "data/druxism.txt", word-wrapped at 60 characters and shown 12 lines to a
// page in the large fixed-cell font. Up and Down scroll, Enter leaves,
// Escape or closing the window leaves the game.
#ifndef QUENDRIK_SCROLL_H
#define QUENDRIK_SCROLL_H

#include <SDL.h>

#include <istream>
#include <string>
#include <vector>

#include "page_end.h"

class HeldKeys;
class Screen;
class Sound;

class Scroll {
  public:
    static const int line_length = 60;

    // keyboard: the keys the game knows to be held (PageLoop); null for none.
    Scroll(Screen& scr, Sound* snd, HeldKeys* keyboard = nullptr);

    // Appends the sayings of "data/druxism.txt"; a missing file adds none.
    void load_data();
    // Shows one saying until Enter (go on) or Escape or a closed window (leave).
    [[nodiscard]] PageEnd display();

    int get_num_entries() const { return num_entries; }
    const std::vector<std::string>& get_sayings() const { return druxism; }
    const std::vector<std::string>& get_lines() const { return plines; }

    // The sayings of a sayings file read from in: the first line is a header,
    // a line holding "#####" ends a saying, every other line is appended to it.
    static std::vector<std::string> read_sayings(std::istream& in);
    // Breaks a saying into lines of at most 60 characters, each ending after
    // the last blank that fits; a run of 60 without a blank is cut at 60.
    static std::vector<std::string> wrap(const std::string& saying);
    // Lines that fit on one page of a display `height` pixels high (12 at 480).
    static int page_capacity(int height);
    // The first line shown after moving from `first` by delta (+1 down, -1 up).
    static int scroll_to(int first, int delta, int num_lines, int page_length);

  private:
    void draw_page(int first, int page_length, bool long_footer);

    Screen* screen;
    Sound* sound;
    HeldKeys* keyboard;
    int num_entries = 0;
    std::vector<std::string> druxism;
    std::vector<std::string> plines;
    std::string bgm = "data/sounds/abibeat.mod";
};

#endif
