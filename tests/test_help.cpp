// The information pages: their texts, the picture legend of the help page,
// sound pausing and the wait for the space bar.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "geometry.h"
#include "help.h"
#include "palette.h"
#include "sound.h"
#include "tile_kinds.h"
#include "tiles.h"

namespace {

Sound& test_sound() {
    static Sound* sound = new Sound(0);
    return *sound;
}

// A colour of its own for every tile kind, so each legend picture is known.
SDL_Color kind_color(int index) {
    return SDL_Color{static_cast<Uint8>(index), static_cast<Uint8>(255 - index), 128, 0};
}

// Gives kind `index` `images` pictures of 32 by 32 in its own colour.
void make_kind(Tiles& tiles, int index, int images, const std::string& name) {
    std::string file = "data/tiles/k" + std::to_string(index) + ".gif";
    write_picture(file, tile_size, tile_size, kind_color(index));
    tiles.set_name(index, name);
    tiles.set_num_images(index, images);
    for (int i = 0; i < images; ++i) ASSERT_EQ(tiles.get_tiledata(index)->load_image(i, file), 1);
}

class HelpTest : public ::testing::Test {
  protected:
    TestDisplay d;
    Tiles tiles;
    const Uint16 blue = 0x001F;  // the heading font's colour

    void SetUp() override { write_wav("data/sounds/music.wav"); }
    Uint16 color_of(int index) {
        SDL_Color c = kind_color(index);
        return SDL_MapRGB(d.surface()->format, c.r, c.g, c.b);
    }
    // Leftmost and rightmost column of colour c in row y.
    std::pair<int, int> extent(int y, Uint16 c) {
        int lo = -1, hi = -1;
        for (int x = 0; x < 640; ++x) {
            if (pixel(d.surface(), x, y) == c) {
                if (lo < 0) lo = x;
                hi = x;
            }
        }
        return {lo, hi};
    }
    void expect_centred(const char* text, int y) {
        int w = d.screen().textwidthsb(text);
        auto e = extent(y + 2, blue);
        ASSERT_GE(e.first, 0) << text;
        const int x0 = 320 - w / 2;
        EXPECT_GE(e.first, x0 - 1) << text;
        EXPECT_LE(e.first, x0 + 1) << text;
        EXPECT_GE(e.second, x0 + w - 2) << text;
        EXPECT_LE(e.second, x0 + w) << text;
        if (y >= 2) {
            EXPECT_EQ(extent(y - 2, blue).first, -1) << text;
        }
    }
};

TEST_F(HelpTest, LevelStartPageWaitsForSpaceWithTheMusicPlaying) {
    Sound& sound = test_sound();
    sound.load_bgm("data/sounds/music.wav");
    sound.play_bgm();
    d.in.key(SDLK_a).release(SDLK_SPACE).key(SDLK_RETURN).key(SDLK_SPACE);
    Help help(d.screen(), &sound, tiles);
    EXPECT_EQ(help.new_level(7), PageEnd::go_on);
    EXPECT_EQ(d.in.polls, 4);  // only the key press of the space bar ended it
    EXPECT_EQ(d.in.delays, 4);
    EXPECT_EQ(d.in.now, 160u);
    expect_centred("Ready for level 7?", 240);
    expect_centred("Press spacebar to begin", 440);
    // Without a title nothing is written between the two lines.
    EXPECT_EQ(extent(292, palette::yellow).first, -1);
    EXPECT_EQ(Mix_PausedMusic(), 0);

    // A title stands centred beneath the question, in the small yellow text.
    d.in.key(SDLK_SPACE);
    EXPECT_EQ(help.new_level(3, "The Dripping Caves"), PageEnd::go_on);
    expect_centred("Ready for level 3?", 240);
    const int w = d.screen().textwidth("The Dripping Caves", 1);
    int lo = 640, hi = -1;
    for (int y = 288; y < 300; ++y) {
        auto e = extent(y, palette::yellow);
        if (e.first < 0) continue;
        lo = std::min(lo, e.first);
        hi = std::max(hi, e.second);
    }
    EXPECT_NEAR(lo, 320 - w / 2, 2);
    EXPECT_NEAR(hi, 320 - w / 2 + w - 1, 3);
}

TEST_F(HelpTest, EveryPageLeavesTheGameOnEscapeOrClose) {
    Help help(d.screen(), &test_sound(), tiles);
    const std::vector<std::function<PageEnd()>> pages = {
        [&] { return help.new_level(1); }, [&] { return help.help(0); },
        [&] { return help.help(1); },      [&] { return help.intro(1); },
        [&] { return help.dead(); },
    };
    for (const auto& page : pages) {
        d.in.key(SDLK_a).key(SDLK_ESCAPE);
        EXPECT_EQ(page(), PageEnd::leave);
        d.in.quit();
        EXPECT_EQ(page(), PageEnd::leave);
        d.in.key(SDLK_a).key(SDLK_SPACE);
        EXPECT_EQ(page(), PageEnd::go_on);
        EXPECT_TRUE(d.in.events.empty());
    }
}

TEST_F(HelpTest, AllSixteenEnemiesFitTheWindow) {
    // The shipped game's sixteen monster kinds: at 48 pixels apart the
    // twelfth would be cut at x 628 and four not seen; closed up to
    // (640 - 100 - 32) / 15 = 33, the last takes x 595 to 626.
    make_kind(tiles, tile_kind::hero, 13, "data/tiles/hero");
    for (int i = tile_kind::monster_first; i <= tile_kind::monster_last; ++i)
        make_kind(tiles, i, 13, "data/tiles/m");
    d.in.key(SDLK_SPACE);
    Help help(d.screen(), &test_sound(), tiles);
    EXPECT_EQ(help.help(1), PageEnd::go_on);
    SDL_Surface* s = d.surface();
    for (int i = tile_kind::monster_first; i <= tile_kind::monster_last; ++i) {
        const int x = 100 + (i - tile_kind::monster_first) * 33;
        EXPECT_EQ(pixel(s, x, 152 + 16), color_of(i)) << "kind " << i;
        EXPECT_EQ(pixel(s, x + tile_size - 1, 152 + 16), color_of(i)) << "kind " << i;
        EXPECT_EQ(pixel(s, x + tile_size, 152 + 16), 0) << "after kind " << i;
    }
}

TEST_F(HelpTest, HelpPageLegendSkipsPlaceholderKinds) {
    make_kind(tiles, tile_kind::hero, 13, "data/tiles/hero");
    for (int i = tile_kind::monster_first; i <= tile_kind::monster_last; ++i)
        make_kind(tiles, i, 13,
                  i == tile_kind::monster_first + 2 || i == tile_kind::monster_first + 8
                      ? "data/TEMP"
                      : "data/tiles/m");
    for (int i = tile_kind::key; i <= tile_kind::trap_last; ++i)
        make_kind(tiles, i, 3, i == tile_kind::powerup_first + 2 ? "data/TEMP" : "data/tiles/i");
    d.in.key(SDLK_SPACE);
    Help help(d.screen(), &test_sound(), tiles);
    EXPECT_EQ(help.help(1), PageEnd::go_on);
    SDL_Surface* s = d.surface();

    expect_centred("Quendrik Help", 0);
    expect_centred("Press spacebar to continue", 440);
    EXPECT_EQ(pixel(s, 41, 49), palette::yellow);  // "CONTROLS:"
    EXPECT_EQ(pixel(s, 51, 65), palette::yellow);
    EXPECT_EQ(pixel(s, 51, 81), palette::yellow);

    EXPECT_EQ(pixel(s, 116, 112 + 16), color_of(tile_kind::hero));
    EXPECT_EQ(pixel(s, 41, 112 + 7), palette::yellow);  // "PLAYER: "
    EXPECT_EQ(pixel(s, 164, 112 + 16), 0);

    // Each row from x 100, one picture per kind that is not a placeholder,
    // 48 pixels apart; the monsters' row (14 here, two placeholders left
    // out) would run past the window at 48 and closes up until its last
    // picture ends inside it: (640 - 100 - 32) / 13 = 39.
    struct Row {
        int first, last, line, step;
    };
    for (const Row& r : {Row{tile_kind::monster_first, tile_kind::monster_last, 152, 39},
                         Row{tile_kind::powerup_first, tile_kind::powerup_last, 192, 48},
                         Row{tile_kind::trap_first, tile_kind::trap_last, 232, 48},
                         Row{tile_kind::treasure_first, tile_kind::treasure_last, 272, 48},
                         Row{tile_kind::door_first, tile_kind::door_last, 312, 48}}) {
        SCOPED_TRACE(r.first);
        EXPECT_EQ(pixel(s, 41, r.line + 7), palette::yellow);
        int x = 100;
        for (int i = r.first; i <= r.last; ++i) {
            if (tiles.get_tiledata(i)->get_name() == "data/TEMP") continue;
            ASSERT_LE(x + tile_size, 640) << "kind " << i << " runs past the window";
            EXPECT_EQ(pixel(s, x, r.line + 16), color_of(i)) << "kind " << i;
            EXPECT_EQ(pixel(s, x + tile_size - 1, r.line + 16), color_of(i)) << "kind " << i;
            EXPECT_EQ(pixel(s, x + tile_size, r.line + 16), 0) << "gap after kind " << i;
            x += r.step;
        }
        // Nothing after the last picture.
        EXPECT_EQ(pixel(s, x - r.step + tile_size + 2, r.line + 16), 0);
    }

    // Last row: label widths of the block font (7 a letter, 5 the blank) + 12.
    struct Pair {
        int index, x;
    };
    for (const Pair& p :
         {Pair{tile_kind::generator, 176}, Pair{tile_kind::exit, 273}, Pair{tile_kind::scroll, 384},
          Pair{tile_kind::teleporter, 523}, Pair{tile_kind::key, 613}}) {
        if (p.x + 16 < 640) {
            EXPECT_EQ(pixel(s, p.x + 1, 352 + 16), color_of(p.index)) << p.index;
        }
        EXPECT_EQ(pixel(s, p.x - 1, 352 + 16), 0) << p.index;
    }
    EXPECT_EQ(pixel(s, 41, 358 + 1), palette::yellow);
}

TEST_F(HelpTest, MusicZeroPausesForThePageAndResumesAfter) {
    Sound& sound = test_sound();
    sound.load_bgm("data/sounds/music.wav");
    sound.play_bgm();
    Help help(d.screen(), &sound, tiles);
    struct Case {
        std::function<void()> page;
        bool paused_on_page;
    };
    const std::vector<Case> cases = {
        {[&] { EXPECT_EQ(help.help(0), PageEnd::go_on); }, true},
        {[&] { EXPECT_EQ(help.help(1), PageEnd::go_on); }, false},
        {[&] { EXPECT_EQ(help.intro(0), PageEnd::go_on); }, true},
        {[&] { EXPECT_EQ(help.intro(1), PageEnd::go_on); }, false},
        {[&] { EXPECT_EQ(help.dead(), PageEnd::go_on); }, true},
    };
    for (const auto& c : cases) {
        bool paused = false;
        d.in.on_poll = [&](int) { paused = Mix_PausedMusic() != 0; };
        d.in.key(SDLK_SPACE);
        c.page();
        EXPECT_EQ(paused, c.paused_on_page);
        EXPECT_EQ(Mix_PausedMusic(), 0);
    }
    // A page with music 1 leaves a paused sound paused.
    sound.pause_all();
    d.in.on_poll = nullptr;
    d.in.key(SDLK_SPACE);
    EXPECT_EQ(help.intro(1), PageEnd::go_on);
    EXPECT_NE(Mix_PausedMusic(), 0);
    sound.resume_all();
}

TEST_F(HelpTest, StoryHasThirteenLinesInFourParagraphsThatFit) {
    d.in.key(SDLK_SPACE);
    Help help(d.screen(), &test_sound(), tiles);
    EXPECT_EQ(help.intro(1), PageEnd::go_on);
    SDL_Surface* s = d.surface();
    expect_centred("Project Quendrik", 0);
    const std::vector<int> ys = {48, 64, 80, 96, 112, 144, 160, 176, 192, 208, 240, 256, 288};
    for (int i = 0; i < Help::story_lines; ++i) {
        EXPECT_EQ(Help::story_y[i], ys[i]);
        EXPECT_GT(count_color(s, 40, ys[i] + 1, 600, 1, palette::yellow), 0) << "line " << i;
        EXPECT_LE(40 + d.screen().textwidth(Help::story[i], 1), 640) << Help::story[i];
    }
    for (int y : {128, 135, 224, 272, 300, 400})
        EXPECT_EQ(count_color(s, 0, y, 640, 1, palette::yellow), 0) << "row " << y;
}

// Below the classic legend, before the footer: two lines on where a strike
// lands, each fitting the page.
TEST_F(HelpTest, HelpPageSaysWhereAStrikeLands) {
    d.in.key(SDLK_SPACE);
    Help help(d.screen(), &test_sound(), tiles);
    EXPECT_EQ(help.help(1), PageEnd::go_on);
    SDL_Surface* s = d.surface();
    const int ys[] = {396, 412};
    for (int i = 0; i < Help::strike_help_lines; ++i) {
        EXPECT_GT(count_color(s, 40, ys[i] + 1, 600, 1, palette::yellow), 0) << "line " << i;
        EXPECT_LE(40 + d.screen().textwidth(Help::strike_help[i], 1), 640) << Help::strike_help[i];
    }
    // Nothing between them and the footer.
    EXPECT_EQ(count_color(s, 0, 430, 640, 6, palette::yellow), 0);
    const std::string all = std::string(Help::strike_help[0]) + Help::strike_help[1];
    for (const char* word : {"ahead", "faces", "diagonally"})
        EXPECT_NE(all.find(word), std::string::npos) << word;
}

TEST_F(HelpTest, DeathPageLines) {
    d.in.key(SDLK_SPACE);
    Help help(d.screen(), &test_sound(), tiles);
    EXPECT_EQ(help.dead(), PageEnd::go_on);
    expect_centred("Oh Snap!  Quendrik died!", 100);
    expect_centred("You need to work on your", 200);
    expect_centred("staff skills.", 300);
    expect_centred("Press spacebar to continue", 440);
}

}  // namespace
