#include "screen.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "fatal.h"
#include "frame.h"
#include "frame_digest.h"
#include "image_file.h"
#include "palette.h"
#include "pointer.h"
#include "sdl2_window.h"

namespace {

const char* const yellow_font_file = "font/24P_Arial_NeonYellow.png";
const char* const blue_font_file = "font/24P_Copperplate_Blue.png";

// Ends the game after a failed start of the video: one line, two seconds
// for the player to read it, status 1.
[[noreturn]] void video_failure(const char* what) {
    fatal_exit(std::string(what) + SDL_GetError(), 1, 2000);
}

// A strip font from an image file; null (nothing drawn, width 0) when the
// image cannot be loaded.
std::shared_ptr<SFont_Font> load_strip_font(const char* file) {
    SDL_Surface* image = load_image_file(file);
    if (!image) fprintf(stderr, "Can't load font image %s: %s\n", file, IMG_GetError());
    return std::shared_ptr<SFont_Font>(SFont_InitFont(image), SFont_FreeFont);
}

// Frames are presented by a plain copy into the window. Left to itself, the
// SDL 1.2 compatibility layer over SDL 2 presents them through OpenGL, which
// on a machine without a graphics card loads a software GL of some 90 MB (and
// a tenth of a second of start-up) for a 640 by 480 copy. The game scales
// its picture itself, so the layer is asked not to scale. The window class
// lets desktops group and label the window. Settings the player made in the
// environment stand.
void prepare_environment() {
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL12COMPAT_OPENGL_SCALING", "0", 0);
    setenv("SDL12COMPAT_WINDOW_SCALING", "1", 0);
    setenv("SDL_VIDEO_X11_WMCLASS", "quendrik", 0);
}

const char* const icon_file = "data/icon.png";

// The window pixel of each of the 65536 picture pixels; map gives the window
// pixel of an 8-bit red, green and blue.
template <typename Map>
std::vector<Uint32> pixel_table(const SDL_PixelFormat* picture, Map map) {
    std::vector<Uint32> table(65536);
    for (Uint32 v = 0; v < 65536; ++v) {
        Uint8 r, g, b;
        SDL_GetRGB(v, const_cast<SDL_PixelFormat*>(picture), &r, &g, &b);
        table[v] = map(r, g, b);
    }
    return table;
}

// The part of the desktop a window may take (without panels), from SDL 2
// under the compatibility layer when it can tell; otherwise the whole
// desktop as SDL 1.2 reports it before the first video mode.
void desktop_area(int* w, int* h) {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    *w = info ? info->current_w : 0;
    *h = info ? info->current_h : 0;
    Sdl2Window::usable_desktop(w, h);
}

// A fullscreen window covers the display from its top-left corner. A window
// manager sees to that; without one (a bare X server, a kiosk) SDL 2 makes
// the window as large as the display but leaves it where it was, half off
// the screen. So the window is moved to the corner before it goes fullscreen
// and put back where it was when it comes back; SDL 2 only moves windows that
// are not fullscreen. The compatibility layer hands out its SDL 2 window.
class WindowPlace {
  public:
    // Before a windowed window goes fullscreen: keep its place, go to the corner.
    void to_corner() {
        if (!Sdl2Window::window_position(&x, &y)) return;
        kept = true;
        Sdl2Window::set_window_position(0, 0);
    }
    // After it came back from fullscreen.
    void back() {
        if (kept) Sdl2Window::set_window_position(x, y);
        kept = false;
    }

  private:
    int x = 0;
    int y = 0;
    bool kept = false;
};

// One picture row into a window row at scale S (0: s given at run time),
// through the table or, without one, as it is.
template <typename Out, int S, bool Table>
void scale_row(const Uint16* in, Out* out, int w, int s, const Uint32* lut) {
    const int n = S > 0 ? S : s;
    if (!Table && n == 1 && sizeof(Out) == sizeof(Uint16)) {
        std::memcpy(out, in, static_cast<std::size_t>(w) * sizeof(Uint16));
        return;
    }
    for (int x = 0; x < w; ++x) {
        const Out v = Table ? static_cast<Out>(lut[in[x]]) : static_cast<Out>(in[x]);
        for (int k = 0; k < n; ++k) *out++ = v;
    }
}

template <typename Out, int S, bool Table>
void scale_rows(const SDL_Surface* pic, Uint8* pixels, int pitch, SDL_Rect area, int s, int ox,
                int oy, const Uint32* lut) {
    const int row_bytes = area.w * s * static_cast<int>(sizeof(Out));
    for (int y = area.y; y < area.y + area.h; ++y) {
        const Uint16* in = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(pic->pixels) +
                                                           y * pic->pitch) +
                           area.x;
        Uint8* first =
            pixels + (oy + y * s) * pitch + (ox + area.x * s) * static_cast<int>(sizeof(Out));
        scale_row<Out, S, Table>(in, reinterpret_cast<Out*>(first), area.w, s, lut);
        for (int k = 1; k < s; ++k) std::memcpy(first + k * pitch, first, row_bytes);
    }
}

// Copies the picture's rectangle area into a window's pixels (pitch bytes a
// row) at scale s, with its top-left corner at (ox, oy): each pixel becomes
// an s by s block. Every picture row is turned into one window row, which is
// then copied s - 1 times. Out is the window's pixel type; lut turns a 16-bit
// picture pixel into it (empty when the two are the same). Scales 1 to 4
// have a loop each, with and without the table.
template <typename Out>
void scale_into(const SDL_Surface* pic, Uint8* pixels, int pitch, SDL_Rect area, int s, int ox,
                int oy, const std::vector<Uint32>& lut) {
    const Uint32* t = lut.empty() ? nullptr : lut.data();
    auto run = [&](auto scale) {
        constexpr int S = decltype(scale)::value;
        if (t)
            scale_rows<Out, S, true>(pic, pixels, pitch, area, s, ox, oy, t);
        else
            scale_rows<Out, S, false>(pic, pixels, pitch, area, s, ox, oy, t);
    };
    switch (s) {
        case 1:
            run(std::integral_constant<int, 1>());
            break;
        case 2:
            run(std::integral_constant<int, 2>());
            break;
        case 3:
            run(std::integral_constant<int, 3>());
            break;
        case 4:
            run(std::integral_constant<int, 4>());
            break;
        default:
            run(std::integral_constant<int, 0>());
            break;
    }
}

// In an X window, the compatibility layer presents a frame by copying its
// window surface into a texture (converting the pixels), drawing the texture
// onto SDL 2's window surface with the software renderer and sending that to
// the X server: two full-window copies before the transfer. The game can
// write its scaled picture, converted once, straight into SDL 2's window
// surface (the one the software renderer draws on) and send it itself
// (platform/sdl2_window.h, which reads SDL 2's structures by SDL 2's own
// headers). Whenever SDL 2 is not there, the video driver is not X11, or
// SDL 2's window surface is not a plain 32-bit surface of the window's size,
// frames go through the layer as before.
class DirectWindow {
  public:
    // Whether frames can go to SDL 2's window surface, the window being w by
    // h. fresh is set when the surface is another than the last one (it then
    // holds nothing of the game's).
    bool acquire(int w, int h, const SDL_PixelFormat* picture_format, bool* fresh) {
        if (!sdl2.usable() || !sdl2.surface(w, h, &target)) return false;
        *fresh = target.id != surface || target.format != format || w != last_w || h != last_h;
        if (*fresh) {
            surface = target.id;
            format = target.format;
            last_w = w;
            last_h = h;
            lut = pixel_table(picture_format,
                              [&](Uint8 r, Uint8 g, Uint8 b) { return sdl2.map_rgb(r, g, b); });
            const Uint32 black = sdl2.map_rgb(0, 0, 0);
            for (int y = 0; y < h; ++y) {
                Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) +
                                                        y * target.pitch);
                for (int x = 0; x < w; ++x) row[x] = black;
            }
        }
        return true;
    }

    // After a new video mode, the next frame starts on black again.
    void forget() { surface = nullptr; }

    // Copies area of the picture into the surface acquire() found and sends
    // the part (x, y, w, h) of the window to the screen.
    void present(const SDL_Surface* picture, SDL_Rect area, int s, int ox, int oy, SDL_Rect part) {
        scale_into<Uint32>(picture, static_cast<Uint8*>(target.pixels), target.pitch, area, s, ox,
                           oy, lut);
        sdl2.update(part.x, part.y, part.w, part.h);
    }

  private:
    Sdl2Window sdl2;
    WindowPixels target;
    const void* surface = nullptr;
    Uint32 format = 0;
    int last_w = 0;
    int last_h = 0;
    std::vector<Uint32> lut;
};

}  // namespace

// The picture, the window it is shown in and how.
struct Screen::Window {
    DisplayChoice choice;
    SDL_Surface* picture = nullptr;  // owned
    SDL_Surface* surface = nullptr;  // the window's, SDL's
    int depth = 16;                  // asked of SDL for the window
    int desktop_w = 0;
    int desktop_h = 0;
    int scale = 1;
    int ox = 0;
    int oy = 0;
    std::vector<Uint32> lut;  // picture pixel to window pixel, when they differ
    WindowPlace place;
    std::unique_ptr<DirectWindow> direct;  // made once the video is up
    bool layer_fresh = true;               // the layer's window surface holds the whole picture
    std::string note;                      // shown over the picture, not drawn into it
    SDL_Surface* noted = nullptr;          // owned: the picture with the note, as presented

    Window() = default;
    ~Window() {
        if (picture) SDL_FreeSurface(picture);
        if (noted) SDL_FreeSurface(noted);
    }
    // It owns its picture: one window, never a copy that frees it twice.
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window for the choice; false when SDL refuses the mode.
    bool open() {
        const int pw = picture->w, ph = picture->h;
        int w = 0, h = 0;
        Uint32 flags = SDL_SWSURFACE;
        if (choice.fullscreen) {
            scale = fitting_scale(pw, ph, desktop_w, desktop_h);
            w = desktop_w > pw * scale ? desktop_w : pw * scale;
            h = desktop_h > ph * scale ? desktop_h : ph * scale;
            flags |= SDL_FULLSCREEN;
        } else {
            scale = choice.scale > 0 ? choice.scale : fitting_scale(pw, ph, desktop_w, desktop_h);
            w = pw * scale;
            h = ph * scale;
        }
        const bool was_fullscreen = surface && (surface->flags & SDL_FULLSCREEN);
        if (surface && choice.fullscreen && !was_fullscreen) place.to_corner();
        SDL_Surface* s = SDL_SetVideoMode(w, h, depth, flags);
        if (!s) return false;
        if (was_fullscreen && !choice.fullscreen) place.back();
        surface = s;
        if (!direct) direct = std::make_unique<DirectWindow>();
        direct->forget();
        ox = (s->w - pw * scale) / 2;
        oy = (s->h - ph * scale) / 2;
        lut.clear();
        const SDL_PixelFormat* f = s->format;
        const SDL_PixelFormat* p = picture->format;
        if (f->BytesPerPixel != 2 || f->Rmask != p->Rmask || f->Gmask != p->Gmask ||
            f->Bmask != p->Bmask) {
            lut = pixel_table(
                p, [s](Uint8 r, Uint8 g, Uint8 b) { return SDL_MapRGB(s->format, r, g, b); });
        }
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        layer_fresh = true;  // black, as the new window
        // Hidden over play, shown over the pages, whatever the mode; clicks
        // are read in the picture's pixels.
        SDL_ShowCursor(pointer_shown() ? SDL_ENABLE : SDL_DISABLE);
        set_picture_place(ox, oy, scale);
        return true;
    }

    // Copies area of the picture (or of from, a picture of the same size
    // and format) into the window and shows it.
    void present(SDL_Rect area, bool whole, const SDL_Surface* from = nullptr) {
        if (!from) from = picture;
        if (!surface) return;
        // Cut the area to the picture.
        int x0 = area.x < 0 ? 0 : area.x, y0 = area.y < 0 ? 0 : area.y;
        int x1 = area.x + area.w, y1 = area.y + area.h;
        if (x1 > picture->w) x1 = picture->w;
        if (y1 > picture->h) y1 = picture->h;
        if (x1 <= x0 || y1 <= y0) return;
        SDL_Rect cut = makerect(x0, y0, x1 - x0, y1 - y0);
        bool fresh = false;
        if (direct && direct->acquire(surface->w, surface->h, picture->format, &fresh)) {
            // A new SDL 2 surface is black: the whole picture goes to it.
            if (fresh) cut = makerect(0, 0, picture->w, picture->h);
            SDL_Rect part =
                makerect(ox + cut.x * scale, oy + cut.y * scale, cut.w * scale, cut.h * scale);
            if (fresh) part = makerect(0, 0, surface->w, surface->h);
            direct->present(from, cut, scale, ox, oy, part);
            layer_fresh = false;
            return;
        }
        // The layer's surface missed the frames sent directly: it gets the whole picture.
        if (!layer_fresh) {
            cut = makerect(0, 0, picture->w, picture->h);
            whole = true;
        }
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) < 0) return;
        Uint8* pixels = static_cast<Uint8*>(surface->pixels);
        switch (surface->format->BytesPerPixel) {
            case 2:
                scale_into<Uint16>(from, pixels, surface->pitch, cut, scale, ox, oy, lut);
                break;
            case 4:
                scale_into<Uint32>(from, pixels, surface->pitch, cut, scale, ox, oy, lut);
                break;
            default:
                break;  // no 8 or 24-bit windows are opened
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        layer_fresh = layer_fresh || whole;
        if (whole)
            SDL_Flip(surface);
        else
            SDL_UpdateRect(surface, ox + cut.x * scale, oy + cut.y * scale, cut.w * scale,
                           cut.h * scale);
    }
};

Screen::Screen() {
    prepare_environment();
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
    window = source.window;
    return *this;
}

// The window surface is SDL's (SDL_Quit releases it); the strip fonts are
// released with their last holder.
Screen::~Screen() = default;

int Screen::configure(int w, int h, int d, const DisplayChoice& choice) {
    auto win = std::make_shared<Window>();
    win->choice = choice;
    win->depth = d;
    if (d == 16)
        win->picture = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
    else
        win->picture = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, d, 0, 0, 0, 0);
    if (!win->picture) video_failure("Unable to set 640x480 video: ");
    desktop_area(&win->desktop_w, &win->desktop_h);
    // The icon goes to the window when it opens; a missing one is no loss.
    if (SDL_Surface* icon = load_image_file(icon_file)) {
        SDL_WM_SetIcon(icon, nullptr);
        SDL_FreeSurface(icon);
    }
    if (!win->open()) video_failure("Unable to set 640x480 video: ");
    window = win;
    screen = win->picture;
    height = h;
    width = w;
    depth = d;
    return 1;
}

void Screen::update_screen() {
    if (!window) return;
    note_presented_picture(screen);
    window->present(makerect(0, 0, width, height), true, noted_picture());
}

void Screen::show_picture() {
    if (window) window->present(makerect(0, 0, width, height), true);
}

void Screen::update_rect(SDL_Rect dest) {
    if (!window) return;
    note_presented_picture(screen);
    window->present(dest, false, noted_picture());
}

// The note comes and goes over the picture last presented: the same
// picture again, not a frame of the game's.
void Screen::set_note(const std::string& text) {
    if (!window) return;
    window->note = text;
    window->present(makerect(0, 0, width, height), true, noted_picture());
}

void Screen::clear_note() {
    if (!window || window->note.empty()) return;
    window->note.clear();
    window->present(makerect(0, 0, width, height), true);
}

bool Screen::has_note() const { return window && !window->note.empty(); }

// The note stands in the bottom left corner, yellow on a black box; the
// picture under it is copied first, so the game's own picture never holds it.
const SDL_Surface* Screen::noted_picture() {
    Window& w = *window;
    if (w.note.empty()) return nullptr;
    if (!w.noted) w.noted = SDL_ConvertSurface(w.picture, w.picture->format, SDL_SWSURFACE);
    if (!w.noted) return nullptr;
    SDL_BlitSurface(w.picture, nullptr, w.noted, nullptr);
    const int text_w = textwidth(w.note.c_str(), 1);
    const int h = 11;
    SDL_Rect box = makerect(4, w.picture->h - h - 12, text_w + 12, h + 8);
    SDL_FillRect(w.noted, &box, SDL_MapRGB(w.noted->format, 0, 0, 0));
    put_string2(w.noted, w.note.c_str(), static_cast<Uint16>(box.x + 6),
                static_cast<Uint16>(box.y + 4), static_cast<Uint16>(palette::yellow), 1, 0);
    return w.noted;
}

void Screen::set_display_choice(const DisplayChoice& choice) {
    if (!window) return;
    const DisplayChoice before = window->choice;
    window->choice = choice;
    if (choice.scale == before.scale && choice.fullscreen == before.fullscreen) return;
    if (!window->open()) {
        // The new mode was refused: say so and go back to the one before.
        fprintf(stderr, "Cannot change the display: %s\n", SDL_GetError());
        window->choice = before;
        if (!window->open()) video_failure("Unable to set 640x480 video: ");
    }
    update_screen();
}

DisplayChoice Screen::get_display_choice() const {
    return window ? window->choice : DisplayChoice();
}

void Screen::toggle_fullscreen() {
    if (!window) return;
    DisplayChoice c = window->choice;
    c.fullscreen = !c.fullscreen;
    set_display_choice(c);
}

int Screen::refresh_rate() const { return window ? Sdl2Window::refresh_rate() : 0; }

int Screen::get_scale() const { return window ? window->scale : 1; }

int Screen::largest_window_scale(int w, int h) const {
    int dw = 0, dh = 0;
    if (window) {
        dw = window->desktop_w;
        dh = window->desktop_h;
    } else {
        desktop_area(&dw, &dh);
    }
    return fitting_scale(w, h, dw, dh);
}

SDL_Rect Screen::picture_place() const {
    if (!window) return makerect(0, 0, width, height);
    return makerect(window->ox, window->oy, width * window->scale, height * window->scale);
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

void Screen::darken(SDL_Rect dest) {
    if (!screen) return;
    if (screen->format->BytesPerPixel != 2) {
        blank(dest);
        return;
    }
    const int x0 = dest.x < 0 ? 0 : dest.x, y0 = dest.y < 0 ? 0 : dest.y;
    const int x1 = dest.x + dest.w > screen->w ? screen->w : dest.x + dest.w;
    const int y1 = dest.y + dest.h > screen->h ? screen->h : dest.y + dest.h;
    if (x1 <= x0 || y1 <= y0) return;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0) return;
    // Each of red, green and blue shifted down by two bits in its own field.
    const Uint16 keep = static_cast<Uint16>(((screen->format->Rmask >> 2) & screen->format->Rmask) |
                                            ((screen->format->Gmask >> 2) & screen->format->Gmask) |
                                            ((screen->format->Bmask >> 2) & screen->format->Bmask));
    for (int yy = y0; yy < y1; ++yy) {
        Uint16* row =
            reinterpret_cast<Uint16*>(static_cast<Uint8*>(screen->pixels) + yy * screen->pitch) +
            x0;
        for (int xx = x0; xx < x1; ++xx, ++row) *row = static_cast<Uint16>((*row >> 2) & keep);
    }
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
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
