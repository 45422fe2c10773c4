// The menu page: title, hero picture, a credit line and a column of image
// buttons (New, Options, Quit, and Resume during play, or after a death our
// "Continue at level N"). Up and Down move the
// highlight, which pulses; Enter picks; Escape or closing the window leaves the
// game (LEAVE).
#ifndef QUENDRIK_MENU_H
#define QUENDRIK_MENU_H

#include <SDL.h>

#include <memory>
#include <string>

class HeldKeys;
class Screen;
class Sound;

class Menu {
  public:
    // LEAVE: Escape or a closed window; the game ends in order.
    enum Choice { LEAVE = -1, NEW = 0, OPTIONS = 1, QUIT = 2, RESUME = 3, CONTINUE = 4 };

    // keyboard: the keys the game knows to be held (PageLoop); null for none.
    Menu(Screen& scr, Sound* snd, HeldKeys* keyboard = nullptr);
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Loads the ten pictures, fixes the button rectangles and loads the menu
    // music. Stops at the first picture that does not load (menu_loaded stays 0).
    void load_menu_data();
    // Shows the menu with start_selection highlighted (3 adds Resume) and
    // returns the chosen button, or LEAVE. A continue_level above 0 adds a
    // fourth button, "Continue at level N", in Resume's place (CONTINUE).
    int run(int start_selection, int continue_level = 0);
    // The fourth button's text after a death.
    static std::string continue_label(int level);

    int get_current_alpha() const { return current_alpha; }
    int get_alpha_direction() const { return alpha_direction; }
    int get_menu_loaded() const { return menu_loaded; }
    SDL_Rect get_choice_rect(int i) const { return choice_rects[i]; }

    // One pulse step: the alpha after `alpha` moving up (`rising` 1) or down (0),
    // between 155 and 245 in steps of 10, each end held for two steps.
    static void next_alpha(int* alpha, int* rising);

    static const char* const credit_line;

  private:
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    using Picture = std::unique_ptr<SDL_Surface, SurfaceFree>;

    void draw_buttons(int count);
    // The continue button's picture, lit or not, with its text.
    void draw_continue(bool lit);
    // The button of the first count under a point of the picture; -1 for none.
    int button_at(int x, int y, int count) const;
    void draw_picture(SDL_Surface* s, int x, int y);

    Screen* screen;
    Sound* sound;
    HeldKeys* keyboard;
    int current_selection = 0;
    int current_alpha = 255;
    int alpha_direction = 0;
    int menu_loaded = 0;
    SDL_Rect choice_rects[4];
    Picture menu_choices[4][2];
    Picture blank[2];  // the frame of a button without its word
    int continue_level = 0;
    Picture title;
    Picture char_image;
    std::string sfx = "data/sounds/samples/shot.wav";
    std::string bgm = "data/sounds/abibeat.mod";
};

#endif
