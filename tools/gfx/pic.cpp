/*
 * Stores named pictures as lists of operation lines and draws them by running those lines, top to
 * bottom, onto a canvas of palette indices where 0 means an empty pixel. Loading parses just the
 * header of a picture; operation lines are kept as read and parsed each time they are drawn, so a
 * mistake in one shows up at drawing time. Drawing goes from draw through draw_into to op, and the
 * "use" operation looks up another picture and enters draw_into again one level deeper. Noise and
 * scatter are computed from coordinates and a seed.
 */
#include "pic.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "geometry.h"

namespace gfx {

namespace {

// The light comes from the upper left, a little from the viewer's side.
const double kLx = -0.45, kLy = -0.55, kLz = 0.70;

// Level of a ramp for a surface normal: a little ambient plus diffuse light.
int lit_level(int levels, double nx, double ny, double nz, int bias) {
    // The normal may have any length, as it is divided out here. A zero normal gets the ambient
    // light alone instead of a division by zero.
    double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    double i = len > 0 ? (nx * kLx + ny * kLy + nz * kLz) / len : 0;
    // With 8 levels, a surface facing the viewer has i = 0.70, so lum = 0.766 and the level is 6.
    // One turned away from the light keeps 0.22, which gives level 1.
    double lum = 0.22 + 0.78 * std::max(0.0, i);
    int lv = static_cast<int>(lum * levels) + bias;
    // The clamp catches a bias that pushes past either end of the ramp. It needs levels to be at
    // least 1.
    return std::clamp(lv, 0, levels - 1);
}

// Splits at commas, so "1,3" gives 1 and 3, and an empty text gives an empty list.
std::vector<int> parse_list(const Line& line, const std::string& text, const char* what) {
    std::vector<int> out;
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) out.push_back(parse_int(line, item, what));
    return out;
}

// Mask conditions: "n", "!s", "e,!w": every listed side must match.
bool mask_ok(const Line& line, const std::string& when, int mask) {
    // With mask 2 (east only), "e,!w" holds; with mask 10 (east and west) the "!w" fails. An empty
    // condition lists no side and so holds.
    std::stringstream ss(when);
    std::string item;
    while (std::getline(ss, item, ',')) {
        bool neg = !item.empty() && item[0] == '!';
        std::string side = neg ? item.substr(1) : item;
        // The mask has one bit per side: n 1, e 2, s 4, w 8. The 0 marks a side name that is not
        // known.
        int bit = side == "n" ? 1 : side == "e" ? 2 : side == "s" ? 4 : side == "w" ? 8 : 0;
        if (!bit) line.fail("bad side \"" + item + "\" in when= (use n, e, s, w, !n, ...)");
        if (((mask & bit) != 0) == neg) return false;
    }
    return true;
}

// One operation line taken apart: the plain words in order, and the key=value options.
struct Args {
    std::vector<std::string> pos;
    Options opt;
};

}  // namespace

// Reads one file into the book. Names must be unique over all files loaded into it, and each line
// from read_lines must hold at least one word.
void PicBook::load(const std::string& path) {
    Pic* cur = nullptr;
    for (const Line& line : read_lines(path)) {
        const std::string& w0 = line.words[0];
        if (w0 == "pic") {
            if (cur) line.fail("\"pic\" inside pic \"" + cur->name + "\" (missing \"end\")");
            const std::string& name = line.at(1, "picture name");
            if (pics_.count(name)) line.fail("picture \"" + name + "\" defined twice");
            Pic p;
            p.name = name;
            p.where = line;
            std::vector<std::string> pos;
            Options opt;
            split_options(line, 2, pos, opt);
            only_options(line, opt, {"w", "h", "frames", "bg"});
            if (opt.has("bg") && opt.str("bg", "") != "clear" && opt.str("bg", "") != "solid")
                line.fail("bg= takes clear or solid");
            if (!pos.empty()) line.fail("unexpected \"" + pos[0] + "\" (options are key=value)");
            p.w = static_cast<int>(opt.num(line, "w", tile_size));
            p.h = static_cast<int>(opt.num(line, "h", tile_size));
            p.frames = static_cast<int>(opt.num(line, "frames", 1));
            p.sprite = opt.str("bg", "clear") == "clear";
            if (p.w < 1 || p.h < 1 || p.w > 1024 || p.h > 1024) line.fail("bad picture size");
            if (p.frames < 1 || p.frames > 8) line.fail("frames must be 1 to 8");
            // A std::map does not move its entries when others are added, so this pointer stays
            // good while the following lines append to the picture.
            cur = &pics_.emplace(name, p).first->second;
        } else if (w0 == "end") {
            if (!cur) line.fail("\"end\" outside a pic");
            cur = nullptr;
        } else {
            if (!cur) line.fail("\"" + w0 + "\" outside a pic");
            cur->ops.push_back(line);
        }
    }
    // The file has ended, so the error is reported at the header line stored with the picture.
    if (cur) cur->where.fail("pic \"" + cur->name + "\" has no \"end\"");
}

// Draws onto canvases that are thrown away, because the checks sit in the drawing code. Mask 0 has
// no side set, so a line with when=n is skipped here before its operation is looked at.
void PicBook::check_all() const {
    // Every picture once, so mistakes stop the build even in unused ones.
    for (const auto& [name, pic] : pics_)
        for (int f = 1; f <= pic.frames; ++f) draw(pic, f, 0);
}

// Returns a reference into the book, not a copy. The line passed in is the one blamed when the
// name is unknown.
const Pic& PicBook::get(const Line& from, const std::string& name) const {
    auto it = pics_.find(name);
    if (it == pics_.end()) from.fail("unknown picture \"" + name + "\"");
    return it->second;
}

// The names come out sorted, since the map keeps its keys in order.
std::vector<std::string> PicBook::names() const {
    std::vector<std::string> out;
    for (const auto& kv : pics_) out.push_back(kv.first);
    return out;
}

// Frames count from 1. A picture with bg=solid must have every pixel covered once all its
// operations have run; the first empty one is reported by its position.
Canvas PicBook::draw(const Pic& pic, int frame, int mask) const {
    Canvas c(pic.w, pic.h);
    draw_into(c, pic, frame, mask, 0);
    if (!pic.sprite)
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                if (c.get(x, y) == 0)
                    pic.where.fail("picture \"" + pic.name + "\" leaves pixel (" +
                                   std::to_string(x) + "," + std::to_string(y) +
                                   ") empty but is not a sprite");
    return c;
}

void PicBook::draw_into(Canvas& c, const Pic& pic, int frame, int mask, int depth) const {
    // draw starts at depth 0 and each "use" adds 1, so eight nested uses are accepted and the
    // ninth fails. Without the limit, a picture that uses itself would recurse without end.
    if (depth > 8) pic.where.fail("pictures use each other in a circle");
    for (const Line& line : pic.ops) op(c, line, frame, mask, depth);
}

// Runs one operation line: splits it, leaves early if the frame or mask does not match, reads the
// options shared by several operations, then picks the operation by its first word.
void PicBook::op(Canvas& c, const Line& line, int frame, int mask, int depth) const {
    Args a;
    split_options(line, 1, a.pos, a.opt);
    // One list serves all operations, so an option that belongs to another operation passes this
    // check and has no effect.
    only_options(line, a.opt,
                 {"frame",  "when",   "seed",  "shade", "bias",   "scale", "grain", "w",
                  "mortar", "offset", "level", "vary",  "len",    "diag",  "onto",  "pframe",
                  "mask",   "font",   "align", "top",   "bottom", "tint"});
    // frame=1,3 keeps the line for frames 1 and 3. Inside a used picture, the frame is the one
    // chosen by "use", not that of the outer picture.
    if (a.opt.has("frame")) {
        std::vector<int> fs = parse_list(line, a.opt.str("frame", ""), "frame");
        if (std::find(fs.begin(), fs.end(), frame) == fs.end()) return;
    }
    if (a.opt.has("when") && !mask_ok(line, a.opt.str("when", ""), mask)) return;
    const std::string& op = line.words[0];
    // Has to run before num or rect_of, which index the words without checking how many there are.
    auto need = [&](size_t n, const char* form) {
        if (a.pos.size() != n) line.fail(std::string("expected: ") + form);
    };
    auto num = [&](size_t i) { return parse_num(line, a.pos[i], "number"); };
    // Both corners belong to the rectangle: 0 0 15 15 covers 16 by 16 pixels. Fractions are cut
    // off, and a single row or column is allowed.
    auto rect_of = [&](size_t i, int& x0, int& y0, int& x1, int& y1) {
        x0 = static_cast<int>(num(i));
        y0 = static_cast<int>(num(i + 1));
        x1 = static_cast<int>(num(i + 2));
        y1 = static_cast<int>(num(i + 3));
        if (x1 < x0 || y1 < y0) line.fail("rectangle corners out of order");
    };
    int seed = static_cast<int>(a.opt.num(line, "seed", 1));
    std::string shade = a.opt.str("shade", "flat");
    if (shade != "flat" && shade != "sphere" && shade != "cyl" && shade != "bevel")
        line.fail("shade must be flat, sphere, cyl or bevel");
    int bias = static_cast<int>(a.opt.num(line, "bias", 0));

    // Paints one pixel of colour col, lit by normal (nx, ny, nz) when shading.
    auto paint = [&](int x, int y, int col, double nx, double ny, double nz) {
        // Bevel depends on where the edges are, which is known in "rect" and not here, so other
        // shapes draw it flat.
        if (shade == "flat" || shade == "bevel") {
            c.set(x, y, col);
            return;
        }
        // When shading, col only selects the ramp: its own level is dropped, and the light plus
        // bias= decides the level. The shifts of 100 count on shifted stopping at the ends of the
        // ramp.
        int base = pal_.shifted(col, -100);  // darkest of the ramp
        int levels = pal_.level(pal_.shifted(col, 100)) + 1;
        c.set(x, y, pal_.shifted(base, lit_level(levels, nx, ny, nz, bias)));
    };

    if (op == "fill") {
        need(1, "fill COLOUR");
        int col = pal_.ref(line, a.pos[0]);
        std::fill(c.px.begin(), c.px.end(), static_cast<std::uint8_t>(col));
    } else if (op == "texture") {
        if (a.pos.size() != 3 && a.pos.size() != 7)
            line.fail("expected: texture RAMP LOW HIGH [X0 Y0 X1 Y1] [scale=S] [seed=N]");
        const std::vector<int>& r = pal_.ramp_of(line, a.pos[0]);
        int lo = static_cast<int>(num(1)), hi = static_cast<int>(num(2));
        // Both levels are inclusive and must exist in the ramp, as they are used to index it
        // below.
        if (lo < 0 || hi >= static_cast<int>(r.size()) || lo > hi) line.fail("bad level range");
        int x0 = 0, y0 = 0, x1 = c.w - 1, y1 = c.h - 1;
        if (a.pos.size() == 7) rect_of(3, x0, y0, x1, y1);
        double scale = a.opt.num(line, "scale", 4);
        if (scale <= 0) line.fail("scale must be positive");
        // The noise period in cells that fits the canvas width: 32 pixels at scale 4 give 8, so
        // the pattern can repeat from one tile to the next. A scale larger than the canvas still
        // gets one cell.
        int period = std::max(1, static_cast<int>(std::round(c.w / scale)));
        double grain = a.opt.num(line, "grain", 0.25);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Mixes smooth noise with per-pixel noise; grain=0 leaves just the smooth part and
                // grain=1 just the speckle. The changed seed keeps the two apart.
                double v = value_noise(x / scale, y / scale, period, seed) * (1 - grain) +
                           hash01(x, y, seed + 77) * grain;
                // Cuts v into equal bands, one per level: LOW 2, HIGH 4 and v = 0.5 give 2 + 1 =
                // 3. A v of exactly 1 would land on 5, hence the min below.
                int lv = lo + static_cast<int>(v * (hi - lo + 1));
                c.set(x, y, r[std::min(lv, hi)]);
            }
    } else if (op == "rect") {
        need(5, "rect X0 Y0 X1 Y1 COLOUR [shade=bevel]");
        int x0, y0, x1, y1;
        rect_of(0, x0, y0, x1, y1);
        int col = pal_.ref(line, a.pos[4]);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                int cc = col;
                // Top and left edges go one level lighter, bottom and right one darker. The dark
                // test comes second, so it wins in the top right and bottom left corners.
                if (shade == "bevel") {
                    if (y == y0 || x == x0) cc = pal_.shifted(col, 1);
                    if (y == y1 || x == x1) cc = pal_.shifted(col, -1);
                }
                c.set(x, y, cc);
            }
    } else if (op == "ellipse") {
        need(5, "ellipse CX CY RX RY COLOUR [shade=sphere]");
        double cx = num(0), cy = num(1), rx = num(2), ry = num(3);
        if (rx <= 0 || ry <= 0) line.fail("radii must be positive");
        int col = pal_.ref(line, a.pos[4]);
        for (int y = static_cast<int>(cy - ry - 1); y <= cy + ry + 1; ++y)
            for (int x = static_cast<int>(cx - rx - 1); x <= cx + rx + 1; ++x) {
                // Measures from the pixel centre, scaled so that the edge of the ellipse lies at
                // distance 1.
                double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
                double d = u * u + v * v;
                // Besides cutting the shape, this keeps the square root below real. The normal is
                // the point on a unit sphere above (u, v): straight at the viewer in the middle,
                // sideways at the rim.
                if (d > 1) continue;
                paint(x, y, col, u, v, std::sqrt(1 - d));
            }
    } else if (op == "ring") {
        need(6, "ring CX CY RX RY THICKNESS COLOUR");
        double cx = num(0), cy = num(1), rx = num(2), ry = num(3), t = num(4);
        if (rx <= 0 || ry <= 0 || t <= 0) line.fail("sizes must be positive");
        int col = pal_.ref(line, a.pos[5]);
        for (int y = static_cast<int>(cy - ry - 1); y <= cy + ry + 1; ++y)
            for (int x = static_cast<int>(cx - rx - 1); x <= cx + rx + 1; ++x) {
                double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
                // The same pixel measured against the hole. If the thickness reaches a radius, the
                // 0.1 prevents a zero or negative size and the hole all but closes.
                double ui = (x + 0.5 - cx) / std::max(0.1, rx - t),
                       vi = (y + 0.5 - cy) / std::max(0.1, ry - t);
                if (u * u + v * v > 1 || ui * ui + vi * vi < 1) continue;
                // Tube normal: outward on the outer half, inward on the inner half.
                double rr = std::sqrt(u * u + v * v);
                double inner = 1 - t / std::max(rx, ry);
                // Runs from -1 at the hole to 1 at the rim, and 0 along the middle of the band.
                // With radii 8 and thickness 2, inner is 0.75, so rr = 0.875 gives 0 and rr = 1
                // gives 1.
                double s = (rr - (1 + inner) / 2) / std::max(1e-6, (1 - inner) / 2);
                // inner is taken from the larger radius, so in an uneven ring s can overshoot:
                // radii 8 and 4 with thickness 2 give -3 at the hole's top.
                s = std::clamp(s, -1.0, 1.0);
                double nx = rr > 0 ? u / rr * s : 0, ny = rr > 0 ? v / rr * s : 0;
                paint(x, y, col, nx, ny, std::sqrt(std::max(0.0, 1 - s * s)));
            }
    } else if (op == "line") {
        need(5, "line X0 Y0 X1 Y1 COLOUR [w=WIDTH] [shade=cyl]");
        double x0 = num(0), y0 = num(1), x1 = num(2), y1 = num(3);
        double w = a.opt.num(line, "w", 1);
        if (w <= 0) line.fail("width must be positive");
        int col = pal_.ref(line, a.pos[4]);
        double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
        double r = w / 2;
        for (int y = static_cast<int>(std::min(y0, y1) - r - 1); y <= std::max(y0, y1) + r + 1; ++y)
            for (int x = static_cast<int>(std::min(x0, x1) - r - 1); x <= std::max(x0, x1) + r + 1;
                 ++x) {
                double px = x + 0.5, py = y + 0.5;
                // Position of the nearest point along the line, 0 at the start and 1 at the end.
                // The clamp below gives round ends, and a line of zero length becomes a dot.
                double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
                t = std::clamp(t, 0.0, 1.0);
                double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
                double d = std::sqrt(ex * ex + ey * ey);
                // Thin lines reach a quarter pixel further: at w=1, pixel centres up to 0.75 from
                // the line are drawn.
                if (d > r + (w <= 1 ? 0.25 : 0)) continue;
                // Tilts the normal from facing the viewer on the axis to sideways at the edge, as
                // on a rod.
                double s = std::min(1.0, d / std::max(r, 0.5));
                double nx = d > 0 ? ex / d * s : 0, ny = d > 0 ? ey / d * s : 0;
                paint(x, y, col, nx, ny, std::sqrt(std::max(0.0, 1 - s * s)));
            }
    } else if (op == "poly") {
        // The colour and at least three points.
        if (a.pos.size() < 4) line.fail("expected: poly COLOUR X,Y X,Y X,Y ...");
        int col = pal_.ref(line, a.pos[0]);
        std::vector<double> xs, ys;
        for (size_t i = 1; i < a.pos.size(); ++i) {
            std::string::size_type comma = a.pos[i].find(',');
            if (comma == std::string::npos) line.fail("poly point \"" + a.pos[i] + "\" is not X,Y");
            xs.push_back(parse_num(line, a.pos[i].substr(0, comma), "x"));
            ys.push_back(parse_num(line, a.pos[i].substr(comma + 1), "y"));
        }
        double minx = *std::min_element(xs.begin(), xs.end()),
               maxx = *std::max_element(xs.begin(), xs.end());
        double miny = *std::min_element(ys.begin(), ys.end()),
               maxy = *std::max_element(ys.begin(), ys.end());
        size_t n = xs.size();
        for (int y = static_cast<int>(miny) - 1; y <= maxy + 1; ++y)
            for (int x = static_cast<int>(minx) - 1; x <= maxx + 1; ++x) {
                double px = x + 0.5, py = y + 0.5;
                bool in = false;
                // Counts the edges crossed by a ray going right; an odd count means inside, so
                // areas covered twice become holes. Starting j at the last point closes the
                // outline. The first test also rules out level edges, which would divide by zero.
                for (size_t i = 0, j = n - 1; i < n; j = i++)
                    if ((ys[i] > py) != (ys[j] > py) &&
                        px < (xs[j] - xs[i]) * (py - ys[i]) / (ys[j] - ys[i]) + xs[i])
                        in = !in;
                if (in) c.set(x, y, col);
            }
    } else if (op == "pixel") {
        need(3, "pixel X Y COLOUR");
        c.set(static_cast<int>(num(0)), static_cast<int>(num(1)), pal_.ref(line, a.pos[2]));
    } else if (op == "dots") {
        if (a.pos.size() != 2 && a.pos.size() != 6)
            line.fail("expected: dots COLOUR DENSITY [X0 Y0 X1 Y1] [seed=N]");
        int col = pal_.ref(line, a.pos[0]);
        // The share of pixels to draw, so 0.1 hits about one in ten. The same seed picks the same
        // pixels again.
        double dens = num(1);
        int x0 = 0, y0 = 0, x1 = c.w - 1, y1 = c.h - 1;
        if (a.pos.size() == 6) rect_of(2, x0, y0, x1, y1);
        bool onto = a.opt.num(line, "onto", 0) != 0;  // only over drawn pixels
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (hash01(x, y, seed) < dens && (!onto || c.get(x, y))) c.set(x, y, col);
    } else if (op == "bricks") {
        need(7, "bricks X0 Y0 X1 Y1 RAMP WIDTH HEIGHT [mortar=COLOUR] [offset=N] [vary=N]");
        int x0, y0, x1, y1;
        rect_of(0, x0, y0, x1, y1);
        const std::vector<int>& r = pal_.ramp_of(line, a.pos[4]);
        int bw = static_cast<int>(num(5)), bh = static_cast<int>(num(6));
        if (bw < 2 || bh < 2) line.fail("bricks must be at least 2 by 2");
        // Without mortar=, the joints take level 0 of the brick's own ramp.
        int mortar = pal_.ref(line, a.opt.str("mortar", a.pos[4] + ".0"));
        int off = static_cast<int>(a.opt.num(line, "offset", bw / 2));
        int base = static_cast<int>(a.opt.num(line, "level", static_cast<double>(r.size()) / 2));
        int vary = static_cast<int>(a.opt.num(line, "vary", 1));
        bool tint = a.opt.num(line, "tint", 0) != 0;  // keep the texture underneath
        int n = static_cast<int>(r.size());
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                int ly = y - y0, row = ly / bh, iy = ly % bh;
                // Each row slides by a further offset. With width 8 and offset 4, row 1 begins at
                // lx = 4, halfway through a brick.
                int lx = x - x0 + row * off, col = lx / bw, ix = lx % bw;
                // The joint is the last row and column of each cell, so an 8 by 4 brick shows a
                // face of 7 by 3.
                if (iy == bh - 1 || ix == bw - 1) {
                    c.set(x, y, mortar);
                    continue;
                }
                // Bricks cut by the right edge continue at the left edge, so
                // that tiles laid side by side join without a seam.
                int wrap = (x1 - x0 + 1) % bw == 0 ? (x1 - x0 + 1) / bw : 64;
                int start = base;
                // Must be read before the pixel is overwritten. With tint=1, a pixel already in
                // the same ramp lends its level as the starting point; others start from level=.
                int under = c.get(x, y);
                if (tint && under && pal_.ramp_id(under) == pal_.ramp_id(r[0]))
                    start = pal_.level(under);
                int lv =
                    start + static_cast<int>(hash01(col % wrap, row, seed) * (2 * vary + 1)) - vary;
                // Lights the top and left of the face and darkens its last row and column, which
                // lie just before the joint. The brick's own shift comes from hashing its column
                // and row, so the whole face shares it.
                if (iy == 0 || ix == 0) lv += 1;
                if (iy == bh - 2 || ix == bw - 2) lv -= 1;
                // About 12 pixels in 100 move one level up or down, to roughen the face.
                if (hash01(x, y, seed + 3) < 0.12) lv += hash01(x, y, seed + 4) < 0.5 ? -1 : 1;
                c.set(x, y, r[std::clamp(lv, 0, n - 1)]);
            }
    } else if (op == "cracks") {
        if (a.pos.size() != 2 && a.pos.size() != 6)
            line.fail("expected: cracks COLOUR COUNT [X0 Y0 X1 Y1] [len=N] [seed=N]");
        int col = pal_.ref(line, a.pos[0]);
        int count = static_cast<int>(num(1));
        int x0 = 0, y0 = 0, x1 = c.w - 1, y1 = c.h - 1;
        if (a.pos.size() == 6) rect_of(2, x0, y0, x1, y1);
        int len = static_cast<int>(a.opt.num(line, "len", 8));
        for (int k = 0; k < count; ++k) {
            int x = x0 + static_cast<int>(hash01(k, 1, seed) * (x1 - x0 + 1));
            int y = y0 + static_cast<int>(hash01(k, 2, seed) * (y1 - y0 + 1));
            int dir = static_cast<int>(hash01(k, 3, seed) * 8);
            for (int s = 0; s < len; ++s) {
                // A crack may wander out of the rectangle and come back; the steps outside are
                // counted but not drawn.
                if (x >= x0 && x <= x1 && y >= y0 && y <= y1) c.set(x, y, col);
                // Three in ten steps turn one eighth clockwise and three in ten the other way,
                // where adding 7 avoids a negative direction. Numbers from 10 up keep these hashes
                // apart from the three used for the start.
                double r = hash01(k, 10 + s, seed);
                if (r < 0.3)
                    dir = (dir + 1) % 8;
                else if (r < 0.6)
                    dir = (dir + 7) % 8;
                // Direction 0 is up and the rest follow clockwise, with y growing downwards.
                static const int ddx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
                static const int ddy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
                x += ddx[dir];
                y += ddy[dir];
            }
        }
    } else if (op == "outline") {
        need(1, "outline COLOUR [diag=1]");
        // Works on what the lines above have drawn, so its place in the picture matters.
        outline(c, pal_.ref(line, a.pos[0]), a.opt.num(line, "diag", 0) != 0);
    } else if (op == "shadow") {
        need(5, "shadow CX CY RX RY COLOUR");
        double cx = num(0), cy = num(1), rx = num(2), ry = num(3);
        int col = pal_.ref(line, a.pos[4]);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
                // Fills every second pixel like a chessboard, and just the empty ones, so a shadow
                // can be drawn after the body without covering it.
                if (u * u + v * v <= 1 && ((x + y) & 1) == 0 && c.get(x, y) == 0) c.set(x, y, col);
            }
    } else if (op == "shift" || op == "glow") {
        // shift X0 Y0 X1 Y1 N : moves every drawn pixel N levels along its ramp.
        // glow CX CY R N : the same, fading out from the centre.
        need(op == "shift" ? 5 : 4,
             op == "shift" ? "shift X0 Y0 X1 Y1 LEVELS" : "glow CX CY R LEVELS");
        Canvas src = c;
        if (op == "shift") {
            int x0, y0, x1, y1;
            rect_of(0, x0, y0, x1, y1);
            int n = static_cast<int>(num(4));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (int p = src.get(x, y)) c.set(x, y, pal_.shifted(p, n));
        } else {
            double cx = num(0), cy = num(1), r = num(2), n = num(3);
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                    // Full strength at the centre, falling evenly to none at the radius: LEVELS 4
                    // and R 10 give 2 levels at distance 5. Negative levels darken.
                    int k = static_cast<int>(std::round(n * (1 - d / r)));
                    if (d < r && k != 0)
                        if (int p = src.get(x, y)) c.set(x, y, pal_.shifted(p, k));
                }
        }
    } else if (op == "recolor") {
        need(2, "recolor FROM_RAMP TO_RAMP");
        const std::vector<int>& from = pal_.ramp_of(line, a.pos[0]);
        const std::vector<int>& to = pal_.ramp_of(line, a.pos[1]);
        for (auto& p : c.px)
            for (size_t i = 0; i < from.size(); ++i)
                if (p == from[i]) {
                    // Keeps the level when changing ramps. If the target is shorter, the extra
                    // levels share its last colour: level 6 becomes level 4 in a ramp of five.
                    p = static_cast<std::uint8_t>(to[std::min(i, to.size() - 1)]);
                    // The pixel now holds its new colour; going on could match it again if the
                    // ramps share colours.
                    break;
                }
    } else if (op == "use") {
        if (a.pos.size() != 1 && a.pos.size() != 3)
            line.fail("expected: use PIC [DX DY] [pframe=N]");
        const Pic& other = get(line, a.pos[0]);
        // Follows the outer frame but stops at the last one there is, so a picture with one frame
        // can be used in an animated one.
        int pf = static_cast<int>(a.opt.num(line, "pframe", std::min(frame, other.frames)));
        if (pf < 1 || pf > other.frames) line.fail("picture has no frame " + std::to_string(pf));
        int dx = a.pos.size() == 3 ? static_cast<int>(num(1)) : 0;
        int dy = a.pos.size() == 3 ? static_cast<int>(num(2)) : 0;
        int m = static_cast<int>(a.opt.num(line, "mask", mask));
        if (m < 0 || m > 15) line.fail("mask must be 0 to 15");
        // Drawn on a canvas of its own, so its outline, shadow and mirror act on its own pixels
        // and not on the picture around it.
        Canvas sub(other.w, other.h);
        draw_into(sub, other, pf, m, depth + 1);
        c.blit(sub, dx, dy);
    } else if (op == "text") {
        // text X Y SIZE RAMP WORDS : words joined by "_" are one text; the ramp
        // runs from light at the top of the letters to dark at the bottom.
        need(5, "text X Y PIXELSIZE RAMP WORDS_WITH_UNDERSCORES [font=NAME] [align=center]");
        std::string fname = a.opt.str("font", "sans");
        auto fp = font_paths_.find(fname);
        if (fp == font_paths_.end()) line.fail("unknown font \"" + fname + "\"");
        // A font is opened when first needed and then kept, so drawing changes this cache although
        // the method is const.
        auto& face = fonts_[fname];
        if (!face) face = std::make_unique<TrueType>(fp->second);
        std::string text = a.pos[4];
        // Words are split at blanks, so the underscore stands in for a space within the text.
        std::replace(text.begin(), text.end(), '_', ' ');
        int px = static_cast<int>(num(2));
        if (px < 4 || px > 200) line.fail("text size must be 4 to 200 pixels");
        const std::vector<int>& r = pal_.ramp_of(line, a.pos[3]);
        int asc = 0;
        Coverage cov = face->render(text, px, &asc);
        int x = static_cast<int>(num(0)), y = static_cast<int>(num(1));
        std::string align = a.opt.str("align", "left");
        if (align == "center")
            x -= cov.w / 2;
        else if (align != "left")
            line.fail("align= takes left or center");
        // Takes capitals to be 0.73 of the pixel size: 20 pixels give 14 rows.
        int cap = static_cast<int>(px * 0.73);
        int n = static_cast<int>(r.size());
        // The default range leaves out level 0, so a ramp of one colour needs bottom=0.
        int hi = static_cast<int>(a.opt.num(line, "top", n - 1));
        int lo = static_cast<int>(a.opt.num(line, "bottom", 1));
        if (lo < 0 || hi >= n || lo > hi) line.fail("bad top=/bottom= levels");
        for (int yy = 0; yy < cov.h; ++yy)
            for (int xx = 0; xx < cov.w; ++xx) {
                // Coverage is cut to drawn or not drawn, as the canvas holds palette indices and
                // cannot blend.
                if (cov.at(xx, yy) < 110) continue;
                // With asc 18 and cap 14, t is 0 at row 4, 0.5 at row 11 and 1 at row 18. Rows
                // beyond these keep the end colours.
                double t = std::clamp((yy - (asc - cap)) / std::max(1.0, double(cap)), 0.0, 1.0);
                int lv = static_cast<int>(std::round(hi - (hi - lo) * t));
                // Y names the top of the capitals, not of the rendered bitmap; with those numbers,
                // row 4 lands on Y.
                c.set(x + xx, y + yy - (asc - cap), r[lv]);
            }
    } else if (op == "mirror") {
        need(0, "mirror");
        // Without the copy, the right half would read pixels that the left half has already
        // replaced.
        Canvas src = c;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) c.set(x, y, src.get(c.w - 1 - x, y));
    } else {
        line.fail("unknown picture operation \"" + op + "\"");
    }
}

}  // namespace gfx
