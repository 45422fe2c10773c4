// The display: the video library, the 640 by 480 window, blits, black
// rectangles, frame presentation and text in the fixed-cell and strip fonts.
#ifndef QUENDRIK_SCREEN_H
#define QUENDRIK_SCREEN_H

#include <SDL.h>

#include <memory>

#include "SFont.h"
#include "coolfont.h"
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
    // The window surface belongs to SDL and is never freed here; the strip
    // fonts go when the last Screen sharing them goes.
    ~Screen() override;

    // Opens the w by h window at d bits per pixel (exit 1 with a message
    // when it cannot). Returns 1.
    int configure(int w, int h, int d);
    void update_screen();
    void update_rect(SDL_Rect dest);

    int get_height() const { return height; }
    int get_width() const { return width; }
    int get_depth() const { return depth; }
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

    // Fixed-cell text: scale 1 without rounding, larger scales rounded.
    void write(const char* string, int x, int y, int color, int scale);
    int textwidth(const char* string, Uint8 size);

    // Strip-font text: YFont (yellow) and BFont (blue).
    void writesy(const char* string, int x, int y);
    int textwidthsy(const char* string);
    void writesb(const char* string, int x, int y);
    int textwidthsb(const char* string);

  private:
    int height = 0;
    int width = 0;
    int depth = 0;
    std::shared_ptr<SFont_Font> YFont;
    std::shared_ptr<SFont_Font> BFont;
    SDL_Surface* screen = nullptr;
};

#endif
