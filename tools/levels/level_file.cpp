// Writing and reading the game's level files.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "level_model.h"

namespace levelc {

// Turns a Level into the game's text format and back. Both directions keep one fixed order: size,
// start, music, a line per cell, the L1 marker, a line per entity. read_level_file follows that
// order with a state number and throws Error on a line that does not fit, using where for the
// position. The level number comes from the caller, because the file holds it only in a comment.
std::string where(const std::string& file, int line) {
    return file + ":" + std::to_string(line) + ": ";
}

std::string write_level_file(const Level& level) {
    std::ostringstream out;
    out << "# Quendrik level " << level.number;
    if (!level.title.empty()) out << ": " << level.title;
    out << "\n# built by quendrik_levels from " << level.file << "; edit the source, not this\n";
    // The title on a comment line of its own: a reader that knows no titles
    // skips it as it skips every comment.
    if (!level.title.empty()) out << "#title " << level.title << "\n";
    out << level.width << " " << level.height << "\n";
    out << level.start_x << " " << level.start_y << "\n";
    out << level.music << "\n";
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            const Cell& c = level.at(x, y);
            // The reader insists on six numbers per cell but keeps only the first four, so the two
            // zeros have to stay.
            out << x << " " << y << " " << c.index << " " << c.walk << " 0 0\n";
        }
    }
    out << "L1\n";
    for (const Entity& e : level.entities) {
        out << e.x << " " << e.y << " " << e.index << " " << e.v1 << " " << e.v2 << " " << e.v3
            << "\n";
    }
    return out.str();
}

namespace {

// Reads up to n integers; returns how many were read.
int scan_ints(const std::string& s, int* v, int n) {
    // Reading stops at the first word that is not a number, and what follows is ignored: "12 x 5"
    // gives 1, "12 5 x" gives 2.
    std::istringstream in(s);
    int k = 0;
    while (k < n && (in >> v[k])) ++k;
    return k;
}

}  // namespace

Level read_level_file(const std::string& path, int number) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(path + ": cannot open the level file");
    Level level;
    level.file = path;
    level.number = number;
    // 0 expects the size, 1 the start, 2 the music, 3 cells, 4 entities. Each header line moves it
    // on by one, and only the L1 marker leads from 3 to 4.
    int state = 0;
    std::string line;
    int lineno = 0;
    while (std::getline(in, line)) {
        ++lineno;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Has to come before the general comment rule, which would drop the title with the other #
        // lines.
        if (line.compare(0, 7, "#title ") == 0) {
            level.title = line.substr(7);
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        if (line.compare(0, 2, "L1") == 0) {
            // Asking for exactly state 3 stops a marker inside the header and also a second
            // marker, which arrives in state 4.
            if (state != 3) throw Error(where(path, lineno) + "layer marker before the cells");
            state = 4;
            continue;
        }
        int v[6] = {0, 0, 0, 0, 0, 0};
        switch (state) {
            case 0:
                if (scan_ints(line, v, 2) != 2 || v[0] <= 0 || v[1] <= 0 || v[0] > 1000 ||
                    v[1] > 1000)
                    throw Error(where(path, lineno) + "bad map size line");
                level.width = v[0];
                level.height = v[1];
                // Each cell starts with index -1, which the loop at the end uses to find cells no
                // line gave.
                level.cells.assign(static_cast<size_t>(v[0]) * v[1], Cell{});
                state = 1;
                break;
            case 1:
                if (scan_ints(line, v, 2) != 2) throw Error(where(path, lineno) + "bad start line");
                level.start_x = v[0];
                level.start_y = v[1];
                level.start_line = lineno;
                if (!level.inside(v[0], v[1]))
                    throw Error(where(path, lineno) + "hero start outside the map");
                state = 2;
                break;
            case 2: {
                std::istringstream s(line);
                s >> level.music;
                if (level.music.size() > 99)
                    throw Error(where(path, lineno) + "music name longer than 99 characters");
                state = 3;
                break;
            }
            case 3:
                if (scan_ints(line, v, 6) != 6) throw Error(where(path, lineno) + "bad cell line");
                if (!level.inside(v[0], v[1]))
                    throw Error(where(path, lineno) + "cell outside the map");
                // Cells may come in any order, and a repeated position overwrites the earlier one.
                level.at(v[0], v[1]) = Cell{v[2], v[3], lineno};
                break;
            default: {
                if (scan_ints(line, v, 6) != 6)
                    throw Error(where(path, lineno) + "bad entity line");
                if (!level.inside(v[0], v[1]))
                    throw Error(where(path, lineno) + "entity outside the map");
                level.entities.push_back(Entity{v[0], v[1], v[2], v[3], v[4], v[5], lineno});
                break;
            }
        }
    }
    // State 3 is enough, so a file without an L1 marker is read as a level with no entities.
    if (state < 3) throw Error(path + ": the header (size, start, music) is incomplete");
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x)
            if (level.at(x, y).index < 0)
                throw Error(path + ": cell " + std::to_string(x) + " " + std::to_string(y) +
                            " is not given");
    return level;
}

}  // namespace levelc
