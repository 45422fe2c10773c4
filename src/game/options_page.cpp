#include "options_page.h"

#include "keys.h"
#include "page_loop.h"
#include "palette.h"
#include "pointer.h"
#include "screen.h"
#include "sound.h"

namespace {

// Where the rows stand, and the columns of their labels and values.
constexpr int title_y = 24;
constexpr int first_row_y = 58;
constexpr int row_height = 26;
constexpr int label_x = 70;
constexpr int value_x = 440;
// The arrows of the lit row stand apart from its value, where a click finds them.
constexpr int value_text_x = value_x + 28;
constexpr int right_arrow_x = value_x + 150;
constexpr int arrow_width = 32;
constexpr int row_scale = 2;
// The keys of the page, under the last row (the Controls page lists the
// bindings of play).
constexpr int keys_y = 456;

}  // namespace

OptionsPage::OptionsPage(Screen& scr, Sound* snd, HeldKeys* kb)
    : screen(&scr), sound(snd), keyboard(kb) {}

void OptionsPage::draw(const OptionsMenu& m) {
    screen->blank(makerect(0, 0, screen->get_width(), screen->get_height()));
    const char* title = "Options";
    screen->write(title, (screen->get_width() - screen->textwidth(title, 3)) / 2, title_y,
                  palette::yellow, 3);
    for (int r = 0; r < OptionsMenu::row_count; ++r) {
        const bool lit = r == m.selected();
        const int colour = lit ? palette::yellow : palette::green;
        const int y = first_row_y + r * row_height;
        if (lit) screen->write(">", label_x - 30, y, colour, row_scale);
        screen->write(OptionsMenu::row_label(r), label_x, y, colour, row_scale);
        const std::string value = m.row_value(r);
        if (!value.empty()) {
            if (lit) {
                screen->write("<", value_x, y, colour, row_scale);
                screen->write(">", right_arrow_x, y, colour, row_scale);
            }
            screen->write(value.c_str(), value_text_x, y, colour, row_scale);
        }
    }
    screen->write("Up/Down choose, Left/Right change, Enter switches, Escape goes back", 40, keys_y,
                  palette::green, 1);
    screen->update_screen();
}

bool OptionsPage::row_at(int x, int y, int* row, int* arrow) {
    if (y < first_row_y || y >= first_row_y + OptionsMenu::row_count * row_height) return false;
    if (x < label_x - 30 || x >= right_arrow_x + arrow_width) return false;
    *row = (y - first_row_y) / row_height;
    *arrow = 0;
    if (*row < setting_key_count) {
        if (x >= value_x - 8 && x < value_x + arrow_width - 8) *arrow = -1;
        if (x >= right_arrow_x - 8) *arrow = 1;
    }
    return true;
}

PageEnd OptionsPage::run(Settings* live, const Apply& apply) {
    // Only the scales whose window fits the desktop are offered.
    OptionsMenu m(*live, screen->largest_window_scale(screen->get_width(), screen->get_height()));
    bool left_game = false;  // the window was closed on the Controls page
    draw(m);
    bool watch = false;  // "Watch the last game" chosen
    auto on_key = [&](PageKey key, const SDL_Event& event) {
        OptionsKey k;
        int row = 0, arrow = 0;
        switch (key) {
            case PAGE_CLICK:
                // A click chooses its row, and its arrow steps the value as
                // Left or Right does; elsewhere on the row it acts as Enter.
                if (!row_at(event.button.x, event.button.y, &row, &arrow)) return PageStep::stay;
                m.select(row);
                k = arrow < 0   ? OptionsKey::left
                    : arrow > 0 ? OptionsKey::right
                                : OptionsKey::enter;
                break;
            case PAGE_UP:
                k = OptionsKey::up;
                break;
            case PAGE_DOWN:
                k = OptionsKey::down;
                break;
            case PAGE_LEFT:
                k = OptionsKey::left;
                break;
            case PAGE_RIGHT:
                k = OptionsKey::right;
                break;
            case PAGE_RETURN:
            case PAGE_SPACE:
            case PAGE_CONFIRM:  // the pad's A or Start
                k = OptionsKey::enter;
                break;
            case PAGE_ESCAPE:
            case PAGE_BACK:  // the pad's B
                k = OptionsKey::back;
                break;
            case PAGE_DISPLAY: {
                // The loop has switched the window: the row follows it.
                Settings now = m.settings();
                now.fullscreen = screen->get_display_choice().fullscreen;
                m.show(now);
                *live = now;
                draw(m);
                return PageStep::stay;
            }
            default:
                return PageStep::stay;
        }
        const OptionsStep step = m.press(k);
        if (step.changed) {
            *live = m.settings();
            apply(*live, step.key);
            // The effects volume is heard at once.
            if (step.key == SettingKey::effects_volume && sound) sound->play_sample_name(sfx);
        }
        if (step.watch) watch = true;
        if (step.leave || step.watch) return PageStep::close;
        if (step.controls && open_controls) {
            const PageEnd end = open_controls();
            // The bindings may be new.
            Settings now = m.settings();
            now.bindings = live->bindings;
            m.show(now);
            *live = now;
            if (end == PageEnd::leave) {
                left_game = true;
                return PageStep::close;
            }
            show_pointer(true);
            draw(m);
            return PageStep::stay;
        }
        // A new scale or fullscreen opens the window anew: draw it all.
        if (step.changed || step.moved || key == PAGE_CLICK) draw(m);
        return PageStep::stay;
    };
    const PageEnd end = PageLoop(*screen, keyboard).run(on_key, PageLoop::Escape::goes_back);
    *live = m.settings();
    if (left_game) return PageEnd::leave;
    return end == PageEnd::go_on && watch ? PageEnd::watch : end;
}
