// Walks a text a line at a time, as the game's small text readers take their
// files (settings, controller lines): each line without its "\n" and the
// "\r" a file from another system leaves before it, with its number from 1.
#ifndef QUENDRIK_TEXT_LINES_H
#define QUENDRIK_TEXT_LINES_H

#include <cstddef>
#include <string>

class TextLines {
  public:
    explicit TextLines(const std::string& source);  // kept by reference: it must outlive the walk

    // The next line into *line; false at the end of the text.
    bool next(std::string* line);
    // The number of the line last read (1 for the first).
    int number() const { return line_number; }
    // Where the line last read starts in the text.
    std::size_t start() const { return line_start; }

  private:
    const std::string& text;
    std::size_t pos = 0;
    std::size_t line_start = 0;
    int line_number = 0;
};

#endif
