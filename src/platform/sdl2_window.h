// SDL 2 under the SDL 1.2 compatibility layer: the layer opens its window
// with SDL 2, and the display can reach that window through SDL 2's own
// functions (its surface, its usable desktop, its place). This part is
// compiled against SDL 2's own headers, so no layout of SDL 2's structures
// is copied by hand: whatever SDL 2 version the headers are of, the fields
// are read as SDL 2 declares them. The functions are looked up in the SDL 2
// library the layer has loaded; without it (or on another video driver)
// nothing here is usable and the display presents through the layer.
// Nothing here includes SDL 1.2's headers, nor SDL 2's in the header.
#ifndef QUENDRIK_SDL2_WINDOW_H
#define QUENDRIK_SDL2_WINDOW_H

#include <cstdint>

// The pixels of SDL 2's window surface, when it is a plain 32-bit surface.
struct WindowPixels {
    void* pixels = nullptr;
    int w = 0, h = 0;
    int pitch = 0;             // bytes a row
    std::uint32_t format = 0;  // SDL 2's pixel format code
    const void* id = nullptr;  // tells one surface from another
};

class Sdl2Window {
  public:
    // Looks up SDL 2's functions and the layer's window.
    Sdl2Window();

    // Whether frames can go to SDL 2's window surface: every function was
    // found and the video driver is X11.
    bool usable() const { return ok; }
    // The window surface when it is w by h, 32 bits a pixel, not run-length
    // encoded; false otherwise.
    bool surface(int w, int h, WindowPixels* out) const;
    // The pixel of (r, g, b) in the format of the surface surface() gave last.
    std::uint32_t map_rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
    // Sends the part (x, y, w, h) of the window surface to the screen.
    void update(int x, int y, int w, int h) const;

    // The desktop's usable part (without panels) of the first display; false
    // when SDL 2 cannot tell.
    static bool usable_desktop(int* w, int* h);
    // The layer's window's place on the desktop, and moving it; false (and
    // nothing done) without SDL 2 or a window.
    static bool window_position(int* x, int* y);
    static bool set_window_position(int x, int y);
    // How many times a second the display the layer's window is on
    // refreshes, as SDL 2 reports its mode; 0 when it cannot tell.
    static int refresh_rate();

  private:
    bool ok = false;
    mutable const void* last_format = nullptr;
};

#endif
