// The sayings file "data/druxism.txt": arbitrary bytes read by the scroll
// reader. Every saying is wrapped (each line at most 60 characters, the lines
// together the saying again), and the reader is shown once with a scripted
// keyboard (down, up past the start, down, then Enter) on a window
// with a fixed-cell font.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "input.h"
#include "screen.h"
#include "scroll.h"

namespace fuzz {

namespace {

// Answers the reader's event polls with a fixed run of key presses and never
// sleeps; its calendar second picks the saying.
class ScriptedKeys : public Input {
  public:
    void start(std::time_t second) {
        now = second;
        next = 0;
    }
    void pump_events() override {}
    int poll_event(SDL_Event* event) override {
        static const SDLKey script[] = {SDLK_DOWN, SDLK_DOWN, SDLK_a,    SDLK_UP,
                                        SDLK_UP,   SDLK_UP,   SDLK_DOWN, SDLK_RETURN};
        const size_t n = sizeof script / sizeof script[0];
        *event = SDL_Event();
        event->type = SDL_KEYDOWN;
        event->key.keysym.sym = script[next < n ? next : n - 1];
        ++next;
        return 1;
    }
    Uint32 get_ticks() override { return 0; }
    void delay(Uint32) override {}
    std::time_t get_time() override { return now; }

  private:
    std::time_t now = 0;
    size_t next = 0;
};

ScriptedKeys* keys = nullptr;
Screen* display = nullptr;

// A complete fixed-cell font: 127 glyphs, 5 cells wide, every other cell lit.
void put_font(const char* name) {
    FILE* f = std::fopen(name, "w");
    if (!f) std::abort();
    for (int code = 0; code < 127; ++code) {
        std::fprintf(f, "5\n");
        for (int r = 0; r < 11; ++r)
            std::fprintf(f, "%s\n", r % 2 ? "0 X 0 X 0 0 0" : "X 0 X 0 X 0 0");
    }
    std::fclose(f);
}

}  // namespace

void sayings_setup() {
    make_dirs("data");
    make_dirs("font");
    put_font("font/fontdata");
    keys = new ScriptedKeys;
    set_input(keys);
    display = new Screen;
    if (!display->fontdata || !display->configure(640, 480, 16)) std::abort();
}

Outcome sayings_one(const uint8_t* data, size_t size) {
    put_bytes("data/druxism.txt", data, size);
    Outcome out;
    Scroll reader(*display, nullptr);
    reader.load_data();
    if (reader.get_num_entries() != static_cast<int>(reader.get_sayings().size())) std::abort();
    for (const std::string& saying : reader.get_sayings()) {
        const std::vector<std::string> lines = Scroll::wrap(saying);
        std::string joined;
        for (const std::string& l : lines) {
            if (l.size() > static_cast<size_t>(Scroll::line_length)) std::abort();
            joined += l;
        }
        if (joined != saying || lines.empty()) std::abort();
    }
    keys->start(static_cast<std::time_t>(size));
    if (reader.display() != PageEnd::go_on) std::abort();
    return out;
}

}  // namespace fuzz

QUENDRIK_FUZZ_TARGET(sayings)
