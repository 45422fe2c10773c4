// Flat pictures described by layered shapes: floors, walls, items, doors.
#ifndef QGFX_PIC_H
#define QGFX_PIC_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common.h"
#include "fonts.h"

namespace gfx {

struct Pic {
    std::string name;
    Line where;  // the "pic" line, for messages
    int w = 32, h = 32;
    int frames = 1;
    bool sprite = true;  // transparent background (false: every pixel opaque)
    std::vector<Line> ops;
};

class PicBook {
  public:
    explicit PicBook(const Palette& pal) : pal_(pal) {}
    // Reads every "pic NAME ... end" block of a file.
    void load(const std::string& path);
    void check_all() const;  // draws every picture once (after all files are loaded)
    bool has(const std::string& name) const { return pics_.count(name) != 0; }
    const Pic& get(const Line& from, const std::string& name) const;
    // Draws frame (1-based) of a picture; mask is the wall neighbour mask
    // (bit 1 north, 2 east, 4 south, 8 west) for pictures that look at it.
    Canvas draw(const Pic& pic, int frame, int mask) const;
    std::vector<std::string> names() const;
    // A TrueType face the "text" operation can name with font=NAME.
    void add_font(const std::string& name, const std::string& path) { font_paths_[name] = path; }

  private:
    void draw_into(Canvas& c, const Pic& pic, int frame, int mask, int depth) const;
    void op(Canvas& c, const Line& line, int frame, int mask, int depth) const;
    const Palette& pal_;
    std::map<std::string, Pic> pics_;
    std::map<std::string, std::string> font_paths_;
    mutable std::map<std::string, std::unique_ptr<TrueType>> fonts_;
};

}  // namespace gfx

#endif
