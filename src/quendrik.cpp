// Entry point of Quendrik.
#include <memory>

#include "game.h"
#include "launcher.h"

int main(int argc, char** argv) {
    // The game object outlives its run, so the end of a recorded session
    // (also one cut short by a fatal error) can read the hero record.
    std::unique_ptr<Game> game;
    return launch(
        argc, argv,
        [&game](const RunSettings& settings) {
            game = std::make_unique<Game>(settings);
            return game->run();
        },
        [&game] { return game ? game->get_drux_info() : nullptr; });
}
