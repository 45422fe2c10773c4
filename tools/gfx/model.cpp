/*
 * Reads text descriptions of figures built from ellipsoids, limbs, boxes and dots, and renders
 * them by casting one ray per pixel onto a palette-indexed canvas. A model has to be loaded before
 * get can find it; draw then poses copies of its parts, turns them to the facing and paints them.
 * Painting runs in passes that share a depth and an owner buffer: shaded solids, seams between
 * parts, dots, outline, shadow, background. Their order matters, because later passes test what
 * earlier ones left, with pixel value 0 meaning empty.
 */
#include "model.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace gfx {

namespace {

const double kPi = 3.14159265358979323846;
// The camera looks down at 45 degrees from the south.
const double kSinE = 0.70710678, kCosE = 0.70710678;

Vec add(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec mul(Vec a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero vector has no direction, so it yields straight up instead of dividing by zero.
Vec norm(Vec a) {
    double l = std::sqrt(dot(a, a));
    return l > 0 ? mul(a, 1 / l) : Vec{0, 0, 1};
}

// Turns about the side (x) axis: positive angles move a hanging foot forward
// and lift a forward-pointing staff.
Vec rot_x(Vec v, double deg) {
    double a = deg * kPi / 180, c = std::cos(a), s = std::sin(a);
    return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}
// Turns about the up (z) axis.
Vec rot_z(Vec v, double deg) {
    double a = deg * kPi / 180, c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// Turns about the forward (y) axis: a positive angle tips an upright part towards +x, so (0,0,1)
// turned by 90 becomes (1,0,0).
Vec rot_y(Vec v, double deg) {
    double a = deg * kPi / 180, c = std::cos(a), s = std::sin(a);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

// Splits on commas and insists on exactly n values, so callers can index the result without
// checking its size.
std::vector<double> nums(const Line& line, const std::string& text, size_t n, const char* what) {
    std::vector<double> out;
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) out.push_back(parse_num(line, item, what));
    if (out.size() != n)
        line.fail(std::string(what) + " needs " + std::to_string(n) + " comma-separated numbers");
    return out;
}

// Swings the centre around the pivot and turns the axes by the same angle, so the part moves as a
// rigid body. The pivot itself stays put, which lets several calls in a row turn about the same
// point.
void rotate_part(Part& p, Vec pivot, double deg, Vec (*rot)(Vec, double)) {
    p.centre = add(pivot, rot(sub(p.centre, pivot), deg));
    for (Vec& a : p.axis) a = rot(a, deg);
}

}  // namespace

// Parses line by line, with cur as the open model or null between models. The code relies on fail
// not returning: after several checks it goes straight on to use cur or pos. Models accumulate in
// models_, so a name repeated in a second loaded file is also refused.
void ModelBook::load(const std::string& path) {
    Model* cur = nullptr;
    for (const Line& line : read_lines(path)) {
        const std::string& w0 = line.words[0];
        std::vector<std::string> pos;
        Options opt;
        split_options(line, 1, pos, opt);
        if (w0 == "model") {
            // Refusing nested models also means nothing is inserted into models_ while cur points
            // at an element of it.
            if (cur) line.fail("\"model\" inside model \"" + cur->name + "\" (missing \"end\")");
            if (pos.size() != 1) line.fail("expected: model NAME [bob=N] [shadow=RX,RY]");
            if (models_.count(pos[0])) line.fail("model \"" + pos[0] + "\" defined twice");
            only_options(line, opt, {"bob", "shadow", "shadowcolour", "outline", "scale"});
            Model m;
            m.name = pos[0];
            m.where = line;
            m.bob = opt.num(line, "bob", 0);
            m.scale = opt.num(line, "scale", 1);
            // draw multiplies its own scale by this one and later divides by the product, so zero
            // must not get through.
            if (m.scale <= 0 || m.scale > 4) line.fail("scale must be above 0 and at most 4");
            if (opt.has("shadow")) {
                std::vector<double> s = nums(line, opt.str("shadow", ""), 2, "shadow");
                m.shadow_rx = s[0];
                m.shadow_ry = s[1];
            }
            // Both colours are looked up even if the model has no shadow, using the palette names
            // "shadow" and "outline" by default.
            m.shadow_colour = pal_.ref(line, opt.str("shadowcolour", "shadow"));
            m.outline_colour = pal_.ref(line, opt.str("outline", "outline"));
            cur = &models_.emplace(m.name, m).first->second;
            continue;
        }
        if (w0 == "end") {
            if (!cur) line.fail("\"end\" outside a model");
            if (cur->parts.empty()) line.fail("model \"" + cur->name + "\" has no parts");
            cur = nullptr;
            continue;
        }
        if (!cur) line.fail("\"" + w0 + "\" outside a model");
        Part p;
        p.where = line;
        // pos[0] holds the part's name, so the numbers start at index 1. The length of pos must be
        // checked before this is called.
        auto n = [&](size_t i) { return parse_num(line, pos[i], "number"); };
        if (w0 == "ell" || w0 == "box") {
            if (pos.size() != 8)
                line.fail("expected: " + w0 + " NAME X Y Z RX RY RZ COLOUR [options]");
            p.kind = w0 == "ell" ? Part::Ellipsoid : Part::Box;
            p.centre = {n(1), n(2), n(3)};
            p.radius[0] = n(4);
            p.radius[1] = n(5);
            p.radius[2] = n(6);
            p.colour = pal_.ref(line, pos[7]);
        } else if (w0 == "limb") {
            if (pos.size() != 9) line.fail("expected: limb NAME X1 Y1 Z1 X2 Y2 Z2 RADIUS COLOUR");
            Vec a{n(1), n(2), n(3)}, b{n(4), n(5), n(6)};
            double r = n(7);
            // A limb becomes a long shape with axis[1] running from the first end to the second.
            // From (0,0,10) to (0,0,4) with radius 2, the length is 6, the centre is at z=7 and
            // the half-length is 3 + 1.4 = 4.4, so the rounded tips reach past both ends.
            Vec d = sub(b, a);
            double len = std::sqrt(dot(d, d));
            if (len <= 0) line.fail("limb ends are the same point");
            p.centre = mul(add(a, b), 0.5);
            Vec u = mul(d, 1 / len);
            // The helper must not be nearly parallel to the limb, or the cross product would
            // shrink towards zero and give no usable side axis. Steep limbs therefore use x in
            // place of z.
            Vec helper = std::fabs(u.z) < 0.9 ? Vec{0, 0, 1} : Vec{1, 0, 0};
            Vec v = norm(cross(helper, u));
            Vec w = cross(u, v);
            p.axis[0] = v;
            p.axis[1] = u;
            p.axis[2] = w;
            p.radius[0] = r;
            p.radius[1] = len / 2 + r * 0.7;
            p.radius[2] = r;
            // The first end is the joint that poses turn about, so a leg should be listed hip
            // first. A pivot= option further down replaces it.
            p.pivot = a;
            p.has_pivot = true;
            p.colour = pal_.ref(line, pos[8]);
        } else if (w0 == "dot") {
            if (pos.size() != 5) line.fail("expected: dot NAME X Y Z COLOUR [size=N]");
            p.kind = Part::Dot;
            p.centre = {n(1), n(2), n(3)};
            p.colour = pal_.ref(line, pos[4]);
            p.flat = true;
            p.dot_size = static_cast<int>(opt.num(line, "size", 1));
            if (p.dot_size < 1 || p.dot_size > 3) line.fail("dot size must be 1 to 3");
        } else {
            line.fail("unknown model part \"" + w0 + "\" (use ell, limb, box or dot)");
        }
        if (p.kind != Part::Dot)
            for (double r : p.radius)
                if (r <= 0) line.fail("sizes must be positive");
        // Fixed orientation of the part.
        double yaw = opt.num(line, "yaw", 0), pitch = opt.num(line, "pitch", 0),
               roll = opt.num(line, "roll", 0);
        // Roll is applied first, then pitch, then yaw. Only the axes turn; the centre stays where
        // it was given, so a limb tilts about its middle here and not about its joint.
        for (Vec& a : p.axis) a = rot_z(rot_x(rot_y(a, roll), pitch), yaw);
        if (opt.has("pivot")) {
            std::vector<double> v = nums(line, opt.str("pivot", ""), 3, "pivot");
            p.pivot = {v[0], v[1], v[2]};
            p.has_pivot = true;
        }
        // With the pivot at the centre, pose rotations spin the part in place.
        if (!p.has_pivot) p.pivot = p.centre;
        p.flat = p.flat || opt.num(line, "flat", 0) != 0;
        p.walk = opt.num(line, "walk", 0);
        p.walk_lift = opt.num(line, "hop", 0);
        p.walk_shift = opt.num(line, "slide", 0);
        p.flap = opt.num(line, "flap", 0);
        p.sway = opt.num(line, "sway", 0);
        // Fills one value per attack frame, and leaves the defaults alone when the option is
        // absent.
        auto three = [&](const char* key, double* out) {
            if (!opt.has(key)) return;
            std::vector<double> v = nums(line, opt.str(key, ""), 3, key);
            for (int i = 0; i < 3; ++i) out[i] = v[i];
        };
        three("swing", p.swing);
        three("tilt", p.lift);
        three("reach", p.reach);
        std::string only = opt.str("only", "");
        if (only == "attack")
            p.attack_only = true;
        else if (only == "walk")
            p.walk_only = true;
        else if (!only.empty())
            line.fail("only= takes attack or walk");
        // This list must name every option read above and below; a new option that is missing here
        // is rejected as unknown.
        for (const auto& kv : opt.values) {
            static const char* known[] = {"yaw",    "pitch", "roll",  "pivot", "flat",  "walk",
                                          "hop",    "slide", "swing", "tilt",  "reach", "only",
                                          "mirror", "size",  "flap",  "sway"};
            if (std::find_if(std::begin(known), std::end(known),
                             [&](const char* k) { return kv.first == k; }) == std::end(known))
                line.fail("unknown option \"" + kv.first + "\"");
        }
        cur->parts.push_back(p);
        std::string mirror = opt.str("mirror", "");
        if (!mirror.empty()) {
            if (mirror != "same" && mirror != "alt") line.fail("mirror= takes same or alt");
            // Reflects the finished part across the x=0 plane. Turns about z (swing) and y (flap)
            // reverse in a mirror, so their signs flip, while walk and tilt turn about x and keep
            // theirs. Sway is left as it is, so both copies lean the same way.
            Part q = p;
            q.centre.x = -q.centre.x;
            q.pivot.x = -q.pivot.x;
            for (Vec& a : q.axis) a.x = -a.x;
            for (double& s : q.swing) s = -s;
            q.flap = -q.flap;
            // "alt" puts the copy in the opposite phase of the stride: with walk=20, one leg is at
            // +20 degrees while the other is at -20.
            if (mirror == "alt") {
                q.walk = -q.walk;
                q.walk_shift = -q.walk_shift;
            }
            cur->parts.push_back(q);
        }
    }
    if (cur) cur->where.fail("model \"" + cur->name + "\" has no \"end\"");
}

// from is the line that used the name, so the error points there. The result refers to the model
// stored in the book, not to a copy.
const Model& ModelBook::get(const Line& from, const std::string& name) const {
    auto it = models_.find(name);
    if (it == models_.end()) from.fail("unknown model \"" + name + "\"");
    return it->second;
}

// A negative pose.attack means walking; otherwise it picks one of three attack frames and the walk
// phase is ignored. Both pose.attack, when not negative, and pose.walk index three-element arrays,
// so they must not exceed 2. A bg of 0 leaves empty pixels at 0.
Canvas ModelBook::draw(const Model& m, const Pose& pose, int size, double scale, int bg) const {
    scale *= m.scale;
    DirectionStep step = direction_step(pose.dir);
    // f is the facing on the ground and r the direction the model's +x side takes. Facing (0,1)
    // gives r = (1,0), which leaves the model unturned.
    Vec f = norm(Vec{double(step.dx), double(step.dy), 0});
    Vec r{f.y, -f.x, 0};
    // The two outer walk frames are opposite extremes of the stride and the middle one is neutral.
    const double phase[3] = {1, 0, -1};
    double ph = pose.attack >= 0 ? 0 : phase[pose.walk];

    // Pose every part in the model's own frame, then turn it to its facing.
    std::vector<Part> parts;
    for (const Part& src : m.parts) {
        if (src.attack_only && pose.attack < 0) continue;
        if (src.walk_only && pose.attack >= 0) continue;
        Part p = src;
        // Rotations come before the shifts below because the pivot is in unshifted coordinates. In
        // an attack ph is 0 and bob is skipped, so the centre is still unshifted when the attack
        // rotations run.
        if (ph != 0 && p.walk != 0) rotate_part(p, p.pivot, p.walk * ph, rot_x);
        if (ph != 0 && p.flap != 0) rotate_part(p, p.pivot, p.flap * ph, rot_y);
        // The absolute value lifts the part at both extremes of the stride, whereas slide and sway
        // change sign with it. Bob does the reverse, raising the whole figure on the neutral
        // frame.
        p.centre.z += p.walk_lift * std::fabs(ph);
        p.centre.y += p.walk_shift * ph;
        p.centre.x += p.sway * ph;
        if (pose.attack < 0 && pose.walk == 1) p.centre.z += m.bob;
        if (pose.attack >= 0) {
            int a = pose.attack;
            // Tilt goes before swing so that it still turns about the model's side axis; the
            // tilted part is then swept round the upright axis.
            if (p.lift[a] != 0) rotate_part(p, p.pivot, p.lift[a], rot_x);
            if (p.swing[a] != 0) rotate_part(p, p.pivot, p.swing[a], rot_z);
            p.centre.y += p.reach[a];
        }
        // The axes are turned along with the centre, so the light, which is fixed in world space,
        // falls from the same side of the picture whatever the facing.
        auto world = [&](Vec v) { return Vec{v.x * r.x + v.y * f.x, v.x * r.y + v.y * f.y, v.z}; };
        p.centre = world(p.centre);
        for (Vec& a : p.axis) a = world(a);
        parts.push_back(p);
    }

    // The model's origin, on the ground, lands in the middle of the width and 80% of the way down:
    // at (50, 80) for size 100.
    const double cx = size / 2.0, cy = size * 0.80;
    // D is the viewing direction, with unit length, so distances along it are in model units.
    // Smaller depth means nearer, and values may be negative.
    const Vec D{0, -kCosE, -kSinE};
    const Vec L = norm(Vec{-0.55, 0.35, 0.85});
    Canvas c(size, size);
    std::vector<double> depth(static_cast<size_t>(size) * size, 1e9);
    std::vector<int> owner(static_cast<size_t>(size) * size, -1);

    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            double u = (px + 0.5 - cx) / scale, v = (py + 0.5 - cy) / scale;
            // The ray starts on the plane through the origin at right angles to D. A point
            // projects to u = x and v = y * kSinE - z * kCosE, so (0,0,10) appears at v = -7.07,
            // above the origin.
            Vec P0{u, v * kSinE, -v * kCosE};
            double best = 1e9;
            int who = -1;
            Vec normal;
            for (size_t i = 0; i < parts.size(); ++i) {
                const Part& p = parts[i];
                if (p.kind == Part::Dot) continue;
                Vec rel = sub(P0, p.centre);
                if (p.kind == Part::Ellipsoid) {
                    // Dividing by the radii turns the ellipsoid into a unit sphere, leaving a
                    // quadratic in t. For a sphere of radius 2 hit through its centre, aa and ab
                    // are 0, bb is 0.25 and disc is 0.25, so t = -0.5 / 0.25 = -2, the near side.
                    Vec a{dot(rel, p.axis[0]) / p.radius[0], dot(rel, p.axis[1]) / p.radius[1],
                          dot(rel, p.axis[2]) / p.radius[2]};
                    Vec b{dot(D, p.axis[0]) / p.radius[0], dot(D, p.axis[1]) / p.radius[1],
                          dot(D, p.axis[2]) / p.radius[2]};
                    double bb = dot(b, b), ab = dot(a, b), aa = dot(a, a);
                    double disc = ab * ab - bb * (aa - 1);
                    if (disc < 0) continue;
                    double t = (-ab - std::sqrt(disc)) / bb;
                    // On a tie the part listed earlier keeps the pixel.
                    if (t >= best) continue;
                    Vec q = add(a, mul(b, t));
                    best = t;
                    who = static_cast<int>(i);
                    // The surface normal needs a second division by the radii; without it,
                    // stretched shapes would be shaded as if they were spheres. Its length is
                    // evened out later by norm.
                    normal = add(
                        add(mul(p.axis[0], q.x / p.radius[0]), mul(p.axis[1], q.y / p.radius[1])),
                        mul(p.axis[2], q.z / p.radius[2]));
                } else {
                    // Clips the ray against three pairs of parallel faces. tn is the latest entry
                    // and tf the earliest exit, and the box is missed once tn passes tf.
                    double tn = -1e9, tf = 1e9;
                    int axis = 0;
                    double sign = 1;
                    bool miss = false;
                    for (int k = 0; k < 3 && !miss; ++k) {
                        double o = dot(rel, p.axis[k]), d = dot(D, p.axis[k]);
                        // A ray parallel to a pair of faces never crosses them, so it either stays
                        // between them throughout or misses; dividing by d would be meaningless.
                        if (std::fabs(d) < 1e-9) {
                            if (std::fabs(o) > p.radius[k]) miss = true;
                            continue;
                        }
                        double t1 = (-p.radius[k] - o) / d, t2 = (p.radius[k] - o) / d;
                        // Sign tells which face is entered: -1 for the one at -radius, 1 for the
                        // one at +radius. With o = 0, radius 2 and d = -0.707, t1 = 2.83 and t2 =
                        // -2.83 are swapped, so the ray enters through the + face.
                        double s = -1;
                        if (t1 > t2) {
                            std::swap(t1, t2);
                            s = 1;
                        }
                        if (t1 > tn) {
                            tn = t1;
                            axis = k;
                            sign = s;
                        }
                        tf = std::min(tf, t2);
                        if (tn > tf) miss = true;
                    }
                    if (miss || tn >= best) continue;
                    best = tn;
                    who = static_cast<int>(i);
                    normal = mul(p.axis[axis], sign);
                }
            }
            if (who < 0) continue;
            const Part& p = parts[who];
            int col = p.colour;
            if (!p.flat) {
                Vec n = norm(normal);
                double i = std::max(0.0, dot(n, L));
                // Surfaces turned away from the light still get 0.18, so lum runs from 0.18 to 1.
                double lum = 0.18 + 0.82 * i;
                // Shifting by 100 relies on the palette stopping at the end of the colour's ramp;
                // the level found there plus one is the number of shades.
                int levels = pal_.level(pal_.shifted(col, 100)) + 1;
                // With 5 shades, lum 0.18 gives 0, 0.6 gives 3, and 1.0 gives 5, which the clamp
                // brings back to 4.
                int lv = std::clamp(static_cast<int>(lum * levels), 0, levels - 1);
                col = pal_.shifted(pal_.shifted(col, -100), lv);
            }
            c.set(px, py, col);
            depth[py * size + px] = best;
            owner[py * size + px] = who;
        }

    // A dark line where a nearer part passes in front of a farther one.
    Canvas lit = c;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int o = owner[y * size + x];
            if (o < 0) continue;
            double d = depth[y * size + x];
            static const int nx[4] = {1, -1, 0, 0}, ny[4] = {0, 0, 1, -1};
            for (int k = 0; k < 4; ++k) {
                int x2 = x + nx[k], y2 = y + ny[k];
                if (x2 < 0 || y2 < 0 || x2 >= size || y2 >= size) continue;
                int o2 = owner[y2 * size + x2];
                // Only the farther pixel is darkened, and only for a step of more than 1.5 units,
                // so parts that blend into each other show no seam. Edges against empty pixels
                // have no owner and are left out.
                if (o2 >= 0 && o2 != o && depth[y2 * size + x2] < d - 1.5) {
                    lit.set(x, y, pal_.shifted(c.get(x, y), -2));
                    break;
                }
            }
        }
    c = lit;

    // Small marks (eyes, buttons) on the first surface they sit on.
    for (const Part& p : parts) {
        if (p.kind != Part::Dot) continue;
        // The same projection as the rays use, run from point to pixel, with t comparable to the
        // stored depth.
        double u = p.centre.x, v = p.centre.y * kSinE - p.centre.z * kCosE;
        double t = dot(p.centre, D);
        int x = static_cast<int>(std::floor(u * scale + cx)),
            y = static_cast<int>(std::floor(v * scale + cy));
        // A dot is a pixel block at game size and a round spot when enlarged.
        int s = std::max(1, static_cast<int>(std::lround(p.dot_size * scale * 0.8)));
        double rad = s / 2.0;
        // For an even s the extra pixel falls to the right and below.
        int x0 = x - (s - 1) / 2, y0 = y - (s - 1) / 2;
        for (int yy = y0; yy < y0 + s; ++yy)
            for (int xx = x0; xx < x0 + s; ++xx) {
                if (!c.inside(xx, yy)) continue;
                double dx = xx + 0.5 - (x0 + rad), dy = yy + 0.5 - (y0 + rad);
                // The 0.3 keeps small spots solid: at s = 3 a corner gives 2 against 2.55 and
                // stays, while at s = 4 it gives 4.5 against 4.3 and is cut.
                if (s >= 3 && dx * dx + dy * dy > rad * rad + 0.3) continue;
                // The 1.5 allowance shows a dot placed slightly beneath the surface, while one on
                // the far side of a thick part stays hidden. Empty pixels have depth 1e9, so a dot
                // can also stick out past the silhouette.
                if (t <= depth[yy * size + xx] + 1.5) c.set(xx, yy, p.colour);
            }
    }

    outline(c, m.outline_colour, false);
    if (m.shadow_rx > 0) {
        // The ground is seen at a slant, so a circular shadow of 10 by 10 is drawn 10 wide and
        // about 7.07 high.
        double rx = m.shadow_rx * scale, ry = m.shadow_ry * scale * kSinE;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                double a = (x + 0.5 - cx) / rx, b = (y + 0.5 - cy) / ry;
                // Every other pixel is filled in a checkerboard, and only where the canvas is
                // still empty, which keeps the shadow behind the figure and its outline.
                if (a * a + b * b <= 1 && ((x + y) & 1) == 0 && c.get(x, y) == 0)
                    c.set(x, y, m.shadow_colour);
            }
    }
    // This has to come last, since the shadow finds free pixels by their value 0.
    if (bg)
        for (auto& p : c.px)
            if (p == 0) p = static_cast<std::uint8_t>(bg);
    return c;
}

}  // namespace gfx
