// The best-scores table: arbitrary bytes read as the game reads its scores
// file. Whatever the bytes, the table holds at most ten scores, best first,
// each with a count of levels that is not negative; the file the game writes
// for it reads back to the same table without a word; and a finished game
// added to it keeps the order.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_common.h"
#include "scores.h"

namespace fuzz {

void scores_setup() {}

Outcome scores_one(const uint8_t* data, size_t size) {
    Outcome out;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Scores table("");
    table.read_text(text);
    const auto& best = table.best();
    if (best.size() > Scores::kept) std::abort();
    for (std::size_t i = 0; i < best.size(); ++i) {
        if (best[i].levels < 0) std::abort();
        if (i > 0 && best[i - 1].score < best[i].score) std::abort();
    }
    Scores again("");
    if (again.read_text(table.text()) != ScoresRead::ok || again.best() != best) std::abort();
    const ScoreEntry game{static_cast<int>(size) - 1000, 3};
    const int place = again.add(game);
    if (place >= 0 && !(again.best()[static_cast<std::size_t>(place)] == game)) std::abort();
    for (std::size_t i = 1; i < again.best().size(); ++i)
        if (again.best()[i - 1].score < again.best()[i].score) std::abort();
    return out;
}

}  // namespace fuzz

QUENDRIK_FUZZ_TARGET(scores)
