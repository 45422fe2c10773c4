#include "options_page.h"

#include "keys.h"
#include "page_loop.h"
#include "palette.h"
#include "screen.h"
#include "sound.h"

const char* const OptionsPage::controls[] = {
    "Keyboard: arrows move (two at once: diagonals), space strikes, P pauses,",
    "  F1 help, Escape menu, Alt+Tab minimises, F11 or Alt+Enter fullscreen",
    "Gamepad: D-pad or left stick moves, A strikes, Start menu and confirm,",
    "  Back/Select pauses, Y help, B goes back on this page",
    nullptr,
};

namespace {

// Where the rows stand, and the columns of their labels and values.
constexpr int title_y = 24;
constexpr int first_row_y = 60;
constexpr int row_height = 24;
constexpr int label_x = 70;
constexpr int value_x = 440;
constexpr int row_scale = 2;
constexpr int controls_y = 370;
constexpr int controls_line = 16;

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
        std::string value = m.row_value(r);
        if (!value.empty()) {
            if (lit) value = "< " + value + " >";
            screen->write(value.c_str(), value_x, y, colour, row_scale);
        }
    }
    for (int i = 0; controls[i]; ++i)
        screen->write(controls[i], 40, controls_y + i * controls_line, palette::yellow, 1);
    screen->write("Up/Down choose, Left/Right change, Enter switches, Escape goes back", 40,
                  controls_y + 5 * controls_line, palette::green, 1);
    screen->update_screen();
}

PageEnd OptionsPage::run(Settings* live, const Apply& apply) {
    // Only the scales whose window fits the desktop are offered.
    OptionsMenu m(*live, screen->largest_window_scale(screen->get_width(), screen->get_height()));
    draw(m);
    bool watch = false;  // "Watch the last game" chosen
    auto on_key = [&](PageKey key, const SDL_Event&) {
        OptionsKey k;
        switch (key) {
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
        // A new scale or fullscreen opens the window anew: draw it all.
        if (step.changed || step.moved) draw(m);
        return PageStep::stay;
    };
    const PageEnd end = PageLoop(*screen, keyboard).run(on_key, PageLoop::Escape::goes_back);
    *live = m.settings();
    return end == PageEnd::go_on && watch ? PageEnd::watch : end;
}
