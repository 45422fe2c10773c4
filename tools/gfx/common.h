// Shared pieces of the picture builder: source errors, line reading,
// deterministic noise and the game palette.
#ifndef QGFX_COMMON_H
#define QGFX_COMMON_H

#include <cstdint>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "gif_writer.h"

namespace gfx {

// A mistake in a source file; what() reads "file:line: message".
class SourceError : public std::runtime_error {
  public:
    SourceError(const std::string& file, int line, const std::string& msg)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + msg) {}
};

// One meaningful line of a source file, split into words. A word made of "#"
// alone starts a comment (so "#rrggbb" stays a colour); blank lines are
// dropped.
struct Line {
    std::string file;
    int number = 0;
    std::vector<std::string> words;
    [[noreturn]] void fail(const std::string& msg) const { throw SourceError(file, number, msg); }
    // Word i, or an error naming what was expected.
    const std::string& at(size_t i, const char* what) const;
    double num(size_t i, const char* what) const;
    int integer(size_t i, const char* what) const;
};

std::vector<Line> read_lines(const std::string& path);

// Parses a number; throws via line.fail when the text is not one.
double parse_num(const Line& line, const std::string& text, const char* what);
int parse_int(const Line& line, const std::string& text, const char* what);

// key=value options after the positional words of a line.
struct Options {
    std::map<std::string, std::string> values;
    bool has(const std::string& k) const { return values.count(k) != 0; }
    double num(const Line& line, const std::string& k, double fallback) const;
    std::string str(const std::string& k, const std::string& fallback) const;
};
// Stops with an error naming the first option not in `known`.
void only_options(const Line& line, const Options& opt, std::initializer_list<const char*> known);
// Splits words[first..] into positional words and key=value options.
void split_options(const Line& line, size_t first, std::vector<std::string>& pos, Options& opt);

// Integer hash noise: the same inputs always give the same value in [0, 1).
double hash01(int x, int y, int seed);
// Smooth value noise with period `period` in both directions (tiles seamlessly).
double value_noise(double x, double y, int period, int seed);

// The game palette: index 0 is the transparent colour of sprites, the rest are
// ramps of colours from dark to light, addressed as "ramp" or "ramp.level".
class Palette {
  public:
    static constexpr int kTransparent = 0;
    void load(const std::string& path);
    const std::vector<qw::Rgb>& colours() const { return colours_; }
    // The palette index of a colour reference ("stone" is the middle level,
    // "stone.0" the darkest). Throws via line.fail when unknown.
    int ref(const Line& line, const std::string& text) const;
    // Ramp lookup by name: indices from dark to light, or nullptr.
    const std::vector<int>* ramp(const std::string& name) const;
    const std::vector<int>& ramp_of(const Line& line, const std::string& name) const;
    // The ramp a palette index belongs to and its level there.
    int ramp_id(int index) const { return owner_[index]; }
    int level(int index) const { return level_[index]; }
    int shifted(int index, int delta) const;  // same ramp, level moved by delta (clamped)
    int nearest(int r, int g, int b) const;   // closest opaque colour

  private:
    std::vector<qw::Rgb> colours_;
    std::vector<int> owner_, level_;
    std::vector<std::vector<int>> ramps_;
    std::map<std::string, int> names_;
};

// A picture of palette indices; 0 is transparent.
struct Canvas {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    Canvas() = default;
    Canvas(int width, int height)
        : w(width), h(height), px(static_cast<size_t>(width) * height, 0) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    std::uint8_t get(int x, int y) const { return inside(x, y) ? px[y * w + x] : 0; }
    void set(int x, int y, int c) {
        if (inside(x, y)) px[y * w + x] = static_cast<std::uint8_t>(c);
    }
    void blit(const Canvas& src, int dx, int dy);  // copies the opaque pixels of src
};

// Draws a 1-pixel outline of colour c around every opaque region.
void outline(Canvas& c, int colour, bool diagonal);

// Writes a canvas as a GIF with the whole game palette; throws on failure.
void save_gif(const std::string& path, const Canvas& c, const Palette& pal, bool transparent);

void make_dirs(const std::string& path);  // mkdir -p of the folder part of path

}  // namespace gfx

#endif
