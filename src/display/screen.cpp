#include "screen.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

#include "fatal.h"
#include "frame.h"

namespace {

const char* const yellow_font_file = "font/24P_Arial_NeonYellow.png";
const char* const blue_font_file = "font/24P_Copperplate_Blue.png";

// Ends the program after a failed start of the video: one line on standard
// error, a pause for the player to read it, then exit status 1.
[[noreturn]] void video_failure(const char* what) {
    fprintf(stderr, "%s%s\n", what, SDL_GetError());
    SDL_Delay(2000);
    SDL_Quit();
    fatal_exit(1);
}

// A strip font from an image file; null (nothing drawn, width 0) when the
// image cannot be loaded.
std::shared_ptr<SFont_Font> load_strip_font(const char* file) {
    SDL_Surface* image = IMG_Load(file);
    if (!image) fprintf(stderr, "Can't load font image %s: %s\n", file, IMG_GetError());
    return std::shared_ptr<SFont_Font>(SFont_InitFont(image), SFont_FreeFont);
}

// Frames are presented by a plain copy into the window. Left to itself, the
// SDL 1.2 compatibility layer over SDL 2 presents them through OpenGL, which
// on a machine without a graphics card loads a software GL of some 90 MB (and
// a tenth of a second of start-up) for a 640 by 480 copy. Settings the player
// made in the environment stand.
void present_without_gl() {
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL12COMPAT_OPENGL_SCALING", "0", 0);
}

}  // namespace

Screen::Screen() {
    present_without_gl();
    // Audio is the sound manager's to start (or, playing silently, to leave
    // alone): a machine without a sound device still gets its window.
    if (SDL_Init(SDL_INIT_EVERYTHING & ~SDL_INIT_AUDIO) < 0) video_failure("Unable to init SDL: ");
    SDL_WM_SetCaption("Project Quendrik", nullptr);
    YFont = load_strip_font(yellow_font_file);
    BFont = load_strip_font(blue_font_file);
}

Screen::Screen(const Screen& other) : Screen() { *this = other; }

Screen& Screen::operator=(const Screen& source) {
    if (this == &source) return *this;
    height = source.height;
    width = source.width;
    depth = source.depth;
    // The fonts this object loaded itself go once nothing else shares them.
    YFont = source.YFont;
    BFont = source.BFont;
    screen = source.screen;
    return *this;
}

// The window surface is SDL's (SDL_Quit releases it); the strip fonts are
// released with their last holder.
Screen::~Screen() = default;

int Screen::configure(int w, int h, int d) {
    SDL_Surface* s = SDL_SetVideoMode(w, h, d, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!s) video_failure("Unable to set 640x480 video: ");
    screen = s;
    height = h;
    width = w;
    depth = d;
    return 1;
}

void Screen::update_screen() {
    if (screen) SDL_Flip(screen);
}

void Screen::update_rect(SDL_Rect dest) {
    if (screen) SDL_UpdateRect(screen, dest.x, dest.y, dest.w, dest.h);
}

namespace {

// A blit that reports its failure on standard output. A missing surface is
// refused here, as the library refuses a missing source (it would crash on a
// missing target), and reported the same way.
void report_blit(SDL_Surface* s, SDL_Rect* src, SDL_Surface* target, SDL_Rect dest,
                 const char* message) {
    if (!s || !target) {
        printf(message, "SDL_UpperBlit: passed a NULL surface");
        return;
    }
    if (SDL_BlitSurface(s, src, target, &dest) < 0) printf(message, SDL_GetError());
}

}  // namespace

int Screen::draw(SDL_Surface* s, SDL_Rect src, SDL_Rect dest) {
    report_blit(s, &src, screen, dest, "darn, Screen::draw %s\n");
    return 1;
}

int Screen::blit(SDL_Surface* s, SDL_Rect dest) {
    SDL_Rect src = makerect(0, 0, s ? s->w : 0, s ? s->h : 0);
    report_blit(s, &src, screen, dest, "darn, Screen::blit %s\n");
    return 1;
}

int Screen::blit_part(SDL_Surface* s, SDL_Rect src, SDL_Rect dest) {
    report_blit(s, &src, screen, dest, "darn, Screen::blit_part %s\n");
    return 1;
}

int Screen::blit_map(SDL_Surface* s, SDL_Rect src) {
    if (!screen) fprintf(stderr, "Screen::blit_map dest surface is null!!!\n");
    if (!s) fprintf(stderr, "Screen::blit_map source surface is null!!!\n");
    report_blit(s, &src, screen, makerect(0, 0, src.w, src.h), "darn, Screen::blit_map %s\n");
    return 1;
}

int Screen::blankblit(SDL_Surface* s, SDL_Rect dest) {
    blank(dest);
    SDL_Rect src = makerect(0, 0, s ? s->w : 0, s ? s->h : 0);
    report_blit(s, &src, screen, dest, "darn, Screen::blankblit %s\n");
    return 1;
}

void Screen::blank(SDL_Rect dest) {
    if (!screen) return;
    SDL_FillRect(screen, &dest, SDL_MapRGB(screen->format, 0, 0, 0));
}

void Screen::write(const char* string, int x, int y, int color, int scale) {
    put_string2(screen, string, static_cast<Uint16>(x), static_cast<Uint16>(y),
                static_cast<Uint16>(color), static_cast<Uint8>(scale), scale == 1 ? 0 : 1);
}

int Screen::textwidth(const char* string, Uint8 size) {
    return static_cast<int>(get_text_width(string, size));
}

void Screen::writesy(const char* string, int x, int y) {
    SFont_Write(screen, YFont.get(), x, y, string);
}

int Screen::textwidthsy(const char* string) { return SFont_TextWidth(YFont.get(), string); }

void Screen::writesb(const char* string, int x, int y) {
    SFont_Write(screen, BFont.get(), x, y, string);
}

int Screen::textwidthsb(const char* string) { return SFont_TextWidth(BFont.get(), string); }
