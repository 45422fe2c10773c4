// A real display on SDL's dummy video driver, with fonts made for testing,
// and a scripted input source that feeds events to the modal pages.
#ifndef QUENDRIK_DISPLAY_FIXTURE_H
#define QUENDRIK_DISPLAY_FIXTURE_H

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "input.h"
#include "screen.h"
#include "testutil.h"

// Fixed-cell test font: every printable glyph is a solid block 5 cells wide,
// the blank is 3 cells wide and empty, so text is easy to find by its pixels.
inline void write_block_font(const std::string& name = "font/fontdata") {
    std::string text;
    for (int code = 0; code < 127; ++code) {
        bool blank = code == ' ';
        text += blank ? "3\n" : "5\n";
        for (int r = 0; r < 11; ++r) text += blank ? "0 0 0 0 0 0 0\n" : "X X X X X 0 0\n";
    }
    write_file(name, text);
}

// Strip test font: glyphs "!" to "~" each 8 pixels wide and solid in `rgb`,
// between 1-pixel magenta markers; 12 pixels high (11 drawn rows).
inline void write_strip_font(const std::string& name, Uint32 rgb) {
    const int glyphs = 94, w = glyphs * 9 + 1, h = 12;
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xff0000, 0x00ff00, 0x0000ff, 0);
    if (!s) throw std::runtime_error("cannot make the strip font");
    SDL_FillRect(s, nullptr, 0);
    for (int k = 0; k <= glyphs; ++k) {
        SDL_Rect marker = {static_cast<Sint16>(k * 9), 0, 1, 1};
        SDL_FillRect(s, &marker, 0xff00ff);
        if (k < glyphs) {
            SDL_Rect body = {static_cast<Sint16>(k * 9 + 1), 1, 8, h - 2};
            SDL_FillRect(s, &body, rgb);
        }
    }
    std::string::size_type slash = name.rfind('/');
    if (slash != std::string::npos) write_file(name.substr(0, slash) + "/.keep", "");
    // The image loader knows the picture by its contents, not by its name.
    SDL_SaveBMP(s, name.c_str());
    SDL_FreeSurface(s);
}

// An 8-bit picture of w by h in one palette colour, saved under `name`.
inline void write_picture(const std::string& name, int w, int h, SDL_Color c) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
    if (!s) throw std::runtime_error("cannot make a picture");
    SDL_Color colors[2] = {{0, 0, 0, 0}, c};
    SDL_SetColors(s, colors, 0, 2);
    SDL_FillRect(s, nullptr, 1);
    std::string::size_type slash = name.rfind('/');
    if (slash != std::string::npos) write_file(name.substr(0, slash) + "/.keep", "");
    SDL_SaveBMP(s, name.c_str());
    SDL_FreeSurface(s);
}

// A short silent WAV, which the mixer also plays as music.
inline void write_wav(const std::string& name) {
    const int frames = 2205;
    std::string d;
    auto u32 = [&](Uint32 v) {
        for (int i = 0; i < 4; ++i) d += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](Uint16 v) {
        d += static_cast<char>(v & 0xff);
        d += static_cast<char>(v >> 8);
    };
    d += "RIFF";
    u32(36 + frames * 2);
    d += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    d += "data";
    u32(frames * 2);
    d += std::string(frames * 2, '\0');
    write_file(name, d);
}

// Fonts for a display in the current directory.
inline void write_display_fonts() {
    write_block_font();
    write_strip_font("font/24P_Arial_NeonYellow.png", 0xffff00);
    write_strip_font("font/24P_Copperplate_Blue.png", 0x0000ff);
}

// Raw 16-bit pixel of the window surface.
inline Uint16 pixel(SDL_Surface* s, int x, int y) {
    SDL_LockSurface(s);
    Uint16 v = static_cast<const Uint16*>(s->pixels)[y * (s->pitch / 2) + x];
    SDL_UnlockSurface(s);
    return v;
}

// Counts the pixels of colour c in the rectangle (x, y, w, h).
inline int count_color(SDL_Surface* s, int x, int y, int w, int h, Uint16 c) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (pixel(s, i, j) == c) ++n;
    return n;
}

// Columns [x0, x1) of row y that are not black.
inline std::vector<int> lit_columns(SDL_Surface* s, int y, int x0 = 0, int x1 = 640) {
    std::vector<int> cols;
    for (int x = x0; x < x1; ++x)
        if (pixel(s, x, y) != 0) cols.push_back(x);
    return cols;
}

// Key presses and quit requests for a modal page, one per poll; the clock
// stands still except for the page's own delays. Running out of script is a
// test failure, reported as an exception so a page never waits forever.
class ScriptedInput : public Input {
  public:
    std::deque<SDL_Event> events;
    Uint32 now = 0;
    std::time_t calendar = 0;
    int polls = 0;
    int delays = 0;
    std::function<void(int)> on_poll;  // called before each poll with its number

    ScriptedInput& key(SDLKey sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
        events.push_back(e);
        return *this;
    }
    ScriptedInput& release(SDLKey sym) {
        key(sym);
        events.back().type = SDL_KEYUP;
        events.back().key.type = SDL_KEYUP;
        events.back().key.state = SDL_RELEASED;
        return *this;
    }
    // A press of the left mouse button at (x, y) in the picture's pixels,
    // as the live input hands it on.
    ScriptedInput& click(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = static_cast<Uint16>(x);
        e.button.y = static_cast<Uint16>(y);
        events.push_back(e);
        return *this;
    }
    // A pad button pressed (or released).
    ScriptedInput& pad_button(int button, bool down = true) {
        SDL_Event e{};
        e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        e.jbutton.type = e.type;
        e.jbutton.button = static_cast<Uint8>(button);
        e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        events.push_back(e);
        return *this;
    }
    ScriptedInput& quit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        events.push_back(e);
        return *this;
    }
    ScriptedInput& idle(int passes) {
        for (int i = 0; i < passes; ++i) {
            SDL_Event e{};
            e.type = SDL_USEREVENT;
            events.push_back(e);
        }
        return *this;
    }
    int poll_event(SDL_Event* e) override {
        if (on_poll) on_poll(polls);
        ++polls;
        if (events.empty()) throw std::runtime_error("the page asked for more input than scripted");
        *e = events.front();
        events.pop_front();
        return 1;
    }
    void pump_events() override {}
    Uint32 get_ticks() override { return now; }
    std::time_t get_time() override { return calendar; }
    void delay(Uint32 ms) override {
        now += ms;
        ++delays;
    }
};

// A scratch directory with test fonts and a configured 640 by 480 display,
// and a scripted input in place while it lives.
class TestDisplay {
  public:
    ScratchDir dir;
    ScriptedInput in;

    TestDisplay() {
        // Headless whatever the environment says otherwise.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The mixer runs a thread of its own: a death test must start its
        // child afresh rather than fork this process as it stands.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // As in the game, every end of the process shuts SDL (and with it
        // the mixer's thread) down first.
        static const bool quit_registered = std::atexit(SDL_Quit) == 0;
        (void)quit_registered;
        write_display_fonts();
        screen_.reset(new Screen());
        screen_->configure(640, 480, 16);
        set_input(&in);
    }
    ~TestDisplay() { set_input(nullptr); }
    Screen& screen() { return *screen_; }
    SDL_Surface* surface() { return screen_->get_screen(); }
    // Fills the whole window with one raw colour.
    void fill(Uint16 c) { SDL_FillRect(surface(), nullptr, c); }

  private:
    std::unique_ptr<Screen> screen_;
};

#endif
