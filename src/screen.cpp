/*
 * Sets the SDL video mode and remembers its surface and size. The drawing, text and update calls
 * in this class ignore their arguments and draw nothing; they answer 1 for a blit and 0 for a text
 * width.
 */
#include "screen.h"

Screen::Screen() {}
Screen::Screen(const Screen& other) : Coolfont() { *this = other; }
Screen& Screen::operator=(const Screen& source) {
    if (this == &source) return *this;
    height = source.height;
    width = source.width;
    depth = source.depth;
    YFont = source.YFont;
    BFont = source.BFont;
    // Only the pointer is copied, so both objects refer to one surface. SDL owns the surface that
    // SDL_SetVideoMode returns, which is why the destructor does not free it.
    screen = source.screen;
    return *this;
}
Screen::~Screen() = default;

int Screen::configure(int w, int h, int d) {
    screen = SDL_SetVideoMode(w, h, d, SDL_HWSURFACE | SDL_DOUBLEBUF);
    width = w;
    height = h;
    depth = d;
    return 1;
}
void Screen::update_screen() {}
void Screen::update_rect(SDL_Rect) {}
int Screen::draw(SDL_Surface*, SDL_Rect, SDL_Rect) { return 1; }
int Screen::blit(SDL_Surface*, SDL_Rect) { return 1; }
int Screen::blit_part(SDL_Surface*, SDL_Rect, SDL_Rect) { return 1; }
int Screen::blit_map(SDL_Surface*, SDL_Rect) { return 1; }
int Screen::blankblit(SDL_Surface*, SDL_Rect) { return 1; }
void Screen::blank(SDL_Rect) {}
void Screen::write(const char*, int, int, int, int) {}
int Screen::textwidth(const char*, Uint8) { return 0; }
void Screen::writesy(const char*, int, int) {}
int Screen::textwidthsy(const char*) { return 0; }
void Screen::writesb(const char*, int, int) {}
int Screen::textwidthsb(const char*) { return 0; }
