// Sayings source reader and the game's sayings file.
#include "sayings.h"

#include <fstream>
#include <sstream>

#include "level_model.h"

namespace levelc {

namespace {

// Strips blanks and tabs from both ends; text made only of those gives an empty string.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

}  // namespace

// Cuts a saying into lines of at most 60 characters, the blank at the break included. An empty
// saying still gives one empty line.
std::vector<std::string> wrap_saying(const std::string& s) {
    std::vector<std::string> lines;
    size_t p = 0;
    while (p < s.size()) {
        // A rest of exactly 60 characters goes out whole; from 61 on, the search for a blank runs
        // back from the 60th character.
        if (p + 60 < s.size()) {
            size_t i = p + 59;
            while (i > p && s[i] != ' ') --i;
            if (s[i] != ' ') i = p + 59;  // no blank: cut the word (the source forbids this)
            lines.push_back(s.substr(p, i - p + 1));
            p = i + 1;
        } else {
            lines.push_back(s.substr(p));
            break;
        }
    }
    if (lines.empty()) lines.push_back("");
    return lines;
}

// Reads the header line, then gathers words into current until a "#####" line closes the saying.
// Blank lines and lines starting with ";" are skipped, even inside a saying. The first fault
// throws.
Sayings parse_sayings_source(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(path + ": cannot open the sayings source");
    Sayings out;
    std::string line, current;
    int n = 0, first_line = 0;
    bool have_header = false;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!have_header) {
            // The first line is kept as it stands, even if it is blank or starts with ";".
            out.header = line;
            have_header = true;
            continue;
        }
        std::string t = trim(line);
        if (!t.empty() && t[0] == ';') continue;
        if (t == "#####") {
            if (current.empty()) throw Error(where(path, n) + "empty saying");
            // p runs one past the end so that the last word is measured too.
            for (size_t p = 0, w = 0; p <= current.size(); ++p) {
                if (p == current.size() || current[p] == ' ') {
                    // 59 characters and a blank just fill a line of 60, so 59 is the longest word
                    // wrap_saying can keep whole.
                    if (p - w >= 60)
                        throw Error(where(path, first_line) +
                                    "a word of 60 or more characters cannot be wrapped");
                    w = p + 1;
                }
            }
            out.entries.push_back(current);
            current.clear();
            continue;
        }
        if (t.find("#####") != std::string::npos)
            throw Error(where(path, n) + "\"#####\" ends a saying and stands on its own line");
        if (t.empty()) continue;
        // Remembered for the errors that concern the saying as a whole, which name the line it
        // began on.
        if (current.empty()) first_line = n;
        // Words meet across lines with one blank; runs of blanks shrink to one.
        std::istringstream words(t);
        std::string w;
        while (words >> w) {
            if (!current.empty()) current += ' ';
            current += w;
        }
    }
    if (!have_header) throw Error(path + ": the sayings source is empty");
    if (!current.empty())
        throw Error(where(path, first_line) + "saying not ended by a \"#####\" line");
    if (out.entries.empty()) throw Error(path + ": no sayings");
    return out;
}

std::string write_sayings_file(const Sayings& s) {
    std::string out = s.header + "\n";
    for (const std::string& e : s.entries) {
        // Lines of up to 70 characters; each but the last keeps its trailing
        // blank so the reader joins the words back as they were.
        size_t p = 0;
        while (p < e.size()) {
            size_t end = e.size();
            // With blanks at 66 and 71, the search back from 70 finds 66; the line takes
            // characters 0 to 66 and the next starts at 67.
            if (e.size() - p > 70) {
                end = e.rfind(' ', p + 70);
                // With no blank in reach, the search may land on one before p or find none, so the
                // line runs on to the next blank.
                if (end == std::string::npos || end <= p) end = e.find(' ', p + 70);
                if (end == std::string::npos)
                    end = e.size();
                else
                    ++end;
            }
            out += e.substr(p, end - p) + "\n";
            p = end;
        }
        out += "#####\n";
    }
    return out;
}

// Reads back what write_sayings_file wrote, without the header. A file that cannot be opened gives
// an empty list.
std::vector<std::string> read_sayings_file(const std::string& path) {
    std::vector<std::string> entries;
    std::ifstream in(path, std::ios::binary);
    if (!in) return entries;
    std::string line, current;
    bool header = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (header) {
            header = false;
            continue;
        }
        if (line.find("#####") != std::string::npos) {
            entries.push_back(current);
            current.clear();
        } else {
            // Lines are joined with nothing between them and must not be trimmed: the trailing
            // blank is what keeps the words apart.
            current += line;
        }
    }
    return entries;
}

}  // namespace levelc
