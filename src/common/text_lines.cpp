/*
 * Cuts a text at its newlines, keeping the position between calls.
 */
#include "text_lines.h"

TextLines::TextLines(const std::string& source) : text(source) {}

bool TextLines::next(std::string* line) {
    if (pos >= text.size()) return false;
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    *line = text.substr(pos, end - pos);
    line_start = pos;
    // After an unterminated last line this passes the size, which ends the walk.
    pos = end + 1;
    ++line_number;
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return true;
}
