// A virtual gamepad for the whole-game tests, loaded into the real game with
// LD_PRELOAD where the machine has no pad (and no /dev/uinput to make one).
// The game's SDL 1.2 runs on SDL2; before the game starts SDL, this attaches
// one of SDL2's virtual joysticks with an XInput-style layout (6 axes, 11
// buttons, 1 hat), so the game finds it as its first pad. The test then moves
// it by writing lines to the pipe named by QUENDRIK_VPAD:
//   button B 1|0     press or let go of button B (A is 0, Start 7, ...)
//   axis A VALUE     move axis A (0 the stick's x, 1 its y) to VALUE
//   hat H BITS       set the D-pad to BITS (1 up, 2 right, 4 down, 8 left)
// It says "vpad: attached" on standard error once the pad is there, or why
// it could not make one.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using InitFn = int (*)(std::uint32_t);
using AttachFn = int (*)(int, int, int, int);
using OpenFn = void* (*)(int);
using SetFn = int (*)(void*, int, int);
using SetAxisFn = int (*)(void*, int, std::int16_t);
using SetByteFn = int (*)(void*, int, std::uint8_t);
using ErrorFn = const char* (*)();

constexpr std::uint32_t sdl2_init_joystick = 0x200;
constexpr int sdl2_joystick_type_gamecontroller = 1;

void* pad = nullptr;
SetAxisFn set_axis = nullptr;
SetByteFn set_button = nullptr;
SetByteFn set_hat = nullptr;

void say(const char* what, const char* detail = "") {
    std::fprintf(stderr, "vpad: %s%s\n", what, detail);
}

void apply(const char* line) {
    char kind[16] = {0};
    int which = 0, value = 0;
    if (std::sscanf(line, "%15s %d %d", kind, &which, &value) != 3) {
        say("bad command: ", line);
        return;
    }
    int r = -1;
    if (std::strcmp(kind, "button") == 0)
        r = set_button(pad, which, static_cast<std::uint8_t>(value));
    else if (std::strcmp(kind, "axis") == 0)
        r = set_axis(pad, which, static_cast<std::int16_t>(value));
    else if (std::strcmp(kind, "hat") == 0)
        r = set_hat(pad, which, static_cast<std::uint8_t>(value));
    if (r != 0) say("command failed: ", line);
}

// Reads commands for as long as the game runs. The pipe is opened for
// reading and writing, so a writer that comes and goes is never an end.
void read_commands(const char* path) {
    int fd = open(path, O_RDWR);
    if (fd < 0) {
        say("cannot open the command pipe ", path);
        return;
    }
    char line[128];
    std::size_t used = 0;
    char c;
    while (read(fd, &c, 1) == 1) {
        if (c == '\n') {
            line[used] = '\0';
            apply(line);
            used = 0;
        } else if (used + 1 < sizeof line) {
            line[used++] = c;
        }
    }
}

void attach_once() {
    static bool tried = false;
    if (tried) return;
    tried = true;
    const char* path = std::getenv("QUENDRIK_VPAD");
    if (!path) return;
    void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (!sdl2) {
        say("no SDL2 under the game: ", dlerror());
        return;
    }
    auto init = reinterpret_cast<InitFn>(dlsym(sdl2, "SDL_InitSubSystem"));
    auto attach = reinterpret_cast<AttachFn>(dlsym(sdl2, "SDL_JoystickAttachVirtual"));
    auto open_js = reinterpret_cast<OpenFn>(dlsym(sdl2, "SDL_JoystickOpen"));
    auto error = reinterpret_cast<ErrorFn>(dlsym(sdl2, "SDL_GetError"));
    set_axis = reinterpret_cast<SetAxisFn>(dlsym(sdl2, "SDL_JoystickSetVirtualAxis"));
    set_button = reinterpret_cast<SetByteFn>(dlsym(sdl2, "SDL_JoystickSetVirtualButton"));
    set_hat = reinterpret_cast<SetByteFn>(dlsym(sdl2, "SDL_JoystickSetVirtualHat"));
    if (!init || !attach || !open_js || !error || !set_axis || !set_button || !set_hat) {
        say("this SDL2 has no virtual joysticks");
        return;
    }
    if (init(sdl2_init_joystick) != 0) {
        say("SDL2 joysticks do not start: ", error());
        return;
    }
    int index = attach(sdl2_joystick_type_gamecontroller, 6, 11, 1);
    if (index < 0) {
        say("cannot attach: ", error());
        return;
    }
    pad = open_js(index);
    if (!pad) {
        say("cannot open the virtual pad: ", error());
        return;
    }
    std::thread(read_commands, path).detach();
    say("attached");
}

}  // namespace

// The game's SDL_Init (SDL 1.2's, from the compatibility layer): the pad is
// attached just before it, so the game's joystick list has it.
extern "C" int SDL_Init(std::uint32_t flags) {
    static auto real = reinterpret_cast<InitFn>(dlsym(RTLD_NEXT, "SDL_Init"));
    attach_once();
    return real ? real(flags) : -1;
}
