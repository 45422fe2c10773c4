// The ten best scores, kept between runs in the user's state folder:
// $XDG_STATE_HOME/quendrik/scores, or ~/.local/state/quendrik/scores.
//
// The file is plain text, one score a line, best first:
//   # quendrik scores: score, the levels cleared, then the continues taken
//   5230 7
//   4100 12 2
// A line without the third number is a game without continues.
// A damaged line (not a score, a number of levels and maybe of continues) is reported on
// standard error and dropped; the good lines are kept, and the next write
// keeps them. A missing file is an empty table. A file that cannot be read
// (not a regular file, too large, no permission) is never replaced: the new
// score is printed on standard output instead. The file is written whole to
// a temporary file beside it and renamed over it, so a crash never leaves
// half a table, and a game holds its folder locked from its read to its
// rename, so two games finishing together both keep their scores.
#ifndef QUENDRIK_SCORES_H
#define QUENDRIK_SCORES_H

#include <string>
#include <vector>

enum class ScoresRead {
    ok,          // read whole, or no file yet
    damaged,     // damaged lines were reported and dropped; the good ones are in the table
    unreadable,  // the file cannot be read: it must not be replaced
};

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

    // The scores file's path from the environment (XDG_STATE_HOME, else
    // HOME/.local/state); "" when neither is set.
    static std::string default_path();

    explicit Scores(std::string path);

    // Reads the file: each damaged line is reported (naming the file and
    // line; after five, one line counts the rest) and dropped.
    ScoresRead load();
    // The same from the text of a table held in memory.
    ScoresRead read_text(const std::string& text);
    // The table as the file holds it.
    std::string text() const;
    // Adds a finished game, best first, and keeps the ten best. Returns the
    // place it took (0 the best), or -1 when it did not make the table.
    int add(ScoreEntry e);
    // Writes the table atomically, creating the folders. On failure one
    // line on standard error; returns false.
    bool save() const;

    // Keeps a finished game: reads the table afresh under the folder's lock,
    // adds e and writes it back. Returns the place e took, -1 when it did not
    // make the table, or not_kept when the table could not be read or
    // written (said on standard error, and the score printed on standard
    // output, "score not kept: 5230, 7 levels cleared").
    static constexpr int not_kept = -2;
    int record(ScoreEntry e);

    const std::vector<ScoreEntry>& best() const { return entries; }
    const std::string& file() const { return path; }

  private:
    std::string folder_of_scores() const;

    std::string path;
    std::vector<ScoreEntry> entries;
};

#endif
