// level_overview: draws each built level whole, from the built tile images
// (tilefile and its GIFs) where they exist, else as coloured squares.
//   level_overview --game GAME_DIR --out DIR [--prefix NAME] [--shrink K] N...
// writes DIR/NAME_N.png (NAME defaults to level_overview).
#include <gif_lib.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "level_model.h"
#include "png_writer.h"

using namespace levelc;

namespace {

// One decoded picture, four bytes a pixel in rows from the top. A width of 0 means no picture,
// which Painter relies on to remember files that did not load.
struct Sprite {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // w * h * 4
};

// Decodes the first frame of a GIF onto a canvas the size of the GIF's logical screen. It returns
// false if the file does not open or decode, or has no image or no colour table; out is written
// only once those checks have passed.
bool load_gif(const std::string& path, Sprite& out) {
    int err = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &err);
    if (!gif) return false;
    // Ties the handle to the scope, so each return below closes the file, the early failures
    // included.
    std::unique_ptr<GifFileType, void (*)(GifFileType*)> hold(gif, [](GifFileType* g) {
        int e = 0;
        DGifCloseFile(g, &e);
    });
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) return false;
    const SavedImage& im = gif->SavedImages[0];
    // A frame's own colour table goes before the table shared by the whole file.
    const ColorMapObject* cm = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : gif->SColorMap;
    if (!cm) return false;
    // Pixel values are never negative, so -1 matches none of them and a frame without a
    // transparent colour is drawn solid.
    int transparent = -1;
    GraphicsControlBlock gcb;
    if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
    out.w = gif->SWidth;
    out.h = gif->SHeight;
    // All zero means alpha 0, so screen area the frame does not cover stays see-through.
    out.rgba.assign(static_cast<size_t>(out.w) * out.h * 4, 0);
    const GifImageDesc& d = im.ImageDesc;
    for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x) {
            // A frame may be smaller than the screen and set in from its corner: with Left 4, the
            // frame's column 0 lands in canvas column 4. Whatever falls outside the canvas is
            // dropped.
            int px = d.Left + x, py = d.Top + y;
            if (px < 0 || py < 0 || px >= out.w || py >= out.h) continue;
            int c = im.RasterBits[static_cast<size_t>(y) * d.Width + x];
            // Skipped pixels keep their alpha of 0. The ColorCount test also keeps the lookups
            // below inside the colour table.
            if (c == transparent || c >= cm->ColorCount) continue;
            uint8_t* p = &out.rgba[(static_cast<size_t>(py) * out.w + px) * 4];
            p[0] = cm->Colors[c].Red;
            p[1] = cm->Colors[c].Green;
            p[2] = cm->Colors[c].Blue;
            p[3] = 255;
        }
    return true;
}

// The image file of a kind's first picture (south-facing for creatures).
std::string first_image(int index, const std::string& name) {
    if (is_monster(index)) return name + "_s_1.gif";
    if (index == kHero) return name + "_walk_s_1.gif";
    if (index == kTeleporter || index == kExit || is_door(index)) return name + "_1.gif";
    return name + ".gif";
}

// A stand-in colour per kind when no image is built.
void fallback(int index, uint8_t rgb[3]) {
    // The first test that holds wins, and the range tests give only an upper bound, so their order
    // matters. Index 25 fails "< 20", passes "< 36" and gets 90, 90, 100. Magenta is left for an
    // index that no test claims.
    auto set = [&](int r, int g, int b) { rgb[0] = r, rgb[1] = g, rgb[2] = b; };
    if (index < 20)
        set(120, 100, 80);
    else if (index < 36)
        set(90, 90, 100);
    else if (index < 52)
        set(70, 55, 45);
    else if (index == 60 || index == 63)
        set(40, 70, 160);
    else if (index == 61)
        set(200, 70, 20);
    else if (index == 62)
        set(10, 10, 10);
    else if (tile_kind::is_background(index))
        set(140, 120, 90);
    else if (is_monster(index))
        set(200, 30, 30);
    else if (index == kKey)
        set(250, 220, 0);
    else if (index == kTeleporter)
        set(120, 60, 220);
    else if (index == kExit)
        set(0, 220, 0);
    else if (is_door(index))
        set(150, 90, 30);
    else if (index <= kLastPowerUp)
        set(0, 200, 200);
    else if (index <= kLastTreasure)
        set(250, 180, 0);
    else if (index == kGenerator)
        set(120, 0, 80);
    else if (index == kRune)
        set(255, 140, 0);
    else if (index == kHero)
        set(255, 255, 255);
    else
        set(255, 0, 255);
}

// Draws tiles into an image by index, loading each kind's picture the first time it is asked for
// and keeping it for later levels.
class Painter {
  public:
    // Reads the index and name that start each tilefile line and ignores the rest of the line.
    // Without a tilefile names_ stays empty, so each kind is drawn as a square. If an index
    // appears twice, the later name holds.
    Painter(const std::string& game_dir) : game_(game_dir) {
        std::ifstream in(game_dir + "/tilefile");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#' || line[0] == ' ') continue;
            std::istringstream s(line);
            int index;
            std::string name;
            if (s >> index >> name) names_[index] = name;
        }
    }
    // Paints one tile at map cell cx, cy, over what is already there. The cell must lie inside
    // img, since the pixel offsets are not checked. The sprite flag matters only for coloured
    // squares, where it picks a small square rather than a full tile.
    void draw(qw::RgbImage& img, int index, int cx, int cy, bool sprite) {
        const Sprite* sp = get(index);
        int ox = cx * kTileSize, oy = cy * kTileSize;
        for (int y = 0; y < kTileSize; ++y)
            for (int x = 0; x < kTileSize; ++x) {
                uint8_t* d = &img.data[(static_cast<size_t>(oy + y) * img.width + ox + x) * 3];
                if (sp) {
                    // A picture smaller than the tile leaves the rest of the cell as it was, and a
                    // larger one is cropped at the right and bottom.
                    if (x >= sp->w || y >= sp->h) continue;
                    const uint8_t* p = &sp->rgba[(static_cast<size_t>(y) * sp->w + x) * 4];
                    if (!p[3]) continue;
                    d[0] = p[0], d[1] = p[1], d[2] = p[2];
                } else {
                    uint8_t rgb[3];
                    fallback(index, rgb);
                    // Things standing on a tile get a 16 by 16 square, columns and rows 8 to 23,
                    // so the background colour still shows around them.
                    bool inner = x >= 8 && x < 24 && y >= 8 && y < 24;
                    if (sprite && !inner) continue;
                    // The top row and left column at half brightness draw a grid between
                    // background squares: 90, 90, 100 becomes 45, 45, 50. The small squares start
                    // at 8 and never reach this edge.
                    bool edge = x == 0 || y == 0;
                    d[0] = edge ? rgb[0] / 2 : rgb[0];
                    d[1] = edge ? rgb[1] / 2 : rgb[1];
                    d[2] = edge ? rgb[2] / 2 : rgb[2];
                }
            }
    }
    int loaded() const { return loaded_; }

  private:
    // Returns the picture for an index, or null if there is none. The pointer stays good while
    // later kinds load, because std::map does not move its elements.
    const Sprite* get(int index) {
        auto c = cache_.find(index);
        if (c != cache_.end()) return c->second.w ? &c->second : nullptr;
        // The entry is made before loading, so a failure is cached too and the file is not tried
        // again for every cell of that kind.
        Sprite& sp = cache_[index];
        auto n = names_.find(index);
        if (n != names_.end() && load_gif(game_ + "/" + first_image(index, n->second), sp)) {
            ++loaded_;
            return &sp;
        }
        sp = Sprite{};
        return nullptr;
    }
    std::string game_;
    std::map<int, std::string> names_;
    // An entry of width 0 stands for a kind whose picture could not be loaded.
    std::map<int, Sprite> cache_;
    // Counts kinds with a picture, not tiles drawn.
    int loaded_ = 0;
};

// Scales down by averaging each k by k block per channel. Columns and rows that do not fill a
// block are dropped: width 100 with k 3 gives 33. k must be at least 1.
qw::RgbImage shrink(const qw::RgbImage& in, int k) {
    qw::RgbImage out;
    out.width = in.width / k;
    out.height = in.height / k;
    out.channels = 3;
    out.data.assign(static_cast<size_t>(out.width) * out.height * 3, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                int sum = 0;
                for (int j = 0; j < k; ++j)
                    for (int i = 0; i < k; ++i)
                        sum += in.data[(static_cast<size_t>(y * k + j) * in.width + x * k + i) * 3 +
                                       ch];
                // The division rounds down: with k 2, the values 255, 255, 255 and 0 sum to 765
                // and give 191.
                out.data[(static_cast<size_t>(y) * out.width + x) * 3 + ch] = sum / (k * k);
            }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string game, out_dir, prefix = "level_overview";
    int k = 1;
    std::vector<int> numbers;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--game" && i + 1 < argc)
            game = argv[++i];
        else if (a == "--out" && i + 1 < argc)
            out_dir = argv[++i];
        else if (a == "--prefix" && i + 1 < argc)
            prefix = argv[++i];
        else if (a == "--shrink" && i + 1 < argc)
            k = std::atoi(argv[++i]);
        else
            numbers.push_back(std::atoi(a.c_str()));
    }
    // A --shrink value that is not a number comes out of atoi as 0 and ends here, before shrink
    // could divide by it.
    if (game.empty() || out_dir.empty() || numbers.empty() || k < 1) {
        std::fprintf(stderr,
                     "usage: level_overview --game GAME_DIR --out DIR [--prefix NAME] "
                     "[--shrink K] N...\n");
        return 2;
    }
    // One painter serves all the levels, so each GIF is decoded at most once per run.
    Painter painter(game);
    try {
        for (int n : numbers) {
            Level lv = read_level_file(game + "/maps/level" + std::to_string(n) + ".ppm", n);
            qw::RgbImage img;
            img.width = lv.width * kTileSize;
            img.height = lv.height * kTileSize;
            img.channels = 3;
            img.data.assign(static_cast<size_t>(img.width) * img.height * 3, 0);
            // Later layers paint over earlier ones: background first, then entities, then the hero
            // on the start cell.
            for (int y = 0; y < lv.height; ++y)
                for (int x = 0; x < lv.width; ++x)
                    painter.draw(img, lv.at(x, y).index, x, y, false);
            for (const Entity& e : lv.entities) painter.draw(img, e.index, e.x, e.y, true);
            painter.draw(img, kHero, lv.start_x, lv.start_y, true);
            // Shrinking waits until everything is drawn, because the painter works in full-size
            // tiles.
            if (k > 1) img = shrink(img, k);
            std::string path = out_dir + "/" + prefix + "_" + std::to_string(n) + ".png";
            std::string error;
            if (!qw::write_png(path, img, &error)) {
                std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
                return 1;
            }
        }
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Said only when not a single picture loaded; if just some are missing, their squares appear
    // without a message.
    if (!painter.loaded())
        std::printf("level_overview: no tile images under %s; drew coloured squares\n",
                    game.c_str());
    return 0;
}
