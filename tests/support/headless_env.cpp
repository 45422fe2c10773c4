// Linked into every unit test program: SDL runs on its dummy video and audio
// drivers unless the environment already names others. (CTest's discovered
// tests cannot carry a list of environment variables, so the programs set
// them themselves, before main.)
#include <cstdlib>

namespace {
const bool headless = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace
