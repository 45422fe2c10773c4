// The scroll reader: the sayings file, wrapping, the page and scrolling.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "palette.h"
#include "scroll.h"
#include "sound.h"

namespace {

using Lines = std::vector<std::string>;

// One Sound serves all the page tests. It is made on first use and never deleted, so its
// destructor does not run at exit, when other globals may already be gone.
Sound& test_sound() {
    static Sound* sound = new Sound(0);
    return *sound;
}

// The first line is dropped whatever it holds, even five hashes. After that, a line with the
// hashes anywhere in it closes a saying, so two such lines in a row give an empty one, and text
// after the last of them is lost.
TEST(ScrollFile, SayingsEndAtFiveHashesAndJoinTheirLines) {
    struct Case {
        std::string file;
        Lines sayings;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"header only\n", {}},
        {"header\n#####\n", {""}},
        {"#####\nfirst line is a header\n#####\n", {"first line is a header"}},
        {"h\nHe walks \nwith a staff\n#####\n", {"He walks with a staff"}},
        // A line break is no word break: the lines join as they stand.
        {"h\nstaff\nwork\n#####\n", {"staffwork"}},
        {"h\r\none\r\n\r\ntwo\r\n#####\r\n", {"onetwo"}},
        {"h\na\n-- ##### -- ignored\nb\n#####\ntrailing, no end\n", {"a", "b"}},
        {"h\n\n#####\n#####\nlast", {"", ""}},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.file);
        EXPECT_EQ(Scroll::read_sayings(in), c.sayings) << c.file;
    }
}

// A load that finds no file must not stop a later one from reading it. The blank before the
// carriage return in "Two \r\n" has to survive, as it alone keeps "Two" and "three" apart.
TEST(ScrollFile, LoadDataReadsTheSayingsFileOnceOrNothing) {
    TestDisplay d;
    Scroll scroll(d.screen(), nullptr);
    scroll.load_data();  // no file: nothing, silently
    EXPECT_EQ(scroll.get_num_entries(), 0);
    write_file("data/druxism.txt", "Sayings\r\nOne\r\n#####\r\nTwo \r\nthree\r\n#####\r\n");
    scroll.load_data();
    EXPECT_EQ(scroll.get_num_entries(), 2);
    EXPECT_EQ(scroll.get_sayings(), (Lines{"One", "Two three"}));
}

// Wrapping loses no character: the blanks at a break stay at the end of the upper line, so the
// lines put together give the saying again.
TEST(ScrollWrap, LinesBreakAfterTheLastBlankWithinSixty) {
    // Holds 29 letters; the blank added in the table makes it 30 characters.
    const std::string a30(29, 'a');
    struct Case {
        std::string saying;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"", {""}},
        {"short", {"short"}},
        {std::string(60, 'x'), {std::string(60, 'x')}},
        // 61 characters whose only blank is the 30th.
        {a30 + " " + std::string(31, 'b'), {a30 + " ", std::string(31, 'b')}},
        {std::string(59, 'c') + " d", {std::string(59, 'c') + " ", "d"}},
        {std::string(58, 'c') + "  d", {std::string(58, 'c') + "  ", "d"}},
        // A blank first in the window still makes a line.
        {" " + std::string(60, 'e'), {" ", std::string(60, 'e')}},
        // Runs of 60 and more without a blank are cut at 60.
        {std::string(61, 'f'), {std::string(60, 'f'), "f"}},
        {std::string(130, 'g'), {std::string(60, 'g'), std::string(60, 'g'), std::string(10, 'g')}},
        {"hi " + std::string(70, 'h'), {"hi ", std::string(60, 'h'), std::string(10, 'h')}},
    };
    for (const auto& c : cases) EXPECT_EQ(Scroll::wrap(c.saying), c.lines) << c.saying;
}

TEST(ScrollWrap, TwelveLinesToAPageAndScrollingStaysInRange) {
    EXPECT_EQ(Scroll::page_capacity(480), 12);
    // 13 lines, a page of 12: down, down, up, up.
    int s = 0;
    std::vector<int> seen;
    for (int delta : {1, 1, -1, -1}) {
        s = Scroll::scroll_to(s, delta, 13, 12);
        seen.push_back(s);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 0, 0}));
    // With 20 lines and a page of 12, the last allowed top line is 20 - 12 = 8, so a step down
    // from 8 stays there.
    EXPECT_EQ(Scroll::scroll_to(0, 1, 20, 12), 1);
    EXPECT_EQ(Scroll::scroll_to(8, 1, 20, 12), 8);
}

// Line i of the saying shows i + 1 blocks and then blanks, exactly 60
// characters, so each wrapped line is known by its number of lit pixels.
std::string numbered_saying(int lines) {
    // Takes at most 60 lines: at i = 60 the count of blanks would be -1, which turns into a huge
    // size and makes the string constructor throw.
    std::string s;
    for (int i = 0; i < lines; ++i) s += std::string(i + 1, 'x') + std::string(59 - i, ' ');
    return s;
}

// Each test gets a fresh display. The helpers read the page back from the pixels of its surface,
// so they check what was drawn and not what the reader holds.
class ScrollPage : public ::testing::Test {
  protected:
    TestDisplay d;
    void SetUp() override { write_wav("data/sounds/abibeat.mod"); }
    // The header goes in front because the reader skips the first line; without it the first
    // saying would lose its opening line.
    void sayings(const std::string& text) { write_file("data/druxism.txt", "header\n" + text); }
    // Blocks shown on page line n (1 to 12): 10 lit pixels each at scale 2.
    int blocks_on_line(int n) {
        return count_color(d.surface(), 0, 30 * n + 1, 640, 1, palette::yellow) / 10;
    }
    std::vector<int> page() {
        std::vector<int> v;
        for (int n = 1; n <= 12; ++n) v.push_back(blocks_on_line(n));
        return v;
    }
    int footer_left() {
        // An empty row gives -1, which no centred footer that fits the screen can match.
        auto cols = lit_columns(d.surface(), 451);
        return cols.empty() ? -1 : cols.front();
    }
    int footer_x(const char* text) { return (640 - d.screen().textwidth(text, 2)) / 2; }
};

const char* const long_footer = "Press Enter to leave :: arrow up/down to scroll";
const char* const short_footer = "Press Enter to leave";

TEST_F(ScrollPage, ThirteenLinesScrollOneLineAtATime) {
    sayings(numbered_saying(13) + "\n#####\n");
    Scroll scroll(d.screen(), &test_sound());
    scroll.load_data();
    std::vector<std::vector<int>> pages;
    std::vector<int> footers;
    // The hook sees the page before the key of that poll takes effect, so five keys give five
    // pages and pages[0] is the unscrolled one.
    d.in.on_poll = [&](int) {
        pages.push_back(page());
        footers.push_back(footer_left());
    };
    d.in.key(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_UP).key(SDLK_UP).key(SDLK_RETURN);
    EXPECT_EQ(scroll.display(), PageEnd::go_on);
    ASSERT_EQ(scroll.get_lines().size(), 13u);
    const std::vector<int> first = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const std::vector<int> second = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_EQ(pages[0], first);
    EXPECT_EQ(pages[1], second);
    // The second Down changes nothing, since 13 lines on a page of 12 leave 1 as the last top
    // line.
    EXPECT_EQ(pages[2], second);
    EXPECT_EQ(pages[3], first);
    EXPECT_EQ(pages[4], first);
    for (int f : footers) EXPECT_EQ(f, footer_x(long_footer));
    EXPECT_EQ(count_color(d.surface(), 0, 451, 640, 1, palette::green) > 0, true);
    EXPECT_EQ(Mix_PlayingMusic(), 0);  // all sound stops when the reader closes
    EXPECT_EQ(test_sound().get_bgm_name(), "data/sounds/abibeat.mod");
}

TEST_F(ScrollPage, TwelveLinesFitAndIgnoreTheArrows) {
    sayings(numbered_saying(12) + "\n#####\n");
    Scroll scroll(d.screen(), &test_sound());
    scroll.load_data();
    std::vector<std::vector<int>> pages;
    d.in.on_poll = [&](int) { pages.push_back(page()); };
    // Twelve lines fill the page exactly, the largest saying that neither scrolls nor gets the
    // long footer.
    d.in.key(SDLK_DOWN).key(SDLK_UP).key(SDLK_DOWN).key(SDLK_RETURN);
    EXPECT_EQ(scroll.display(), PageEnd::go_on);
    for (const auto& p : pages)
        EXPECT_EQ(p, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(footer_left(), footer_x(short_footer));
}

TEST_F(ScrollPage, NoSayingsShowAnEmptyPageWithTheShortFooter) {
    Scroll scroll(d.screen(), &test_sound());
    scroll.load_data();  // no sayings file
    // A colour other than black beforehand, so the count of black pixels below proves that the
    // reader clears the page itself.
    d.fill(0x1234);
    d.in.key(SDLK_DOWN).key(SDLK_RETURN);
    EXPECT_EQ(scroll.display(), PageEnd::go_on);
    EXPECT_EQ(page(), std::vector<int>(12, 0));
    EXPECT_EQ(count_color(d.surface(), 0, 0, 640, 440, 0), 640 * 440);
    EXPECT_EQ(footer_left(), footer_x(short_footer));
}

TEST_F(ScrollPage, TheSayingIsChosenWithTheCalendarSecondAsSeed) {
    // The saying at index k has k + 1 blocks, so the first line on the page tells which one was
    // chosen.
    sayings("x\n#####\nxx\n#####\nxxx\n#####\nxxxx\n#####\nxxxxx\n#####\n");
    Scroll scroll(d.screen(), &test_sound());
    scroll.load_data();
    for (std::time_t t : {0, 1, 77, 1766400000}) {
        d.in.calendar = t;
        // Repeats the reader's own choice: seed with the calendar second, then take the first
        // number modulo the 5 sayings. Another draw between seeding and choosing in display()
        // would break the match.
        srand(static_cast<unsigned>(t));
        int expected = rand() % 5;
        d.in.key(SDLK_RETURN);
        EXPECT_EQ(scroll.display(), PageEnd::go_on);
        EXPECT_EQ(blocks_on_line(1), expected + 1) << t;
    }
}

TEST_F(ScrollPage, EscapeOrClosingTheWindowLeavesTheGame) {
    sayings("one\n#####\n");
    Scroll scroll(d.screen(), &test_sound());
    scroll.load_data();
    d.in.key(SDLK_DOWN).key(SDLK_ESCAPE);
    EXPECT_EQ(scroll.display(), PageEnd::leave);
    // The same reader is shown again after Escape, so leaving once must not keep it from opening
    // and closing a second time.
    d.in.quit();
    EXPECT_EQ(scroll.display(), PageEnd::leave);
}

}  // namespace
