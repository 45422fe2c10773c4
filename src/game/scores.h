// The ten best scores, kept between runs in the user's data folder:
// $XDG_DATA_HOME/quendrik/scores, or ~/.local/share/quendrik/scores.
//
// The file is plain text, one score a line, best first:
//   # quendrik scores: score, the levels cleared, then the continues taken
//   5230 7
//   4100 12 2
// A line without the third number is a game without continues.
// A damaged file (a line that is not two or three whole numbers, or too many lines)
// is reported once on standard error and replaced at the next write; a
// missing file is an empty table. The file is written whole to a temporary
// file beside it and renamed over it, so a crash never leaves half a table.
#ifndef QUENDRIK_SCORES_H
#define QUENDRIK_SCORES_H

#include <string>
#include <vector>

struct ScoreEntry {
    int score = 0;
    int levels = 0;     // levels cleared in that game
    int continues = 0;  // continues taken on the way
    bool operator==(const ScoreEntry& o) const {
        return score == o.score && levels == o.levels && continues == o.continues;
    }
};

class Scores {
  public:
    static constexpr std::size_t kept = 10;

    // The scores file's path from the environment (XDG_DATA_HOME, else
    // HOME/.local/share); "" when neither is set.
    static std::string default_path();

    explicit Scores(std::string path);

    // Reads the file. A damaged one is reported (one line, naming the file
    // and line) and read as empty; returns false then.
    bool load();
    // Adds a finished game, best first, and keeps the ten best. Returns the
    // place it took (0 the best), or -1 when it did not make the table.
    int add(ScoreEntry e);
    // Writes the table atomically, creating the folders. On failure one
    // line on standard error; returns false.
    bool save() const;

    const std::vector<ScoreEntry>& best() const { return entries; }
    const std::string& file() const { return path; }

  private:
    std::string path;
    std::vector<ScoreEntry> entries;
};

#endif
