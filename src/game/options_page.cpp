#include "options_page.h"

#include "frame.h"
#include "input.h"
#include "keys.h"
#include "pad.h"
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
constexpr int first_row_y = 80;
constexpr int row_height = 28;
constexpr int label_x = 70;
constexpr int value_x = 440;
constexpr int row_scale = 2;
constexpr int controls_y = 370;
constexpr int controls_line = 16;

}  // namespace

OptionsPage::OptionsPage(Screen& scr, Sound* snd) : screen(&scr), sound(snd) {}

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
    OptionsMenu m(*live);
    draw(m);
    PageKeys keys(input().get_pad_state());
    for (;;) {
        if (input().poll_event(&event)) {
            OptionsKey k;
            bool known = true;
            switch (keys.read(event)) {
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
                case PAGE_QUIT:
                    *live = m.settings();
                    return PageEnd::leave;
                default:
                    known = false;
                    k = OptionsKey::back;
                    break;
            }
            if (known) {
                const OptionsStep step = m.press(k);
                if (step.changed) {
                    *live = m.settings();
                    apply(*live, step.key);
                    // The effects volume is heard at once.
                    if (step.key == SettingKey::effects_volume && sound)
                        sound->play_sample_name(sfx);
                }
                if (step.watch) return PageEnd::watch;
                if (step.leave) return PageEnd::go_on;
                // A new scale or fullscreen opens the window anew: draw it all.
                if (step.changed || step.moved) draw(m);
            }
        }
        input().delay(40);
    }
}
