/*
 * Loads sayings from a file, picks one at random and shows it as wrapped lines the player can
 * scroll. load_data fills druxism and has to run before display for there to be any text; display
 * wraps the chosen saying into plines, works out how many lines fit and gives PageLoop a handler
 * that redraws on Up and Down. The parsing and layout helpers are static and touch no members, so
 * they work without a screen.
 */
#include "scroll.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "file_read.h"
#include "frame.h"
#include "input.h"
#include "keys.h"
#include "misc.h"
#include "page_loop.h"
#include "palette.h"
#include "pointer.h"
#include "screen.h"
#include "sound.h"

namespace {

const int text_color = palette::yellow;
const int footer_color = palette::green;
const char* const long_footer_text = "Press Enter to leave :: arrow up/down to scroll";
const char* const short_footer_text = "Press Enter to leave";

}  // namespace

Scroll::Scroll(Screen& scr, Sound* snd, HeldKeys* kb) : screen(&scr), sound(snd), keyboard(kb) {}

// Lines are joined with nothing between them, so a word break at a line's end needs its blank in
// the file. A saying is stored only when its "#####" line is met; text after the last marker is
// not returned.
std::vector<std::string> Scroll::read_sayings(std::istream& in) {
    std::vector<std::string> sayings;
    std::string line;
    if (!std::getline(in, line)) return sayings;  // the header
    std::string current;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find("#####") != std::string::npos) {
            sayings.push_back(current);
            current.clear();
        } else {
            current += line;
        }
    }
    return sayings;
}

void Scroll::load_data() {
    const std::string name = "data/druxism.txt";
    std::string text, why;
    // Without sayings the scrolls say nothing.
    const FileRead r = read_regular_file(name, FileKind::sayings, &text, &why);
    if (r == FileRead::refused) std::fprintf(stderr, "%s: %s\n", name.c_str(), why.c_str());
    if (r != FileRead::ok) return;
    std::istringstream in(text);
    for (std::string& s : read_sayings(in)) {
        druxism.push_back(std::move(s));
        ++num_entries;
    }
}

std::vector<std::string> Scroll::wrap(const std::string& saying) {
    std::vector<std::string> lines;
    const size_t n = saying.size();
    size_t p = 0;
    if (n == 0) {
        lines.emplace_back();
        return lines;
    }
    while (p < n) {
        // A rest of exactly 60 characters takes the other branch and stays whole. For 130
        // characters without a blank the cuts fall at 60 and 120, leaving a last line of 10.
        if (p + line_length < n) {
            size_t len = line_length;  // no blank: the run is cut at 60
            for (size_t i = p + line_length - 1;; --i) {
                if (saying[i] == ' ') {
                    len = i - p + 1;
                    break;
                }
                // Stops before --i passes p; at p = 0 the unsigned index would wrap round.
                if (i == p) break;
            }
            lines.push_back(saying.substr(p, len));
            p += len;
        } else {
            lines.push_back(saying.substr(p));
            break;
        }
    }
    return lines;
}

int Scroll::page_capacity(int height) {
    // At height 480 the bound is 420: n = 11 gives 390 and passes, n = 12 gives 420 and stops, so
    // 12 lines fit.
    int n = 0;
    while (30 * (n + 1) + 30 < height - 60) ++n;
    return n;
}

int Scroll::scroll_to(int first, int delta, int num_lines, int page_length) {
    int s = first + delta;
    // One step back is enough because delta is at most 1. With 20 lines and a page of 12, moving
    // down from 8 gives 9, 9 + 12 exceeds 20, and s returns to 8.
    if (s + page_length > num_lines) s -= 1;
    if (s < 0) s = 0;
    return s;
}

// Indexes plines unchecked, so first + page_length must not exceed its size. Old text is not
// cleared here; the caller blanks the screen first.
void Scroll::draw_page(int first, int page_length, bool long_footer) {
    for (int i = 0; i < page_length; ++i) {
        screen->write(plines[first + i].c_str(), 20, 30 * (i + 1), text_color, 2);
    }
    const char* footer = long_footer ? long_footer_text : short_footer_text;
    int x = (screen->get_width() - screen->textwidth(footer, 2)) / 2;
    screen->write(footer, x, screen->get_height() - 30, footer_color, 2);
    screen->update_screen();
}

PageEnd Scroll::display() {
    if (sound) {
        sound->load_bgm(bgm);
        sound->play_bgm();
    }
    plines.clear();
    SDL_Rect whole = makerect(0, 0, screen->get_width(), screen->get_height());
    screen->blank(whole);

    seed_random();
    // Without any saying the page stays empty.
    std::string saying;
    if (num_entries > 0) saying = druxism[std::rand() % num_entries];
    plines = wrap(saying);

    const int num_lines = static_cast<int>(plines.size());
    int page_length = page_capacity(screen->get_height());
    if (page_length > num_lines) page_length = num_lines;
    const bool scrolls = num_lines > page_length;
    draw_page(0, page_length, scrolls);

    int s = 0;
    const PageEnd end = PageLoop(*screen, keyboard).run([&](PageKey k, const SDL_Event&) {
        // A click anywhere leaves, as Enter.
        if (k == PAGE_RETURN || k == PAGE_CONFIRM || k == PAGE_CLICK) return PageStep::close;
        const int delta = k == PAGE_DOWN ? 1 : k == PAGE_UP ? -1 : 0;
        if (delta != 0 && scrolls) {
            s = scroll_to(s, delta, num_lines, page_length);
            screen->blank(whole);
            draw_page(s, page_length, true);
        }
        return PageStep::stay;
    });
    if (end == PageEnd::go_on && sound) sound->stop_all();
    return end;
}
