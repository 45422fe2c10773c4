// The level source reader.
#include "level_source.h"

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace levelc {

namespace {

// Turns the text of a level source into a Level. parse_level_text first goes through the lines
// section by section, gathering legend characters as Spec values, raw map rows and separately
// placed entities; legend and entity lines share parse_entity. The pieces are joined only after
// the last line, because backgrounds, wall shapes and teleporter marks can depend on things given
// further down. Then each cell gets its background, and the entities are put in order, items ahead
// of monsters. A fault ends the read with an Error that names the file and, where one applies, the
// line.
constexpr int kStoneWall = 20;  // 20 + neighbour mask
// The mask runs from 0 to 15, so stone walls use tiles 20..35 and rock walls 36..51.
constexpr int kRockWall = 36;   // 36 + neighbour mask

struct NamedKind {
    const char* name;
    int index;
};

// Power-ups, treasure and traps by name, in index order from the first of each range.
const NamedKind kValued[] = {
    {"small-potion", kFirstPowerUp},   {"large-potion", kFirstPowerUp + 1},
    {"food", kFirstPowerUp + 2},       {"elixir", kFirstPowerUp + 3},
    {"poison", kFirstPowerUp + 4},     {"meat", kFirstPowerUp + 5},
    {"fruit", kFirstPowerUp + 6},      {"coins", kFirstTreasure},
    {"coin-pile", kFirstTreasure + 1}, {"red-gem", kFirstTreasure + 2},
    {"blue-gem", kFirstTreasure + 3},  {"ring", kFirstTreasure + 4},
    {"crown", kFirstTreasure + 5},     {"goblet", kFirstTreasure + 6},
    {"chest", kFirstTreasure + 7},     {"spikes", kFirstTrap},
    {"fire-jet", kFirstTrap + 1},      {"pit-trap", kFirstTrap + 2},
    {"poison-gas", kFirstTrap + 3},    {"rune", kRune},
};
const NamedKind kDoors[] = {{"wooden", kFirstDoor},
                            {"iron", kFirstDoor + 1},
                            {"stone", kFirstDoor + 2},
                            {"gate", kFirstDoor + 3}};

// What a legend character (or a placed entity line) stands for.
struct Spec {
    // kTile and kWall are backgrounds. The other three stand on one, and of these only kEntity
    // ends up in the level's entity list.
    enum Type { kTile, kWall, kEntity, kStart, kMark } type = kTile;
    int index = 0;  // tile index; for walls the family base
    int walk = 0;
    bool joins = false;  // counts as wall for the autotiler
    int v1 = 0, v2 = 0, v3 = 0;
    // 0 means v1 and v2 already hold the target as numbers; otherwise they are filled in once all
    // marks are known.
    char target_mark = 0;  // teleporter aimed at a mark
    // 0 means none was named, and background_at then picks a floor from the neighbours.
    char on = 0;           // background under an entity, start or mark
    int line = 0;
    // Kept with each definition because one from a shared legend file has another file name than
    // the source being read.
    std::string at;  // "file:line: " of its definition
};

// joins lets a plain tile shape the walls beside it while its own index stays as given.
bool is_wallish(const Spec& s) { return s.type == Spec::kWall || s.joins; }

// The whole token has to be a number. stoi stops at the first odd character, so "12x" leaves used
// at 2 against a length of 3 and is refused. Text without a number, or a number too large for int,
// sets used to 0 and fails the same test.
int to_int(const std::string& tok, const std::string& at, const char* what) {
    size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(tok, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != tok.size() || tok.empty())
        throw Error(at + "expected " + what + ", found \"" + tok + "\"");
    return v;
}

// Parses an entity description: NAME VALUES..., from tokens[k] on; stops at
// "on" or the end. Returns the position after it.
size_t parse_entity(const std::vector<std::string>& t, size_t k, const std::string& at, Spec& s) {
    // "on" counts as the end of the values, so "exit on ." is reported as missing its level number
    // rather than as a bad number.
    auto need = [&](size_t i, const char* what) -> const std::string& {
        if (i >= t.size() || t[i] == "on") throw Error(at + "missing " + what);
        return t[i];
    };
    // Callers must have checked that this token exists.
    const std::string& name = t[k++];
    s.type = Spec::kEntity;
    if (name == "key") {
        s.index = kKey;
    } else if (name == "scroll") {
        s.index = kScroll;
    } else if (name == "start") {
        s.type = Spec::kStart;
    } else if (name == "mark") {
        s.type = Spec::kMark;
    } else if (name == "exit") {
        s.index = kExit;
        s.v1 = to_int(need(k++, "the next level number"), at, "the next level number");
    } else if (name == "teleporter") {
        s.index = kTeleporter;
        if (need(k++, "\"to\"") != "to") throw Error(at + "teleporter needs \"to\"");
        const std::string& a = need(k++, "the teleporter's target");
        // A single character that is not a digit is a mark: "to A" aims at mark A, while "to 5 7"
        // means column 5, row 7. A mark drawn as a digit therefore cannot be a target.
        if (a.size() == 1 && !(a[0] >= '0' && a[0] <= '9')) {
            s.target_mark = a[0];
        } else {
            s.v1 = to_int(a, at, "the target column");
            s.v2 = to_int(need(k++, "the target row"), at, "the target row");
        }
    } else if (name == "door") {
        const std::string& kind = need(k++, "the door kind");
        // 0 stands for "no match", which holds only while no named kind has index 0. The value
        // kinds below rely on the same rule.
        s.index = 0;
        for (const NamedKind& d : kDoors)
            if (kind == d.name) s.index = d.index;
        if (!s.index) throw Error(at + "unknown door kind \"" + kind + "\"");
        const std::string& lock = need(k++, "\"locked\" or \"open\"");
        if (lock == "locked")
            s.v1 = 1;
        else if (lock == "open")
            s.v1 = 0;
        else
            throw Error(at + "a door is \"locked\" or \"open\", not \"" + lock + "\"");
    } else if (name == "monster") {
        s.index = to_int(need(k++, "the monster kind"), at, "the monster kind");
        if (!is_monster(s.index))
            throw Error(at + "monster kinds are " + std::to_string(kFirstMonster) + ".." +
                        std::to_string(kLastMonster));
        // Derived from the kind, not written in the source, so it agrees with the flag check_level
        // demands.
        s.v1 = s.index <= kLastRangedMonster ? 1 : 0;
        bool hp = false, dmg = false;
        // The pairs may come in either order, and a repeated one replaces the earlier value. "on"
        // is left for the caller.
        while (k < t.size() && t[k] != "on") {
            const std::string& key = t[k++];
            int v = to_int(need(k++, "a value"), at, "a number");
            if (key == "hp") {
                s.v2 = v;
                hp = true;
            } else if (key == "damage") {
                s.v3 = v;
                dmg = true;
            } else {
                throw Error(at + "a monster takes \"hp\" and \"damage\", not \"" + key + "\"");
            }
        }
        // Without this test a forgotten pair would silently leave a 0 in the entity.
        if (!hp || !dmg) throw Error(at + "a monster needs both \"hp\" and \"damage\"");
    } else if (name == "generator") {
        s.index = kGenerator;
        s.v1 = to_int(need(k++, "the monster kind"), at, "the monster kind");
        if (need(k++, "\"hp\"") != "hp") throw Error(at + "a generator needs \"hp N\"");
        s.v2 = to_int(need(k++, "the hit points"), at, "the hit points");
    } else {
        s.index = 0;
        for (const NamedKind& n : kValued)
            if (name == n.name) s.index = n.index;
        if (!s.index) throw Error(at + "unknown kind \"" + name + "\"");
        // Only the form is checked here; the allowed range of each kind is left to check_level.
        s.v1 = to_int(need(k++, "a value"), at, "a value");
    }
    return k;
}

std::vector<std::string> split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> t;
    std::string w;
    while (in >> w) t.push_back(w);
    return t;
}

}  // namespace

// Returns 0 for a name that does not fit. "maps/level12.ppm" gives 12: the folder is cut off, then
// the text between "level" and the first dot must be one to three digits.
int level_number_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.compare(0, 5, "level") != 0) return 0;
    size_t dot = base.find('.');
    std::string digits = base.substr(5, dot == std::string::npos ? std::string::npos : dot - 5);
    // The limit of three digits also means the stoi at the end cannot overflow.
    if (digits.empty() || digits.size() > 3) return 0;
    for (char c : digits)
        if (c < '0' || c > '9') return 0;
    return std::stoi(digits);
}

Level parse_level_source(const std::string& path, int number) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(path + ": cannot open the level source");
    std::ostringstream all;
    all << in.rdbuf();
    return parse_level_text(all.str(), path, number);
}

// path is not opened here. It names the source in messages and gives the folder where "use" looks
// for shared legend files.
Level parse_level_text(const std::string& text, const std::string& path, int number) {
    Level lv;
    lv.file = path;
    lv.number = number;
    std::map<char, Spec> legend;
    std::vector<std::string> rows;
    std::vector<int> row_lines;
    // An entity from the last section waits here until the map is laid out, and is then added
    // behind those drawn in the map.
    struct Placed {
        int x, y;
        Spec spec;
    };
    std::vector<Placed> placed;
    // Each section keyword is accepted only in the section just before its own, so none can come
    // twice or out of turn.
    enum { kHeader, kLegend, kMap, kAfterMap, kEntities } section = kHeader;
    int music_line = 0, map_line = 0;

    // Serves lines of the source and of shared files alike, so a character may be defined only
    // once across all of them. at and n belong to the file the line came from.
    auto legend_line = [&](const std::vector<std::string>& t, const std::string& at, int n) {
        if (t[0].size() != 1)
            throw Error(at + "a legend line starts with one character, not \"" + t[0] + "\"");
        char c = t[0][0];
        if (legend.count(c))
            throw Error(at + "legend character '" + std::string(1, c) + "' is defined twice");
        if (t.size() < 2) throw Error(at + "legend character without a kind");
        Spec s;
        s.line = n;
        s.at = at;
        // k is the position after the words understood so far; anything left over at the end is
        // refused.
        size_t k = 1;
        if (t[1] == "tile") {
            if (t.size() < 4) throw Error(at + "tile needs an index and walk|block");
            s.index = to_int(t[2], at, "a tile index");
            if (s.index < 0 || s.index > 176) throw Error(at + "background tiles are 0..176");
            if (t[3] == "walk")
                s.walk = 1;
            else if (t[3] != "block")
                throw Error(at + "a tile is \"walk\" or \"block\"");
            k = 4;
            if (k < t.size() && t[k] == "joins") {
                s.joins = true;
                ++k;
            }
        } else if (t[1] == "wall") {
            s.type = Spec::kWall;
            if (t.size() < 3) throw Error(at + "wall needs \"stone\" or \"rock\"");
            if (t[2] == "stone")
                s.index = kStoneWall;
            else if (t[2] == "rock")
                s.index = kRockWall;
            else
                throw Error(at + "walls are \"stone\" or \"rock\"");
            k = 3;
        } else {
            k = parse_entity(t, 1, at, s);
            // "on C" names what lies under it; without it, the floor around it.
            if (k < t.size() && t[k] == "on") {
                if (k + 1 >= t.size() || t[k + 1].size() != 1)
                    throw Error(at + "\"on\" takes one legend character");
                s.on = t[k + 1][0];
                k += 2;
            }
        }
        if (k != t.size()) throw Error(at + "unexpected \"" + t[k] + "\"");
        legend[c] = s;
    };

    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string at = where(path, n);
        // Rows are taken as they stand, before splitting and comment skipping, because each
        // character is a cell. A trailing space counts as a cell too, and a row starting with ; is
        // not a comment.
        if (section == kMap) {
            if (line == "end") {
                section = kAfterMap;
                continue;
            }
            if (line.empty()) throw Error(at + "empty map row (end the map with \"end\")");
            rows.push_back(line);
            row_lines.push_back(n);
            continue;
        }
        std::vector<std::string> t = split(line);
        // split never yields an empty word, so t[0][0] exists whenever t has an entry.
        if (t.empty() || t[0][0] == ';') continue;
        if (t[0] == "legend" && t.size() == 1) {
            if (section != kHeader) throw Error(at + "\"legend\" comes once, after the header");
            section = kLegend;
            continue;
        }
        if (t[0] == "map" && t.size() == 1) {
            if (section != kLegend) throw Error(at + "\"map\" comes after the legend");
            section = kMap;
            map_line = n;
            continue;
        }
        if (t[0] == "entities" && t.size() == 1) {
            if (section != kAfterMap) throw Error(at + "\"entities\" comes after the map");
            section = kEntities;
            continue;
        }
        switch (section) {
            case kHeader:
                if (t[0] == "music" && t.size() == 2) {
                    lv.music = t[1];
                    music_line = n;
                    // 17 is 12 characters for "data/sounds/", at least one for the name and 4 for
                    // ".mod". The length must be tested before the ending, because size() - 4
                    // would wrap around on a very short name. The limit of 99 is the one
                    // read_level_file enforces.
                    if (lv.music.size() > 99 || lv.music.compare(0, 12, "data/sounds/") != 0 ||
                        lv.music.size() < 17 ||
                        lv.music.compare(lv.music.size() - 4, 4, ".mod") != 0)
                        throw Error(at + "music must be a data/sounds/NAME.mod file name");
                } else if (t[0] == "title") {
                    // The words after "title", one space between them; the
                    // level-start page shows it in one line.
                    lv.title.clear();
                    // A word starting with ; ends the title, so a comment may follow on the same
                    // line.
                    for (size_t k = 1; k < t.size() && t[k][0] != ';'; ++k)
                        lv.title += (lv.title.empty() ? "" : " ") + t[k];
                    // size() counts bytes, so in UTF-8 a letter outside ASCII uses up more than
                    // one of the 40.
                    if (lv.title.empty() || lv.title.size() > 40)
                        throw Error(at + "a title is 1 to 40 characters");
                } else {
                    throw Error(at + "unknown header line \"" + t[0] + "\"");
                }
                break;
            case kLegend:
                if (t[0] == "use" && t.size() == 2) {
                    // A shared legend file beside the source.
                    size_t slash = path.find_last_of('/');
                    std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
                    // With the source "maps/level1.txt", the line "use common.txt" opens
                    // "maps/common.txt".
                    std::string used = dir + t[1];
                    std::ifstream uf(used, std::ios::binary);
                    if (!uf) throw Error(at + "cannot open the legend file " + used);
                    std::string ul;
                    int un = 0;
                    while (std::getline(uf, ul)) {
                        ++un;
                        if (!ul.empty() && ul.back() == '\r') ul.pop_back();
                        std::vector<std::string> ut = split(ul);
                        if (ut.empty() || ut[0][0] == ';') continue;
                        // Shared lines go straight to legend_line, which wants a single character
                        // first, so a "use" inside a shared file is refused.
                        legend_line(ut, where(used, un), un);
                    }
                } else {
                    legend_line(t, at, n);
                }
                break;
            case kAfterMap:
                throw Error(at + "only \"entities\" may follow the map");
            case kEntities: {
                if (t.size() < 3) throw Error(at + "an entity line is \"X Y KIND VALUES\"");
                Placed p;
                p.x = to_int(t[0], at, "a column");
                p.y = to_int(t[1], at, "a row");
                p.spec.line = n;
                size_t k = parse_entity(t, 2, at, p.spec);
                // An "on" is refused here as well: a placed entity stands on whatever the map
                // already gives its cell.
                if (k != t.size()) throw Error(at + "unexpected \"" + t[k] + "\"");
                if (p.spec.type != Spec::kEntity)
                    throw Error(at + "start and marks belong in the map");
                placed.push_back(p);
                break;
            }
            // Map rows are handled before the switch, so control does not get here; the case only
            // completes the enum.
            case kMap:
                break;
        }
    }
    if (section == kMap) throw Error(path + ": the map has no \"end\" line");
    if (lv.music.empty()) throw Error(path + ": no \"music\" line");
    if (rows.empty()) throw Error(path + ": no map");
    (void)music_line;
    (void)map_line;

    // Resolve what lies under entities.
    for (auto& [c, s] : legend) {
        if (s.type == Spec::kTile || s.type == Spec::kWall || s.on == 0) continue;
        auto under = legend.find(s.on);
        if (under == legend.end() ||
            (under->second.type != Spec::kTile && under->second.type != Spec::kWall))
            throw Error(s.at + "'" + std::string(1, s.on) +
                        "' under it is not a background character");
    }
    auto is_background = [](const Spec& s) {
        return s.type == Spec::kTile || s.type == Spec::kWall;
    };
    // The background of the map cell (x, y): its own kind, the kind named by
    // "on", or else the walkable floor most common among its eight neighbours.
    auto background_at = [&](int x, int y) -> const Spec& {
        const Spec& s = legend.at(rows[y][x]);
        if (is_background(s)) return s;
        if (s.on) return legend.at(s.on);
        std::map<char, int> count;
        char best = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = x + dx, ny = y + dy;
                if ((!dx && !dy) || nx < 0 || ny < 0 || ny >= static_cast<int>(rows.size()) ||
                    nx >= static_cast<int>(rows[ny].size()))
                    continue;
                char nc = rows[ny][nx];
                const Spec& ns = legend.at(nc);
                // Walls, blocking tiles and other entities do not vote, so an entity surrounded
                // only by these needs an "on".
                if (!is_background(ns) || !ns.walk) continue;
                // A kind must beat the leader to replace it, so in a tie the one that reached the
                // count first stays. Neighbours read as . , , . end at 2 each, and the comma wins
                // because it got to 2 first.
                if (++count[nc] > (best ? count[best] : 0)) best = nc;
            }
        if (!best)
            throw Error(where(path, row_lines[y]) + "no floor around the entity at column " +
                        std::to_string(x) + "; give it one with \"on C\"");
        return legend.at(best);
    };

    // The first row sets the width, and the loop below holds every other row to it.
    lv.width = static_cast<int>(rows[0].size());
    lv.height = static_cast<int>(rows.size());
    for (int y = 0; y < lv.height; ++y) {
        const std::string at = where(path, row_lines[y]);
        if (static_cast<int>(rows[y].size()) < lv.width)
            throw Error(at + "row " + std::to_string(y) + " has " + std::to_string(rows[y].size()) +
                        " cells; the cells after column " + std::to_string(rows[y].size() - 1) +
                        " have no kind (the map is " + std::to_string(lv.width) + " wide)");
        if (static_cast<int>(rows[y].size()) > lv.width)
            throw Error(at + "row " + std::to_string(y) + " is longer than the first row (" +
                        std::to_string(lv.width) + ")");
        for (int x = 0; x < lv.width; ++x)
            if (!legend.count(rows[y][x]))
                throw Error(at + "unknown legend character '" + std::string(1, rows[y][x]) +
                            "' at column " + std::to_string(x));
    }
    auto wallish = [&](int x, int y) {
        // Outside the map counts as wall, so walls on the edge join outward instead of ending
        // there.
        if (x < 0 || y < 0 || x >= lv.width || y >= lv.height) return true;
        return is_wallish(background_at(x, y));
    };
    lv.cells.assign(static_cast<size_t>(lv.width) * lv.height, Cell{});
    std::map<char, std::vector<std::pair<int, int>>> marks;
    std::vector<std::pair<Entity, char>> items, monsters;  // entity and its target mark
    for (int y = 0; y < lv.height; ++y) {
        for (int x = 0; x < lv.width; ++x) {
            char c = rows[y][x];
            const Spec& s = legend.at(c);
            const Spec& bg = background_at(x, y);
            Cell& cell = lv.at(x, y);
            cell.line = row_lines[y];
            cell.walk = bg.walk;
            // The cell takes the tile under an entity, while the entity's own index goes to the
            // entity list.
            cell.index = bg.index;
            if (bg.type == Spec::kWall) {
                // The bits are 1 north, 2 east, 4 south, 8 west. A stone wall with wall only to
                // the north and south gets 1 + 4 = 5, so tile 25. One in the top left corner with
                // wall to the east and south gets all four bits, 15, so tile 35.
                int mask = (wallish(x, y - 1) ? 1 : 0) | (wallish(x + 1, y) ? 2 : 0) |
                           (wallish(x, y + 1) ? 4 : 0) | (wallish(x - 1, y) ? 8 : 0);
                cell.index = bg.index + mask;
                cell.walk = 0;
            }
            if (s.type == Spec::kStart) {
                // start_x keeps its default of -1 until a start is met, which reveals a second
                // start here and a missing one after the loop.
                if (lv.start_x >= 0) throw Error(where(path, row_lines[y]) + "a second hero start");
                lv.start_x = x;
                lv.start_y = y;
                lv.start_line = row_lines[y];
            } else if (s.type == Spec::kMark) {
                // Only gathered for now, since a teleporter higher up may aim at a mark in a later
                // row.
                marks[c].push_back({x, y});
            } else if (s.type == Spec::kEntity) {
                Entity e{x, y, s.index, s.v1, s.v2, s.v3, row_lines[y]};
                (is_monster(s.index) ? monsters : items).push_back({e, s.target_mark});
            }
        }
    }
    if (lv.start_x < 0) throw Error(path + ": the map has no hero start");
    for (const Placed& p : placed) {
        Entity e{p.x, p.y, p.spec.index, p.spec.v1, p.spec.v2, p.spec.v3, p.spec.line};
        if (!lv.inside(p.x, p.y))
            throw Error(where(path, p.spec.line) + "entity at column " + std::to_string(p.x) +
                        ", row " + std::to_string(p.y) + " is outside the map");
        (is_monster(e.index) ? monsters : items).push_back({e, p.spec.target_mark});
    }
    // Items first, then monsters, so monsters are drawn over what they stand by.
    for (auto* group : {&items, &monsters}) {
        for (auto& [e, mark] : *group) {
            if (mark) {
                auto m = marks.find(mark);
                // A mark that is only defined in the legend has no position, and one placed twice
                // has two, so neither can serve as a target.
                if (m == marks.end() || m->second.size() != 1)
                    throw Error(where(path, e.line) + "teleporter target '" + std::string(1, mark) +
                                "' must be a mark placed once in the map");
                e.v1 = m->second[0].first;
                e.v2 = m->second[0].second;
            }
            // Within each group the map's entities come first, row by row, then the placed ones in
            // source order. find_route hands keys to locked doors in list order, so another order
            // here can change what it finds.
            lv.entities.push_back(e);
        }
    }
    return lv;
}

}  // namespace levelc
