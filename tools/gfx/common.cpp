/*
 * Turns text descriptions into palette-indexed pictures: it splits a file into words, checks
 * numbers and options, makes repeatable noise, looks up colours and writes GIFs. Parsed lines
 * carry their file and line number, so the parsing and palette functions can report bad input
 * against its source. A palette has to be loaded before names are resolved to colour indices;
 * canvases hold those indices, and saving joins them with the palette's colours. Pixel value 0
 * counts as empty when canvases are copied or outlined.
 */
#include "common.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace gfx {

const std::string& Line::at(size_t i, const char* what) const {
    if (i >= words.size()) fail(std::string("missing ") + what);
    return words[i];
}

double Line::num(size_t i, const char* what) const { return parse_num(*this, at(i, what), what); }
int Line::integer(size_t i, const char* what) const { return parse_int(*this, at(i, what), what); }

// Blank and comment-only lines are dropped, but n still counts them, so reported numbers match the
// file.
std::vector<Line> read_lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(path, 0, "cannot open");
    std::vector<Line> out;
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
        ++n;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        std::istringstream words(text);
        Line line;
        line.file = path;
        line.number = n;
        std::string w;
        while (words >> w) {
            // Only a word made wholly of # marks starts a comment; #ff0000 stays a word, which
            // lets colours be written plainly.
            if (w.find_first_not_of('#') == std::string::npos) break;  // a comment follows
            line.words.push_back(w);
        }
        if (!line.words.empty()) out.push_back(std::move(line));
    }
    return out;
}

double parse_num(const Line& line, const std::string& text, const char* what) {
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The whole word has to be a number, so "12px" is refused; isfinite also turns away "inf" and
    // "nan", which strtod accepts.
    if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(v))
        line.fail(std::string("bad ") + what + " \"" + text + "\"");
    return v;
}

int parse_int(const Line& line, const std::string& text, const char* what) {
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // The limit of a million either way also keeps the later cast from long to int lossless.
    if (text.empty() || *end != '\0' || errno != 0 || v < -1000000 || v > 1000000)
        line.fail(std::string("bad ") + what + " \"" + text + "\"");
    return static_cast<int>(v);
}

double Options::num(const Line& line, const std::string& k, double fallback) const {
    auto it = values.find(k);
    return it == values.end() ? fallback : parse_num(line, it->second, k.c_str());
}

std::string Options::str(const std::string& k, const std::string& fallback) const {
    auto it = values.find(k);
    return it == values.end() ? fallback : it->second;
}

// Words without = are appended to pos in order. The split is at the first =, so a=b=c gives a the
// value b=c, and a repeated option keeps its last value.
void split_options(const Line& line, size_t first, std::vector<std::string>& pos, Options& opt) {
    for (size_t i = first; i < line.words.size(); ++i) {
        const std::string& w = line.words[i];
        std::string::size_type eq = w.find('=');
        if (eq == std::string::npos) {
            pos.push_back(w);
        } else {
            if (eq == 0) line.fail("option without a name: \"" + w + "\"");
            opt.values[w.substr(0, eq)] = w.substr(eq + 1);
        }
    }
}

void only_options(const Line& line, const Options& opt, std::initializer_list<const char*> known) {
    for (const auto& kv : opt.values) {
        bool ok = false;
        for (const char* k : known) ok = ok || kv.first == k;
        if (!ok) line.fail("unknown option \"" + kv.first + "=\"");
    }
}

// Gives the same value in [0, 1) for the same inputs. The arithmetic is unsigned so that negative
// coordinates and overflow wrap in a defined way.
double hash01(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits are divided by 2^24, so the result never reaches 1.
    return (h & 0xFFFFFF) / 16777216.0;
}

// Blends the hashes of the four surrounding grid points. Grid coordinates wrap at period, so the
// noise tiles; period must be above zero.
double value_noise(double x, double y, int period, int seed) {
    // C++ remainders can be negative: with period 8, -1 gives -1, then 7 after the addition and
    // second remainder.
    auto wrap = [period](int v) { return ((v % period) + period) % period; };
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    double fx = x - x0, fy = y - y0;
    // Smoothing flattens the slope at grid points to hide the cell edges: 0.25 becomes 0.15625,
    // while 0 and 1 stay put.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double a = hash01(wrap(x0), wrap(y0), seed), b = hash01(wrap(x0 + 1), wrap(y0), seed);
    double c = hash01(wrap(x0), wrap(y0 + 1), seed), d = hash01(wrap(x0 + 1), wrap(y0 + 1), seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

void Palette::load(const std::string& path) {
    // Slot 0 is a placeholder that belongs to no ramp, so real colours start at 1. The three
    // arrays share one index and must grow together.
    colours_.assign(1, qw::Rgb{255, 0, 255});
    owner_.assign(1, -1);
    level_.assign(1, 0);
    for (const Line& line : read_lines(path)) {
        if (line.words[0] != "ramp") line.fail("expected \"ramp NAME #rrggbb ...\"");
        const std::string& name = line.at(1, "ramp name");
        if (names_.count(name)) line.fail("ramp \"" + name + "\" defined twice");
        if (line.words.size() < 3) line.fail("ramp \"" + name + "\" has no colours");
        int id = static_cast<int>(ramps_.size());
        ramps_.emplace_back();
        for (size_t i = 2; i < line.words.size(); ++i) {
            const std::string& hex = line.words[i];
            if (hex.size() != 7 || hex[0] != '#') line.fail("bad colour \"" + hex + "\"");
            char* end = nullptr;
            unsigned long v = std::strtoul(hex.c_str() + 1, &end, 16);
            if (*end != '\0') line.fail("bad colour \"" + hex + "\"");
            // Checked before adding, so slot 0 and 255 colours fill at most 256 entries and an
            // index fits in a byte.
            if (colours_.size() >= 256) line.fail("palette holds more than 255 colours");
            ramps_[id].push_back(static_cast<int>(colours_.size()));
            owner_.push_back(id);
            level_.push_back(static_cast<int>(i - 2));
            colours_.push_back(qw::Rgb{static_cast<std::uint8_t>(v >> 16),
                                       static_cast<std::uint8_t>(v >> 8),
                                       static_cast<std::uint8_t>(v)});
        }
        names_[name] = id;
    }
    if (ramps_.empty()) throw SourceError(path, 0, "no ramps");
}

// The pointer refers into ramps_, so it should not be held across a load, which can move the
// ramps.
const std::vector<int>* Palette::ramp(const std::string& name) const {
    auto it = names_.find(name);
    return it == names_.end() ? nullptr : &ramps_[it->second];
}

const std::vector<int>& Palette::ramp_of(const Line& line, const std::string& name) const {
    const std::vector<int>* r = ramp(name);
    if (!r) line.fail("unknown colour ramp \"" + name + "\"");
    return *r;
}

// Accepts "clear", a ramp name or NAME.LEVEL with levels from 0. A bare name means the middle
// colour: level 2 of either 4 or 5.
int Palette::ref(const Line& line, const std::string& text) const {
    if (text == "clear") return kTransparent;
    std::string::size_type dot = text.find('.');
    const std::vector<int>& r = ramp_of(line, text.substr(0, dot));
    if (dot == std::string::npos) return r[r.size() / 2];
    int lv = parse_int(line, text.substr(dot + 1), "colour level");
    if (lv < 0 || lv >= static_cast<int>(r.size()))
        line.fail("colour level out of range in \"" + text + "\"");
    return r[lv];
}

// Moves along the colour's own ramp and stops at its ends: level 3 of 5 shifted by 4 gives level
// 4. Slot 0 has no owner, so it is returned before the lookup.
int Palette::shifted(int index, int delta) const {
    if (index <= 0) return index;
    const std::vector<int>& r = ramps_[owner_[index]];
    int lv = level_[index] + delta;
    if (lv < 0) lv = 0;
    if (lv >= static_cast<int>(r.size())) lv = static_cast<int>(r.size()) - 1;
    return r[lv];
}

// Compares squared channel differences weighted 3, 4 and 2, so green counts most. The search skips
// slot 0, and the lowest index wins a tie.
int Palette::nearest(int r, int g, int b) const {
    int best = 1;
    long bestd = -1;
    for (size_t i = 1; i < colours_.size(); ++i) {
        long dr = colours_[i].r - r, dg = colours_[i].g - g, db = colours_[i].b - b;
        long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (bestd < 0 || d < bestd) {
            bestd = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void Canvas::blit(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
            if (int c = src.px[y * src.w + x]) set(x + dx, y + dy, c);
}

void outline(Canvas& c, int colour, bool diagonal) {
    // Neighbours are read from an untouched copy; otherwise freshly drawn edge pixels would count
    // as picture and the outline would spread.
    Canvas src = c;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            if (src.get(x, y)) continue;
            // At the border this asks for pixels one step outside the canvas, so it relies on get
            // accepting such coordinates.
            bool edge =
                src.get(x - 1, y) || src.get(x + 1, y) || src.get(x, y - 1) || src.get(x, y + 1);
            if (!edge && diagonal)
                edge = src.get(x - 1, y - 1) || src.get(x + 1, y - 1) || src.get(x - 1, y + 1) ||
                       src.get(x + 1, y + 1);
            if (edge) c.set(x, y, colour);
        }
}

void save_gif(const std::string& path, const Canvas& c, const Palette& pal, bool transparent) {
    qw::IndexedImage img;
    img.width = c.w;
    img.height = c.h;
    img.palette = pal.colours();
    img.pixels = c.px;
    img.transparent = transparent ? Palette::kTransparent : -1;
    std::string err;
    make_dirs(path);
    if (!qw::write_gif(path, img, &err)) throw std::runtime_error(err);
}

void make_dirs(const std::string& path) {
    // Makes each parent in turn, outermost first: a/b/c.gif creates a, then a/b, but not the last
    // part. Starting at 1 skips the root slash, and mkdir's result is ignored because existing
    // directories make it fail.
    for (std::string::size_type i = 1; i < path.size(); ++i)
        if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}

}  // namespace gfx
