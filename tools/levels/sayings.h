// Quendrik's sayings: the readable source and the game's data/druxism.txt.
#ifndef QUENDRIK_SAYINGS_H
#define QUENDRIK_SAYINGS_H

#include <string>
#include <vector>

namespace levelc {

struct Sayings {
    std::string header;
    std::vector<std::string> entries;  // each one saying, words single-spaced
};

// Source: the first line is the header; then sayings, each ended by a line
// "#####"; a saying's lines are joined with one blank; lines starting with ";"
// are remarks. Throws Error("file:line: message").
Sayings parse_sayings_source(const std::string& path);

// The game's file: header line, each saying broken into lines that end with
// the blank between words, then a "#####" line.
std::string write_sayings_file(const Sayings& s);

// Reads the game's file the way the scroll reader does.
std::vector<std::string> read_sayings_file(const std::string& path);

// The scroll reader's wrapping: lines of at most 60 characters, broken after
// the last blank that fits.
std::vector<std::string> wrap_saying(const std::string& s);

}  // namespace levelc

#endif
