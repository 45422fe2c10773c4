// quendrik_drive ROUTE SESSION: plays the route file ROUTE through the whole
// game, without a window or an audio device and on the route's own clock,
// and records the session to SESSION. Run it from the game's working
// directory. At the end it prints the hero record, as a playback does.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game.h"
#include "launcher.h"
#include "route_input.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Usage: quendrik_drive ROUTE SESSION\n");
        return 64;
    }
    RouteInput route;
    std::string error;
    if (!route.load(argv[1], &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return route_status;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* args[] = {"quendrik", "--record", argv[2], nullptr};
    std::unique_ptr<Game> game;
    // The route plays with the default settings, whatever the driver's
    // user has chosen, and writes none; a rule it names is set as it says.
    Settings start;
    for (const auto& rule : route.rules()) {
        if (rule.first == "corner_assist") start.corner_assist = rule.second;
        if (rule.first == "continue_after_death") start.continue_after_death = rule.second;
    }
    return launch(
        3, const_cast<char**>(args),
        [&game](const RunSettings& settings) {
            game = std::make_unique<Game>(settings);
            return game->run();
        },
        [&game] { return game ? game->get_drux_info() : nullptr; }, &route, false, &start);
}
