// qgfx: draws every picture of the game from the sources in content/gfx.
//
//   qgfx SOURCE_DIR GAME_DIR SHEET_DIR
//
// writes GAME_DIR/tilefile, GAME_DIR/data/tiles/*.gif, GAME_DIR/data/TEMP.gif,
// GAME_DIR/data/menu/*.gif, GAME_DIR/font/*, and the review pictures
// SHEET_DIR/contact_sheet.png and SHEET_DIR/sprite_sheet.png, the desktop
// icons SHEET_DIR/icons/NxN/apps/NAME.png (from icons.txt) with the 32x32
// one as the window icon GAME_DIR/data/icon.png, and the
// readability review: SHEET_DIR/contrast.txt (a contrast figure for every
// sprite on every floor it can stand on) with SHEET_DIR/contrast_sheet.png.
// A mistake in a source, or a sprite that does not stand out on a floor,
// stops it with "file:line: message" and exit status 1.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "common.h"
#include "directions.h"
#include "fonts.h"
#include "geometry.h"
#include "model.h"
#include "pic.h"
#include "png_writer.h"
#include "tile_kinds.h"

namespace gfx {
namespace {

// A folder that cannot be opened gives an empty list, not an error. The name must be longer than
// the extension, so a file called just ".txt" is passed over. readdir promises no order; sorting
// makes the sources load in the same order on each run.
std::vector<std::string> files_in(const std::string& dir, const std::string& ext) {
    std::vector<std::string> out;
    DIR* d = opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n.size() > ext.size() && n.compare(n.size() - ext.size(), ext.size(), ext) == 0)
            out.push_back(dir + "/" + n);
    }
    closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

// Indexed by direction number. suffixes() names files through this table while draw_kinds() poses
// models by the number itself, so a changed order here would put pictures under the wrong facing.
const char* kDirs[direction_count] = {"n", "ne", "e", "se", "s", "sw", "w", "nw"};

// One record of the catalogue and how to draw it.
struct Kind {
    // Kept so that mistakes found later, while drawing, still point at the catalogue line.
    // kinds_first() also compares it to find the wall kinds that share a line.
    Line where;
    int index = 0;
    std::string name;  // without "data/tiles/"
    // For monsters and the hero, 1 adds three ranged images. The number is copied unchanged into
    // the tilefile.
    int flag = 0;
    std::string how;  // pic, walls, model, hero
    std::string source;
    std::string range;                                   // projectile picture for the ranged images
    // Filled by draw_kinds() in exactly the order suffixes() lists them; code elsewhere picks
    // images by position.
    std::vector<std::pair<std::string, Canvas>> images;  // suffix, picture
    int show = 0;                                        // image shown on the contact sheet
};

// The images a kind must have, by its index (the game's suffix lists).
std::vector<std::string> suffixes(int index, int flag) {
    // The order is a contract with draw_kinds(), which pairs names and pictures by position. A
    // monster has 8 x 3 = 24 names, or 27 with flag 1; the hero has 2 x 8 x 3 = 48, or 51.
    std::vector<std::string> s;
    if (tile_kind::is_monster(index)) {
        for (const char* d : kDirs)
            for (int f = 1; f <= 3; ++f)
                s.push_back(std::string("_") + d + "_" + std::to_string(f) + ".gif");
        if (flag == 1)
            for (int f = 1; f <= 3; ++f) s.push_back("_range_" + std::to_string(f) + ".gif");
    } else if (index == tile_kind::hero) {
        // Walking comes before attacking because draw_kinds() draws set 0 as the walk and set 1 as
        // the attack.
        for (const char* set : {"walk", "attack"})
            for (const char* d : kDirs)
                for (int f = 1; f <= 3; ++f)
                    s.push_back(std::string("_") + set + "_" + d + "_" + std::to_string(f) +
                                ".gif");
        if (flag == 1)
            for (int f = 1; f <= 3; ++f) s.push_back("_range_" + std::to_string(f) + ".gif");
    } else if (index == tile_kind::teleporter || tile_kind::is_door(index)) {
        s = {"_1.gif", "_2.gif", "_3.gif"};
    } else if (index == tile_kind::exit) {
        s = {"_1.gif", "_2.gif"};
    } else {
        s = {".gif"};
    }
    return s;
}

// Loads the sources into its palette, books and fonts, draws each catalogue kind once into kinds_,
// and lets the output steps read those finished canvases. Failures travel out as exceptions, so
// files written by earlier steps remain on disk.
class Builder {
  public:
    // Both books are given the palette while it is still empty; run() fills it before anything is
    // loaded into them.
    Builder(const std::string& src, const std::string& game, const std::string& sheets)
        : src_(src), game_(game), sheets_(sheets), pics_(pal_), models_(pal_) {}

    // The order matters. The palette comes first, load_fonts() hands its fonts to the picture book
    // before the pictures are read, and the catalogue is complete before draw_kinds() looks up
    // pictures and models. Every sheet needs the drawn kinds and, for its labels, the loaded cell
    // font.
    void run() {
        pal_.load(src_ + "/palette.txt");
        load_fonts(src_ + "/fonts.txt");
        for (const std::string& f : files_in(src_ + "/pics", ".txt")) pics_.load(f);
        // Called once the last picture file is in, so the book is complete when it is checked.
        pics_.check_all();
        for (const std::string& f : files_in(src_ + "/models", ".txt")) models_.load(f);
        cells_.load(src_ + "/font7x11.txt");
        load_catalogue(src_ + "/catalogue.txt");
        draw_kinds();
        write_tiles();
        build_menu(src_ + "/menu.txt");
        // Has to run before the copy below, which needs an icon called quendrik at size 32 among
        // the results; without that file copy_file() stops the build.
        build_icons(src_ + "/icons.txt", sheets_ + "/icons");
        // The window icon is the 32 by 32 desktop icon.
        copy_file(sheets_ + "/icons/32x32/apps/quendrik.png", game_ + "/data/icon.png");
        cells_.write(game_ + "/font/fontdata");
        for (const auto& s : strips_) write_strip_font(game_ + "/" + s.first, s.second);
        contact_sheet(sheets_ + "/contact_sheet.png");
        sprite_sheet(sheets_ + "/sprite_sheet.png");
        // Placed after the tiles and both sheets, so those are already on disk to look at when a
        // figure is too low. The preview comes later and is then not drawn.
        contrast(src_ + "/contrast.txt", sheets_ + "/contrast.txt",
                 sheets_ + "/contrast_sheet.png");
        preview(src_ + "/preview.txt", sheets_ + "/gfx_preview.png");
    }

  private:
    // A "font" line must stand above the "strip" lines that use its name. Strips are only recorded
    // here; run() writes them near the end.
    void load_fonts(const std::string& path) {
        for (const Line& line : read_lines(path)) {
            std::vector<std::string> pos;
            Options opt;
            split_options(line, 1, pos, opt);
            if (line.words[0] == "font") {
                if (pos.size() != 2) line.fail("expected: font NAME FILE.ttf");
                // Tested here so that an unreadable font is reported with its source line, before
                // anything tries to open it.
                if (access(pos[1].c_str(), R_OK) != 0)
                    line.fail("cannot read " + pos[1] + " (is fonts-dejavu-core installed?)");
                // A repeated name replaces the earlier file for later lines; strips already
                // recorded keep the path they copied.
                fonts_[pos[0]] = pos[1];
                pics_.add_font(pos[0], pos[1]);
            } else if (line.words[0] == "strip") {
                if (pos.size() != 2)
                    line.fail(
                        "expected: strip FILE FONT px=N height=N top=#rgb bottom=#rgb edge=#rgb");
                auto f = fonts_.find(pos[1]);
                if (f == fonts_.end()) line.fail("unknown font \"" + pos[1] + "\"");
                only_options(line, opt, {"px", "height", "top", "bottom", "edge"});
                StripStyle st;
                st.font = f->second;
                // Fractions are cut off: px=20.9 becomes 20.
                st.px = static_cast<int>(opt.num(line, "px", 20));
                st.height = static_cast<int>(opt.num(line, "height", 25));
                if (st.px < 6 || st.height < st.px || st.height > 80)
                    line.fail("bad px= or height=");
                st.top = colour(line, opt.str("top", "#ffffff"));
                st.bottom = colour(line, opt.str("bottom", "#808080"));
                st.edge = colour(line, opt.str("edge", "#202020"));
                strips_.push_back({pos[0], st});
            } else {
                line.fail("expected \"font\" or \"strip\"");
            }
        }
    }

    // Takes the form "#rrggbb". For "#ff8000" the value is 0xff8000; the shifts and the casts to 8
    // bits give 255, 128 and 0.
    static qw::Rgb colour(const Line& line, const std::string& hex) {
        if (hex.size() != 7 || hex[0] != '#') line.fail("bad colour \"" + hex + "\"");
        char* end = nullptr;
        unsigned long v = std::strtoul(hex.c_str() + 1, &end, 16);
        // strtoul stops at the first character it cannot use, so anything but the terminator here
        // means that the text was not read to its end.
        if (*end) line.fail("bad colour \"" + hex + "\"");
        qw::Rgb c{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                  static_cast<std::uint8_t>(v)};
        // write_strip_font() starts from a black picture and paints its markers in 255, 0, 255, so
        // a text colour equal to either could not be told from them.
        if (c == qw::Rgb{0, 0, 0} || c == qw::Rgb{255, 0, 255})
            line.fail("black and magenta are kept for the transparent colour and the markers");
        return c;
    }

    // Turns each line into one Kind, or sixteen for walls, and checks the lot before any drawing
    // starts. The first mistake throws. Both sets live across the whole file, so duplicates are
    // found between lines as well as within a range.
    void load_catalogue(const std::string& path) {
        std::set<int> used;
        std::set<std::string> names;
        for (const Line& line : read_lines(path)) {
            std::vector<std::string> pos;
            Options opt;
            split_options(line, 0, pos, opt);
            if (pos.size() != 5) line.fail("expected: INDEX NAME FLAG HOW SOURCE [range=PIC]");
            int first, last;
            // "20-35" gives first 20 and last 35; an index without a dash is both.
            std::string::size_type dash = pos[0].find('-');
            if (dash == std::string::npos) {
                first = last = parse_int(line, pos[0], "index");
            } else {
                first = parse_int(line, pos[0].substr(0, dash), "index");
                last = parse_int(line, pos[0].substr(dash + 1), "index");
            }
            if (!tile_kind::is_valid(first) || !tile_kind::is_valid(last) || first > last)
                line.fail("index must be " + std::to_string(tile_kind::first) + " to " +
                          std::to_string(tile_kind::last));
            const std::string& how = pos[3];
            // A mask has four bits, one per neighbouring side, so 2 x 2 x 2 x 2 = 16 pictures are
            // needed: the last index is the first plus 15.
            if (how == "walls" && last - first != 15)
                line.fail("walls take 16 indexes (one per mask)");
            if (how != "walls" && first != last) line.fail("only walls take an index range");
            for (int i = first; i <= last; ++i) {
                Kind k;
                k.where = line;
                k.index = i;
                // Each wall gets its mask as a number at the end of the name, from 0 to 15; the
                // other kinds keep the name as given.
                k.name = how == "walls" ? pos[1] + std::to_string(i - first) : pos[1];
                k.flag = parse_int(line, pos[2], "flag");
                k.how = how;
                k.source = pos[4];
                only_options(line, opt, {"range"});
                k.range = opt.str("range", "");
                // insert() reports false in its second member when the value was already there.
                if (!used.insert(i).second)
                    line.fail("index " + std::to_string(i) + " given twice");
                if (!names.insert(k.name).second) line.fail("name \"" + k.name + "\" given twice");
                for (char ch : k.name)
                    if (!isalnum(static_cast<unsigned char>(ch)) && ch != '_')
                        line.fail("names use letters, digits and '_' only");
                // Each suffix is tried because they differ in length. "data/tiles/" takes 11 of
                // the 39 characters, leaving 28; the hero's longest suffix, such as
                // "_attack_ne_1.gif", takes 16, so his name may have 12.
                for (const std::string& s : suffixes(i, k.flag))
                    if (("data/tiles/" + k.name + s).size() > 39)
                        line.fail("file name data/tiles/" + k.name + s +
                                  " is longer than 39 characters");
                bool character = tile_kind::is_monster(i) || i == tile_kind::hero;
                // Works in both directions: a character without a model and an item or background
                // with one are equally refused. The next test then tells monsters from the hero.
                if (character != (how == "model" || how == "hero"))
                    line.fail(character ? "monsters and the hero are drawn from a model"
                                        : "only monsters and the hero are drawn from a model");
                if ((tile_kind::is_monster(i) && how != "model") ||
                    (i == tile_kind::hero && how != "hero"))
                    line.fail(i == tile_kind::hero ? "the hero is drawn with \"hero\""
                                                   : "monsters are drawn with \"model\"");
                if (how != "pic" && how != "walls" && how != "model" && how != "hero")
                    line.fail("HOW is pic, walls, model or hero");
                // Other kinds may have flag 1 without a range picture, because suffixes() gives
                // them no ranged images.
                if (k.flag == 1 && character && k.range.empty())
                    line.fail("a kind with flag 1 needs range=PICTURE for its ranged images");
                kinds_.push_back(k);
            }
        }
        // Puts the lowest index at kinds_[0], whose picture the sheets lay under sprites, and
        // gives the tilefile its index order. It also has to be done before any pointer into
        // kinds_ is taken.
        std::sort(kinds_.begin(), kinds_.end(),
                  [](const Kind& a, const Kind& b) { return a.index < b.index; });
    }

    // Runs once, on the complete catalogue: it appends to each kind's images and relies on finding
    // them empty. Pictures and models are checked here against what the kind needs, with errors
    // given at the catalogue line.
    void draw_kinds() {
        for (Kind& k : kinds_) {
            std::vector<std::string> sfx = suffixes(k.index, k.flag);
            if (k.how == "pic" || k.how == "walls") {
                const Pic& p = pics_.get(k.where, k.source);
                if (p.w != tile_size || p.h != tile_size)
                    k.where.fail("tile pictures are " + std::to_string(tile_size) + " by " +
                                 std::to_string(tile_size));
                // One frame per file name; a door, for example, has three suffixes and so needs a
                // picture of exactly 3 frames.
                if (p.frames != static_cast<int>(sfx.size()))
                    k.where.fail("kind " + std::to_string(k.index) + " needs " +
                                 std::to_string(sfx.size()) + " frames, picture \"" + p.name +
                                 "\" has " + std::to_string(p.frames));
                bool background = tile_kind::is_background(k.index);
                // Equal values are the wrong pairing: a background drawn as a sprite would have
                // holes, and an item drawn solid would hide the floor.
                if (background == p.sprite)
                    k.where.fail(background ? "background pictures fill every pixel (bg=solid)"
                                            : "item pictures are sprites (transparent background)");
                // The mask is the distance from the start of the range: index 23 in the range
                // 20-35 gets 3. preview() adds the same number to the first index to find the
                // tile.
                int mask = k.how == "walls" ? k.index - kinds_first(k) : 0;
                for (size_t f = 0; f < sfx.size(); ++f)
                    k.images.push_back({sfx[f], pics_.draw(p, static_cast<int>(f) + 1, mask)});
            } else {
                const Model& m = models_.get(k.where, k.source);
                // The loops run set, direction, frame, as in suffixes(), so the number of images
                // so far is the position of the next name. Set 1, direction 2, frame 0 is number
                // 24 + 6 = 30, "_attack_e_1.gif".
                int sets = k.how == "hero" ? 2 : 1;
                for (int set = 0; set < sets; ++set)
                    for (int d = 0; d < direction_count; ++d)
                        for (int f = 0; f < 3; ++f) {
                            Pose pose;
                            pose.dir = d;
                            pose.walk = f;
                            // -1 stands for no attack, which is what walking pictures and every
                            // monster picture get.
                            pose.attack = set == 1 ? f : -1;
                            k.images.push_back(
                                {sfx[k.images.size()], models_.draw(m, pose, tile_size, 1.0, 0)});
                        }
                // These go behind the facings, where suffixes() has the "_range_" names: positions
                // 24 to 26 for a monster, 48 to 50 for the hero.
                if (k.flag == 1) {
                    const Pic& p = pics_.get(k.where, k.range);
                    if (p.frames != 3 || p.w != tile_size || p.h != tile_size || !p.sprite)
                        k.where.fail("range picture \"" + p.name + "\" must be a " +
                                     std::to_string(tile_size) + "x" + std::to_string(tile_size) +
                                     " sprite with 3 frames");
                    for (int f = 1; f <= 3; ++f)
                        k.images.push_back({sfx[k.images.size()], pics_.draw(p, f, 0)});
                }
                // Four directions of three frames come before it, so image 12 is the first frame
                // facing south. For the hero it lies in the walking set. Kinds drawn from pictures
                // keep image 0.
                k.show = 12;
            }
        }
    }

    // Finds the lowest index that came from the same catalogue line, recognised by file and line
    // number together. A kind alone on its line gets its own index back.
    int kinds_first(const Kind& k) const {
        int first = k.index;
        for (const Kind& o : kinds_)
            if (o.where.number == k.where.number && o.where.file == k.where.file)
                first = std::min(first, o.index);
        return first;
    }

    // Saves every image and collects the tilefile text in memory on the way. The tilefile itself
    // is opened last, so a picture that cannot be saved leaves the previous one in place.
    void write_tiles() {
        // Start data/tiles afresh so renamed kinds leave no stale pictures.
        for (const std::string& f : files_in(game_ + "/data/tiles", ".gif")) std::remove(f.c_str());
        std::ostringstream tf;
        tf << "# Quendrik tile catalogue: index, image name (without suffix), flag, hitpoints, "
              "damage\n";
        tf << "# Drawn by qgfx from content/gfx; edit the sources there, not this file.\n";
        for (const Kind& k : kinds_) {
            // Indexes above 176 are saved with a transparent colour, the others without. The
            // contrast review starts its sprites at 177 to match.
            bool sprite = k.index > 176;
            for (const auto& [sfx, canvas] : k.images)
                save_gif(game_ + "/data/tiles/" + k.name + sfx, canvas, pal_, sprite);
            // The last two columns, hitpoints and damage, are 1 for every kind.
            tf << k.index << " data/tiles/" << k.name << " " << k.flag << " 1 1\n";
        }
        // No catalogue line asks for this picture, so a line with just the file name stands in for
        // error messages; its number stays 0.
        Line here;
        here.file = src_ + "/catalogue.txt";
        const Pic& temp = pics_.get(here, "temp");
        save_gif(game_ + "/data/TEMP.gif", pics_.draw(temp, 1, 0), pal_, false);
        // make_dirs() takes the path of a file and makes only the folders above it, so this does
        // not create a folder called tilefile.
        make_dirs(game_ + "/tilefile");
        std::ofstream out(game_ + "/tilefile", std::ios::binary);
        out << tf.str();
        if (!out) throw std::runtime_error(game_ + "/tilefile: cannot write");
    }

    // Each line gives one picture, either taken from the picture book or drawn from a model. The
    // result is named after the first positional word.
    void build_menu(const std::string& path) {
        for (const Line& line : read_lines(path)) {
            std::vector<std::string> pos;
            Options opt;
            split_options(line, 1, pos, opt);
            if (pos.size() != 2) line.fail("expected: pic|portrait FILE SOURCE [options]");
            only_options(line, opt, {"dir", "size", "scale", "bg"});
            std::string out = game_ + "/data/menu/" + pos[0] + ".gif";
            if (line.words[0] == "pic") {
                // Only the first frame is used, with mask 0, and the picture's own sprite setting
                // decides whether the GIF is transparent.
                const Pic& p = pics_.get(line, pos[1]);
                save_gif(out, pics_.draw(p, 1, 0), pal_, p.sprite);
                menu_.push_back(pos[0]);
            } else if (line.words[0] == "portrait") {
                // A large picture of a model on a plain background whose colour
                // is the top-left pixel (the menu keys it out).
                const Model& m = models_.get(line, pos[1]);
                Pose pose;
                pose.dir = static_cast<int>(opt.num(line, "dir", DIR_S));
                // The middle of the three walking frames, the one whose file name ends in "_2";
                // contrast() treats it as the standing pose.
                pose.walk = 1;
                int size = static_cast<int>(opt.num(line, "size", 160));
                double scale = opt.num(line, "scale", 5);
                int bg = pal_.ref(line, opt.str("bg", "outline"));
                // Checked before drawing, so a canvas is at least 16 and at most 400 pixels on a
                // side.
                if (pose.dir < DIR_N || pose.dir > DIR_NW || size < 16 || size > 400 || scale <= 0)
                    line.fail("bad dir=, size= or scale=");
                Canvas c = models_.draw(m, pose, size, scale, bg);
                // If the figure reached the corner, the menu would key out one of the figure's
                // colours instead of the background.
                if (c.get(0, 0) != bg)
                    line.fail("the portrait's top-left pixel is not its background");
                // Saved without a transparent colour, since here the background is an ordinary
                // palette colour that is found through the corner pixel.
                save_gif(out, c, pal_, false);
                menu_.push_back(pos[0]);
            } else {
                line.fail("expected \"pic\" or \"portrait\"");
            }
        }
    }

    // "icon NAME MODEL sizes=16,32,... [dir=3] [scale=1]": the model drawn at
    // each size on a transparent background, scale 1 being its size in play
    // stretched to the icon, as out/NxN/apps/NAME.png.
    void build_icons(const std::string& path, const std::string& out) const {
        // The model is drawn anew for every size instead of one picture being scaled, so each icon
        // has its own full detail.
        for (const Line& line : read_lines(path)) {
            std::vector<std::string> pos;
            Options opt;
            split_options(line, 1, pos, opt);
            if (line.words[0] != "icon" || pos.size() != 2)
                line.fail("expected: icon NAME MODEL sizes=N,N,... [dir=N] [scale=N]");
            only_options(line, opt, {"sizes", "dir", "scale"});
            const Model& m = models_.get(line, pos[1]);
            Pose pose;
            // Direction 3 is south-east in kDirs.
            pose.dir = static_cast<int>(opt.num(line, "dir", 3));
            pose.walk = 1;
            double scale = opt.num(line, "scale", 1);
            if (pose.dir < 0 || pose.dir > 7 || scale <= 0) line.fail("bad dir= or scale=");
            std::string sizes = opt.str("sizes", "");
            if (sizes.empty()) line.fail("an icon needs sizes=");
            std::stringstream list(sizes);
            std::string item;
            while (std::getline(list, item, ',')) {
                // Each piece between commas is read as a whole number, and each size is drawn and
                // saved before the next is read. A mistake late in the list therefore leaves the
                // earlier icons written.
                int size = parse_int(line, item, "icon size");
                if (size < 16 || size > 512) line.fail("icon sizes are 16 to 512");
                // The figure grows with the icon: scale 1 at size 64 is drawn at 1 x 64 / 32 = 2.
                Canvas c = models_.draw(m, pose, size, scale * size / 32.0, 0);
                qw::RgbImage img;
                img.width = img.height = size;
                // Red, green, blue and alpha. The buffer starts at zero, so pixels skipped below
                // stay fully transparent; drawn ones get alpha 255 and nothing lies between.
                img.channels = 4;
                img.data.assign(static_cast<size_t>(size) * size * 4, 0);
                const auto& cols = pal_.colours();
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x) {
                        int p = c.get(x, y);
                        if (p == Palette::kTransparent) continue;
                        unsigned char* d = &img.data[(static_cast<size_t>(y) * size + x) * 4];
                        d[0] = cols[p].r;
                        d[1] = cols[p].g;
                        d[2] = cols[p].b;
                        d[3] = 255;
                    }
                std::string n = std::to_string(size);
                save_png(out + "/" + n + "x" + n + "/apps/" + pos[0] + ".png", img);
            }
        }
    }

    // The source is opened first, so when it is missing the old destination is left untouched.
    static void copy_file(const std::string& from, const std::string& to) {
        std::ifstream in(from, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + from);
        make_dirs(to);
        std::ofstream out(to, std::ios::binary);
        // Inserting an empty buffer sets the fail bit, so an empty source ends in the error below
        // as well.
        out << in.rdbuf();
        if (!out) throw std::runtime_error("cannot write " + to);
    }

    // Draws a canvas onto an RGB picture, `zoom` pixels per pixel; transparent
    // pixels show the checker `bg0`/`bg1`.
    void put(qw::RgbImage& img, const Canvas& c, int x0, int y0, int zoom) const {
        // Expects a picture of 3 channels. Parts outside it are skipped, so a canvas may overlap
        // an edge.
        const auto& cols = pal_.colours();
        for (int y = 0; y < c.h * zoom; ++y)
            for (int x = 0; x < c.w * zoom; ++x) {
                int X = x0 + x, Y = y0 + y;
                if (X < 0 || Y < 0 || X >= img.width || Y >= img.height) continue;
                // Whole-number division repeats each source pixel: at zoom 2, columns 6 and 7 both
                // show source column 3.
                int p = c.get(x / zoom, y / zoom);
                unsigned char* d = &img.data[(static_cast<size_t>(Y) * img.width + X) * 3];
                // What the picture already holds stays visible here, which is how a sprite comes
                // to stand on a floor that was put down before it.
                if (p == 0) continue;
                d[0] = cols[p].r;
                d[1] = cols[p].g;
                d[2] = cols[p].b;
            }
    }

    // Draws the words into a canvas used as a stencil: index 1 only means "set", and the colour
    // comes from col. Its 12 rows hold the 11 rows of a cell glyph. Pixels outside the picture are
    // dropped, so long labels are cut at the edge.
    void text(qw::RgbImage& img, const std::string& s, int x, int y, qw::Rgb col) const {
        Canvas c(cells_.text_width(s, 1) + 2, 12);
        cells_.draw(c, s, 0, 0, 1, 1);
        for (int yy = 0; yy < c.h; ++yy)
            for (int xx = 0; xx < c.w; ++xx)
                if (c.get(xx, yy) && x + xx >= 0 && x + xx < img.width && y + yy >= 0 &&
                    y + yy < img.height) {
                    unsigned char* d =
                        &img.data[(static_cast<size_t>(y + yy) * img.width + x + xx) * 3];
                    d[0] = col.r;
                    d[1] = col.g;
                    d[2] = col.b;
                }
    }

    // Gives a picture of 3 channels, the layout that put() and text() expect.
    static qw::RgbImage blank(int w, int h, qw::Rgb c) {
        qw::RgbImage img;
        img.width = w;
        img.height = h;
        img.channels = 3;
        img.data.resize(static_cast<size_t>(w) * h * 3);
        for (size_t i = 0; i < img.data.size(); i += 3) {
            img.data[i] = c.r;
            img.data[i + 1] = c.g;
            img.data[i + 2] = c.b;
        }
        return img;
    }

    // Creates the folders first, then turns the writer's error text into an exception, so that
    // callers need no check.
    static void save_png(const std::string& path, const qw::RgbImage& img) {
        std::string err;
        make_dirs(path);
        if (!qw::write_png(path, img, &err)) throw std::runtime_error(err);
    }

    // Every tile kind at twice its size with its index and name.
    void contact_sheet(const std::string& path) const {
        const int cols = 12, cw = 84, ch = 96;
        // Rounds up to whole rows: 25 kinds in 12 columns give (25 + 11) / 12 = 3.
        int rows = (static_cast<int>(kinds_.size()) + cols - 1) / cols;
        qw::RgbImage img = blank(cols * cw + 8, rows * ch + 30, qw::Rgb{24, 22, 30});
        text(img, "Quendrik tiles: index and catalogue name (images at 2x)", 8, 8,
             qw::Rgb{240, 220, 120});
        for (size_t i = 0; i < kinds_.size(); ++i) {
            const Kind& k = kinds_[i];
            // Fills row by row: kind 13 goes to column 1 of row 1, at x = 8 + 84 = 92 and y = 28 +
            // 96 = 124.
            int x = 8 + static_cast<int>(i % cols) * cw, y = 28 + static_cast<int>(i / cols) * ch;
            // A floor tile under sprites, as in the game.
            if (k.index > 176 && !kinds_.empty()) put(img, kinds_[0].images[0].second, x + 8, y, 2);
            // The show image is 0 for pictures and the first south-facing frame for characters.
            put(img, k.images[static_cast<size_t>(k.show)].second, x + 8, y, 2);
            text(img, std::to_string(k.index), x + 8, y + 66, qw::Rgb{255, 255, 255});
            // Cut to 12 characters to limit how far a long name runs towards the next cell.
            text(img, k.name.substr(0, 12), x + 8, y + 78, qw::Rgb{170, 190, 210});
        }
        save_png(path, img);
    }

    // Gives nullptr for an index that is not in the catalogue. The pointer leads into kinds_, so
    // it holds only as long as that vector is not changed.
    const Kind* find_kind(int index) const {
        for (const Kind& k : kinds_)
            if (k.index == index) return &k;
        return nullptr;
    }

    // CIE L*a*b* of an sRGB colour (D65).
    static void to_lab(const qw::Rgb& c, double lab[3]) {
        // Undoes the sRGB curve, giving light in linear amounts; close to black the curve is a
        // straight line.
        auto lin = [](int v) {
            double x = v / 255.0;
            return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        double r = lin(c.r), g = lin(c.g), b = lin(c.b);
        // Dividing by the white point brings white to 1 in all three parts. The middle row's
        // factors already add up to 1, so it needs no divisor.
        double xyz[3] = {(0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047,
                         0.2126 * r + 0.7152 * g + 0.0722 * b,
                         (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883};
        // A straight line replaces the cube root near zero, where the root would be too steep.
        // White, all ones, gives lightness 116 - 16 = 100 and no hue; black gives 16 / 116 and so
        // lightness 0.
        for (double& t : xyz) t = t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116;
        lab[0] = 116 * xyz[1] - 16;
        lab[1] = 500 * (xyz[0] - xyz[1]);
        lab[2] = 200 * (xyz[1] - xyz[2]);
    }

    // How far a sprite stands out from a floor. For each pixel of the
    // sprite's body (the sprite without its rim, the pixels with a
    // see-through neighbour: every sprite has a dark outline, and an outline
    // alone does not make a red demon readable on a red carpet) the colour
    // difference to the floor pixel under it, in CIE L*a*b* with lightness
    // counting half (the 2:1 weighting used to judge whether two colours read
    // as the same: a figure in the floor's own hue reads as a shade of the
    // floor). The figure is the median over the body, so most of the body
    // must differ; taken over every image the game shows on a floor (each
    // facing and step; not the missiles), the lowest counts.
    double contrast_figure(const Kind& sprite, const Canvas& floor) const {
        const auto& cols = pal_.colours();
        // Stands for "no image measured yet"; see the return.
        double lowest = 1e9;
        std::vector<double> d;
        for (const auto& [sfx, img] : sprite.images) {
            if (sfx.find("_range_") != std::string::npos) continue;
            d.clear();
            for (int y = 0; y < img.h; ++y)
                for (int x = 0; x < img.w; ++x) {
                    int p = img.get(x, y);
                    // Canvas::get returns 0 outside the picture, so a pixel on the picture's
                    // border counts as rim and is left out too.
                    if (p == 0 || !img.get(x + 1, y) || !img.get(x - 1, y) || !img.get(x, y + 1) ||
                        !img.get(x, y - 1))
                        continue;
                    double a[3], b[3];
                    to_lab(cols[p], a);
                    // The remainder repeats the floor where a sprite is larger than one tile.
                    to_lab(cols[floor.get(x % floor.w, y % floor.h)], b);
                    // A lightness difference of 20 counts as 10; together with a hue difference of
                    // 10 the distance is the root of 200, about 14.1.
                    double dl = (a[0] - b[0]) / 2;
                    d.push_back(std::sqrt(dl * dl + (a[1] - b[1]) * (a[1] - b[1]) +
                                          (a[2] - b[2]) * (a[2] - b[2])));
                }
            // An image made of rim alone has no median and is passed over instead of scoring 0.
            if (d.empty()) continue;
            // Puts only the middle value in its sorted place, which is cheaper than a full sort.
            // With an even count it is the upper of the two middle ones: of 4 values, the third
            // smallest.
            std::nth_element(d.begin(), d.begin() + d.size() / 2, d.end());
            lowest = std::min(lowest, d[d.size() / 2]);
        }
        // A sprite with no body in any image gets 0, and so fails every limit above 0.
        return lowest < 1e9 ? lowest : 0;
    }

    // How far apart two facings of the hero look at a glance, standing on a
    // floor: both pictures (each drawn on the floor) seen as blocks of 4 by 4
    // pixels, each block's mean colour in L*a*b* (lightness counting half),
    // and the difference of the two averaged over the blocks either image
    // reaches into. A glance sees the blocks, not single pixels: a shape
    // moved by a pixel scores little, a staff leaning another way a lot.
    double facing_figure(const Canvas& a, const Canvas& b, const Canvas& floor) const {
        const auto& cols = pal_.colours();
        const int block = 4;
        double sum = 0;
        int n = 0;
        // Uses only whole blocks that fit into both pictures. A 32 by 32 picture has 8 x 8 = 64 of
        // them.
        for (int by = 0; by + block <= a.h && by + block <= b.h; by += block)
            for (int bx = 0; bx + block <= a.w && bx + block <= b.w; bx += block) {
                double ma[3] = {0, 0, 0}, mb[3] = {0, 0, 0};
                bool covered = false;
                for (int y = by; y < by + block; ++y)
                    for (int x = bx; x < bx + block; ++x) {
                        const int pa = a.get(x, y), pb = b.get(x, y);
                        covered = covered || pa || pb;
                        const int under = floor.get(x % floor.w, y % floor.h);
                        double la[3], lb[3];
                        // Where a figure is transparent the floor shows through, so both pictures
                        // have a colour at every pixel and the outline of the shape counts.
                        to_lab(cols[pa ? pa : under], la);
                        to_lab(cols[pb ? pb : under], lb);
                        for (int k = 0; k < 3; ++k) {
                            // Adding a sixteenth of each pixel builds the mean of the block. The
                            // averaging is done on L*a*b* values, not on RGB.
                            ma[k] += la[k] / (block * block);
                            mb[k] += lb[k] / (block * block);
                        }
                    }
                // A block with only floor in both pictures differs by 0. Counting it would pull
                // the mean down, the more so the smaller the figure.
                if (!covered) continue;
                const double dl = (ma[0] - mb[0]) / 2;
                sum += std::sqrt(dl * dl + (ma[1] - mb[1]) * (ma[1] - mb[1]) +
                                 (ma[2] - mb[2]) * (ma[2] - mb[2]));
                ++n;
            }
        // Two empty pictures have no covered block and count as equal.
        return n ? sum / n : 0;
    }

    // The readability review. The source names the floors a sprite can stand
    // on ("floors I...") and the least figure every pair must reach ("least N").
    void contrast(const std::string& src, const std::string& table, const std::string& sheet) {
        // Reads the limits, measures every pair, saves the sheet and the table, and only then
        // judges. That order matters: when a sprite fails, the figures and pictures that show why
        // are already on disk.
        std::vector<int> floors;
        std::set<int> except;
        // Negative means not given. The sprite limit is required, while the facings part is left
        // out without its own line.
        double least = -1, facings_least = -1;
        // These remember which source line to blame when a limit is missed. Until a floors line is
        // seen, where holds only the file name.
        Line where, facings_where;
        where.file = src;
        for (const Line& line : read_lines(src)) {
            const std::string& w = line.at(0, "floors or least");
            if (w == "floors") {
                where = line;
                for (size_t i = 1; i < line.words.size(); ++i) {
                    int f = line.integer(i, "a floor kind");
                    const Kind* k = find_kind(f);
                    // Each floor must be a background and be in the catalogue. The code below
                    // relies on this when it uses find_kind() on a floor without testing for
                    // nullptr.
                    if (!tile_kind::is_background(f) || !k)
                        line.fail("kind " + std::to_string(f) + " is not a floor in the catalogue");
                    floors.push_back(f);
                }
            } else if (w == "except") {
                // Takes sprites out of the review. The numbers are not looked up in the catalogue,
                // so one without a kind has no effect.
                for (size_t i = 1; i < line.words.size(); ++i)
                    except.insert(line.integer(i, "a sprite kind"));
            } else if (w == "least") {
                least = line.num(1, "the least contrast");
            } else if (w == "facings") {
                if (line.words.size() != 3 || line.words[1] != "least")
                    line.fail("expected: facings least N");
                facings_least = line.num(2, "the least difference of two facings");
                facings_where = line;
            } else {
                line.fail("expected \"floors\", \"except\", \"least\" or \"facings\"");
            }
        }
        // A limit of 0 is accepted; only a missing or negative one stops here.
        if (floors.empty() || least < 0) where.fail("needs a floors line and a least line");
        // Pointers into kinds_, which does not change while the review runs, so nothing is copied.
        std::vector<const Kind*> sprites;
        for (const Kind& k : kinds_)
            if (k.index >= 177 && k.index <= 254 && !except.count(k.index)) sprites.push_back(&k);

        std::ostringstream out;
        out << "# Contrast of every sprite on every floor it can stand on: the median colour\n"
               "# difference (L*a*b*, lightness counting half) between the sprite's body\n"
               "# pixels (without the rim) and the floor under them, in its lowest image.\n"
               "# Written by qgfx; "
            << least << " at least.\n# sprite\tfloor\tcontrast\n";
        // A cell is 36 pixels wide and a row is 46 high, 10 more than the cell, to make room for
        // the figure under each picture.
        const int cell = 36, left = 112, top = 40;
        const Kind* hero = find_kind(tile_kind::hero);
        // Needs both the hero in the catalogue and a "facings" line in the source.
        const bool facings = hero && facings_least >= 0;
        // Starts below the last sprite row: with 10 sprites, 40 + 10 x 46 + 8 = 508.
        const int facings_top = top + static_cast<int>(sprites.size()) * (cell + 10) + 8;
        // Wide enough for the broader of the two parts. Five floors need 112 + 180 + 8 = 300, the
        // eight facings 8 + 576 + 8 = 592, so the sheet is 592 wide.
        qw::RgbImage img =
            blank(std::max(left + static_cast<int>(floors.size()) * cell + 8, 8 + 8 * 2 * cell + 8),
                  facings_top + (facings ? 2 * cell + 40 : 0), qw::Rgb{24, 22, 30});
        text(img, "Contrast of each sprite on each floor (figure under it; lowest marked red)", 8,
             8, qw::Rgb{240, 220, 120});
        double worst = 1e9;
        std::string worst_pair;
        for (size_t r = 0; r < sprites.size(); ++r) {
            const Kind& s = *sprites[r];
            int y = top + static_cast<int>(r) * (cell + 10);
            text(img, std::to_string(s.index) + " " + s.name, 8, y + 10, qw::Rgb{255, 255, 255});
            for (size_t c = 0; c < floors.size(); ++c) {
                const Kind& f = *find_kind(floors[c]);
                const Canvas& floor = f.images[0].second;
                double v = contrast_figure(s, floor);
                char fig[16];
                // Rounded for show only; the test uses the exact value. With a limit of 12, a
                // figure of 11.96 is printed as 12.0 and still fails.
                std::snprintf(fig, sizeof fig, "%.1f", v);
                out << s.name << "\t" << f.name << "\t" << fig << "\n";
                int x = left + static_cast<int>(c) * cell;
                // The floor numbers are column headings, so they are drawn once, above the first
                // row.
                if (r == 0) text(img, std::to_string(f.index), x, top - 14, qw::Rgb{170, 190, 210});
                put(img, floor, x, y, 1);
                put(img, s.images[static_cast<size_t>(s.show)].second, x, y, 1);
                // Red starts 5 above the limit, so a pair that only just passes is marked too:
                // with a limit of 20, 24.9 is red and 25 is grey.
                text(img, fig, x, y + 33,
                     v < least + 5 ? qw::Rgb{255, 90, 80} : qw::Rgb{150, 160, 150});
                // Of equal figures the first one found keeps its place, so the pair named follows
                // sprite order and then floor order.
                if (v < worst) {
                    worst = v;
                    worst_pair = s.name + " on " + f.name;
                }
            }
        }
        // The hero's eight facings, standing, each against the next one round:
        // the player must tell at a glance which way he swings.
        double worst_facing = 1e9;
        std::string worst_facings;
        if (facings) {
            // Only the first floor named in the source is used for the facings.
            const Canvas& floor = find_kind(floors[0])->images[0].second;
            // Looks the image up by name, not by position. It returns a reference into kinds_, so
            // no picture is copied, and since fail() never returns, every path ends in a canvas or
            // an error.
            auto standing = [&](int d) -> const Canvas& {
                const std::string want = std::string("_walk_") + kDirs[d] + "_2.gif";
                for (const auto& [sfx, c] : hero->images)
                    if (sfx == want) return c;
                facings_where.fail("the hero has no image " + want);
            };
            out << "# The hero's neighbouring facings, standing, on " << find_kind(floors[0])->name
                << ": the mean colour difference of their 4x4 blocks; " << facings_least
                << " at least.\n# facings\tdifference\n";
            text(img, "The hero's facings, each against the next (difference of 4x4 blocks)", 8,
                 facings_top, qw::Rgb{240, 220, 120});
            for (int d = 0; d < direction_count; ++d) {
                // The remainder closes the circle: after north-west comes north again, so eight
                // facings give eight pairs.
                const int e = (d + 1) % direction_count;
                const double v = facing_figure(standing(d), standing(e), floor);
                char fig[16];
                std::snprintf(fig, sizeof fig, "%.1f", v);
                const std::string pair = std::string(kDirs[d]) + "-" + kDirs[e];
                out << pair << "\t" << fig << "\n";
                // Each facing takes two cells, 72 pixels, for a picture drawn at twice its size.
                const int x = 8 + d * 2 * cell, y = facings_top + 16;
                put(img, floor, x, y, 2);
                put(img, standing(d), x, y, 2);
                // Here red starts 2 above the limit.
                text(img, std::string(kDirs[d]) + " " + fig, x, y + 2 * 32 + 2,
                     v < facings_least + 2 ? qw::Rgb{255, 90, 80} : qw::Rgb{150, 160, 150});
                if (v < worst_facing) {
                    worst_facing = v;
                    worst_facings = pair;
                }
            }
        }
        // The sheet and the table are both written before either limit is tested.
        save_png(sheet, img);
        std::ofstream t(table, std::ios::binary);
        t << out.str();
        if (!t) throw std::runtime_error(table + ": cannot write");
        std::printf("qgfx: lowest sprite contrast %.1f (%s), %g at least\n", worst,
                    worst_pair.c_str(), least);
        if (worst < least) {
            char msg[160];
            // snprintf cuts the message to fit the buffer, so very long names cannot run past its
            // end.
            std::snprintf(msg, sizeof msg, "%s stands out only %.1f from its floor (%g at least)",
                          worst_pair.c_str(), worst, least);
            where.fail(msg);
        }
        // Comes after the sprite test, so when both limits are missed only the sprite is reported.
        if (facings) {
            std::printf("qgfx: closest hero facings %s, %.1f apart, %g at least\n",
                        worst_facings.c_str(), worst_facing, facings_least);
            if (worst_facing < facings_least) {
                char msg[160];
                std::snprintf(msg, sizeof msg,
                              "the hero's facings %s differ only %.1f (%g at least)",
                              worst_facings.c_str(), worst_facing, facings_least);
                facings_where.fail(msg);
            }
        }
    }

    // Every image of the animated kinds (monsters, hero, items with frames),
    // one kind per row, plus the menu pictures: for checking the poses.
    void sprite_sheet(const std::string& path) const {
        // Kinds with a single image are left out; the contact sheet already shows them.
        std::vector<const Kind*> rows;
        for (const Kind& k : kinds_)
            if (k.images.size() > 1) rows.push_back(&k);
        const int cell = 34;
        // Room for the longest possible row, the hero's 48 facings and 3 ranged images: 8 + 120 +
        // 51 x 34 = 1862.
        int width = 8 + 120 + 51 * cell;
        qw::RgbImage img =
            blank(width, 8 + static_cast<int>(rows.size()) * cell + 4, qw::Rgb{40, 44, 40});
        int y = 8;
        for (const Kind* k : rows) {
            text(img, std::to_string(k->index) + " " + k->name, 8, y + 10, qw::Rgb{255, 255, 255});
            for (size_t i = 0; i < k->images.size(); ++i) {
                int x = 128 + static_cast<int>(i) * cell;
                // The catalogue's first picture goes down first, so that the image drawn over it
                // is seen on a floor.
                put(img, kinds_[0].images[0].second, x, y, 1);
                put(img, k->images[i].second, x, y, 1);
            }
            y += cell;
        }
        save_png(path, img);
    }

    // A room drawn from an ASCII plan with the finished tiles, at 1x, to see
    // how the pictures read together. Walls (legend "wall") are autotiled.
    void preview(const std::string& path, const std::string& out) const {
        struct Key {
            // under is the tile laid below this one; -1 means none.
            int index = 0, under = -1;
            bool wall = false;
        };
        std::map<char, Key> keys;
        std::vector<std::string> rows;
        // Runs parallel to rows, so a bad cell can be reported at the line of the plan it stands
        // in.
        std::vector<Line> row_lines;
        for (const Line& line : read_lines(path)) {
            if (line.words[0] == "legend") {
                if (line.words.size() < 3 || line.words[1].size() != 1)
                    line.fail("expected: legend CHAR INDEX [wall] [on=INDEX]");
                Key k;
                k.index = line.integer(2, "tile index");
                std::vector<std::string> pos;
                Options opt;
                split_options(line, 3, pos, opt);
                k.wall = !pos.empty() && pos[0] == "wall";
                k.under = static_cast<int>(opt.num(line, "on", -1));
                // Cells are looked up only after the whole file is read, so a legend may follow
                // the rows that use it. A character given twice keeps its last meaning.
                keys[line.words[1][0]] = k;
            } else if (line.words[0] == "row") {
                rows.push_back(line.at(1, "row of cells"));
                row_lines.push_back(line);
            } else {
                line.fail("expected \"legend\" or \"row\"");
            }
        }
        // Without rows no picture is written, and this is not an error.
        if (rows.empty()) return;
        // Like find_kind(), but an unknown index is an error at the plan's own line, so callers
        // always get a kind.
        auto kind = [&](const Line& where, int index) -> const Kind& {
            for (const Kind& k : kinds_)
                if (k.index == index) return k;
            where.fail("no kind " + std::to_string(index) + " in the catalogue");
        };
        // The first row sets the width. What a longer row has beyond it is clipped by put(), and a
        // shorter row leaves black at its end.
        int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
        qw::RgbImage img = blank(w * tile_size, h * tile_size, qw::Rgb{0, 0, 0});
        // Gives nullptr both outside the plan and for a character without a legend. The drawing
        // loop stays inside the plan, so there it can only mean a missing legend.
        auto key_at = [&](int x, int y) -> const Key* {
            if (y < 0 || y >= h || x < 0 || x >= static_cast<int>(rows[y].size())) return nullptr;
            auto it = keys.find(rows[y][x]);
            return it == keys.end() ? nullptr : &it->second;
        };
        auto wall_at = [&](int x, int y) {
            const Key* k = key_at(x, y);
            return !k || k->wall;  // outside the plan counts as wall
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
                const Key* k = key_at(x, y);
                if (!k) row_lines[y].fail(std::string("no legend for '") + rows[y][x] + "'");
                int index = k->index;
                // For walls starting at 20 or 36 the neighbours choose the picture: 1 for a wall
                // to the north, 2 east, 4 south, 8 west. With walls to the north and west, 20
                // becomes 20 + 1 + 8 = 29.
                if (k->wall && index != 79 && (index == 20 || index == 36))
                    index += (wall_at(x, y - 1) ? 1 : 0) | (wall_at(x + 1, y) ? 2 : 0) |
                             (wall_at(x, y + 1) ? 4 : 0) | (wall_at(x - 1, y) ? 8 : 0);
                // The lower tile has to be drawn first, since the one above covers it wherever it
                // is opaque.
                if (k->under >= 0)
                    put(img, kind(row_lines[y], k->under).images[0].second, x * tile_size,
                        y * tile_size, 1);
                const Kind& kd = kind(row_lines[y], index);
                put(img, kd.images[static_cast<size_t>(kd.show)].second, x * tile_size,
                    y * tile_size, 1);
            }
        save_png(out, img);
    }

    std::string src_, game_, sheets_;
    // Must stay above the two books: members are built in the order they are declared, and both
    // books are constructed from it.
    Palette pal_;
    PicBook pics_;
    ModelBook models_;
    CellFont cells_;
    std::map<std::string, std::string> fonts_;
    // Output path below the game folder, and the style to write it in.
    std::vector<std::pair<std::string, StripStyle>> strips_;
    // Sorted by index and complete with images after draw_kinds(); the steps that follow only read
    // it.
    std::vector<Kind> kinds_;
    std::vector<std::string> menu_;
};

}  // namespace
}  // namespace gfx

// Exit status 2 means a wrong call and 1 a failed build, whose message goes to standard error.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: qgfx SOURCE_DIR GAME_DIR SHEET_DIR\n";
        return 2;
    }
    try {
        gfx::Builder(argv[1], argv[2], argv[3]).run();
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
