// The display: the video library, the window, blits, black rectangles, frame
// presentation and text in the fixed-cell and strip fonts.
//
// The game draws a 640 by 480 16-bit picture, a surface of its own that every
// copy of the display shares. Presenting a frame copies the picture into the
// window at a whole-number scale, nearest neighbour, so each game pixel is an
// exact N by N block: in a window of N times the picture's size, or
// fullscreen at the largest scale that fits, centred on black.
#ifndef QUENDRIK_SCREEN_H
#define QUENDRIK_SCREEN_H

#include <SDL.h>

#include <memory>
#include <string>

#include "SFont.h"
#include "coolfont.h"
#include "display_choice.h"
#include "frame.h"
#include "misc.h"

class Screen : public Coolfont {
  public:
    // Starts SDL (exit 1 with a message when it cannot), sets the caption
    // "Project Quendrik" and loads the fixed-cell font and the two strip fonts.
    Screen();
    // A copy is constructed like a fresh Screen and then shares other's
    // window surface and strip fonts, as after assignment.
    Screen(const Screen& other);
    // Shares source's window surface and strip fonts; the fixed-cell font
    // stays this object's own. Self-assignment changes nothing.
    Screen& operator=(const Screen& source);
    // The window surface belongs to SDL and is never freed here; the picture
    // and the strip fonts go when the last Screen sharing them goes.
    ~Screen() override;

    // Makes the w by h picture at d bits per pixel and opens the window for
    // it as choice says (a failure through fatal_exit, status 1, when it
    // cannot). Returns 1.
    int configure(int w, int h, int d, const DisplayChoice& choice = DisplayChoice());
    // Presents the picture, or only the part dest of it; each counts as a
    // presented frame for the frame digests.
    void update_screen();
    void update_rect(SDL_Rect dest);
    // Presents the whole picture as a picture between frames (smooth motion),
    // which the frame digests do not count.
    void show_picture();

    // A short line over the picture (the screenshot key's note), shown on
    // every frame presented until it is cleared; it is never drawn into the
    // picture, so nothing of the game sees it. Both present the picture at
    // once.
    void set_note(const std::string& text);
    void clear_note();
    bool has_note() const;

    // Scale and fullscreen, changed at any time: the window is opened anew
    // and the current picture shown in it. The pacing part is not the
    // display's and is kept as given. Before configure it does nothing
    // (configure takes the first choice).
    void set_display_choice(const DisplayChoice& choice);
    DisplayChoice get_display_choice() const;
    // F11 and Alt+Enter: fullscreen on or off.
    void toggle_fullscreen();
    // The scale the picture is shown at now, and where its top-left corner
    // lies in the window (0, 0 except when fullscreen).
    int get_scale() const;
    SDL_Rect picture_place() const;
    // The largest whole scale at which a window of the w by h picture fits
    // the desktop's usable area (1 when none does): the desktop as it was
    // when the window was first opened, or as it is now before that.
    int largest_window_scale(int w, int h) const;
    // How many times a second the display the window is on refreshes; 0
    // when the video driver cannot tell (the dummy driver, no SDL 2).
    int refresh_rate() const;

    int get_height() const { return height; }
    int get_width() const { return width; }
    int get_depth() const { return depth; }
    // The picture everything is drawn on.
    SDL_Surface* get_screen() const { return screen; }
    const SFont_Font* get_yfont() const { return YFont.get(); }
    const SFont_Font* get_bfont() const { return BFont.get(); }

    // Blits onto the window surface; each returns 1, and prints a line to
    // standard output when the blit fails. Only dest's position is used.
    int draw(SDL_Surface* s, SDL_Rect src, SDL_Rect dest);
    int blit(SDL_Surface* s, SDL_Rect dest);
    int blit_part(SDL_Surface* s, SDL_Rect src, SDL_Rect dest);
    int blit_map(SDL_Surface* s, SDL_Rect src);    // src goes to the top-left corner
    int blankblit(SDL_Surface* s, SDL_Rect dest);  // blank(dest), then blit
    // Fills dest with black.
    void blank(SDL_Rect dest);
    // Darkens dest of the picture to a quarter of its brightness (black on a
    // picture that is not 16 bits deep); cut to the picture.
    void darken(SDL_Rect dest);

    // Fixed-cell text: scale 1 without rounding, larger scales rounded.
    void write(const char* string, int x, int y, int color, int scale);
    int textwidth(const char* string, Uint8 size);

    // Strip-font text: YFont (yellow) and BFont (blue).
    void writesy(const char* string, int x, int y);
    int textwidthsy(const char* string);
    void writesb(const char* string, int x, int y);
    int textwidthsb(const char* string);

  private:
    // The picture with the note over it, or null without a note.
    const SDL_Surface* noted_picture();

    int height = 0;
    int width = 0;
    int depth = 0;
    std::shared_ptr<SFont_Font> YFont;
    std::shared_ptr<SFont_Font> BFont;
    SDL_Surface* screen = nullptr;
    // The picture and the window it is shown in, shared by every copy.
    struct Window;
    std::shared_ptr<Window> window;
};

#endif
