// Entry point of Quendrik.
#include "game.h"

int main(int, char**) {
    Game game;
    return game.run();
}
