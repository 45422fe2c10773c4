// Creatures described as a few solid parts (ellipsoids, boxes, dots) and
// drawn from the game's three-quarter view in eight facings, with walking and
// attack poses derived from per-part swing rules.
#ifndef QGFX_MODEL_H
#define QGFX_MODEL_H

#include <map>
#include <string>
#include <vector>

#include "common.h"
#include "directions.h"

namespace gfx {

struct Vec {
    double x = 0, y = 0, z = 0;
};

struct Part {
    enum Kind { Ellipsoid, Box, Dot } kind = Ellipsoid;
    Line where;
    Vec centre;
    Vec axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double radius[3] = {1, 1, 1};
    Vec pivot;
    bool has_pivot = false;
    int colour = 1;
    bool flat = false;
    int dot_size = 1;
    double walk = 0;              // swing about the side axis through the pivot, degrees per phase
    double walk_lift = 0;         // rise per phase (|phase|), for hopping parts
    double walk_shift = 0;        // slide forward per phase
    double sway = 0;              // slide sideways per phase
    double flap = 0;              // beat about the forward axis through the pivot, per phase
    double swing[3] = {0, 0, 0};  // attack: turn about the up axis through the pivot, per frame
    double lift[3] = {0, 0, 0};   // attack: tilt about the side axis through the pivot, per frame
    double reach[3] = {0, 0, 0};  // attack: slide forward, per frame
    bool attack_only = false;
    bool walk_only = false;
};

struct Model {
    std::string name;
    Line where;
    double bob = 0;    // the whole body rises this much in the middle walking frame
    double scale = 1;  // drawn this much larger
    double shadow_rx = 0, shadow_ry = 0;
    int shadow_colour = 1;
    int outline_colour = 1;
    std::vector<Part> parts;
};

struct Pose {
    int dir = DIR_S;  // direction code DIR_N .. DIR_NW
    int walk = 0;     // walking frame 0..2
    int attack = -1;  // attack frame 0..2, or -1 when walking
};

class ModelBook {
  public:
    explicit ModelBook(const Palette& pal) : pal_(pal) {}
    void load(const std::string& path);
    const Model& get(const Line& from, const std::string& name) const;
    bool has(const std::string& name) const { return models_.count(name) != 0; }
    // Draws a pose into a size x size canvas, `scale` screen pixels per unit.
    Canvas draw(const Model& m, const Pose& pose, int size, double scale, int bg) const;

  private:
    const Palette& pal_;
    std::map<std::string, Model> models_;
};

}  // namespace gfx

#endif
