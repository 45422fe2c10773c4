// Entry point of Quendrik.
#include <memory>

#include "game.h"
#include "launcher.h"

int main(int argc, char** argv) {
    // The game object stays alive when a page ends the process with exit(),
    // so the end of a recorded session can read the hero record.
    std::unique_ptr<Game> game;
    return launch(
        argc, argv,
        [&game] {
            game = std::make_unique<Game>();
            return game->run();
        },
        [&game] { return game ? game->get_drux_info() : nullptr; });
}
