// Entry point of Quendrik.
#include <cstdio>
#include <memory>
#include <new>

#include "game.h"
#include "launcher.h"

int main(int argc, char** argv) {
    // The game object outlives its run, so the end of a recorded session
    // (also one cut short by a fatal error) can read the hero record.
    std::unique_ptr<Game> game;
    try {
        return launch(
            argc, argv,
            [&game](const RunSettings& settings) {
                game = std::make_unique<Game>(settings);
                return game->run();
            },
            [&game] { return game ? game->get_drux_info() : nullptr; });
    } catch (const std::bad_alloc&) {
        // Every file is read within a limit of its kind, so this is the
        // machine itself out of memory: one line, not an abort.
        std::fputs("quendrik: out of memory; the game ends\n", stderr);
        return 1;
    }
}
