/*
 * Draws the table of bindings and runs its event loop, turning keys, pad buttons and clicks into
 * steps of a ControlsMenu. run builds that menu from the live bindings and fills pad_name and
 * held_buttons before the first draw, which reads both. draw and cell_at share the layout
 * constants below, so a click lands on the cell that was painted there. A step that changes a
 * binding is copied to the caller and applied before the page closes or is redrawn.
 */
#include "controls_page.h"

#include "frame.h"
#include "input.h"
#include "keys.h"
#include "pad.h"
#include "page_loop.h"
#include "palette.h"
#include "screen.h"

namespace {

// Where the rows stand, and the columns of the labels, keys and buttons.
constexpr int title_y = 12;
constexpr int header_y = 56;
// Row r starts at 74 + 24 * r. Twelve rows end at 362, above the pad line at 372; a thirteenth
// would run into it.
constexpr int first_row_y = 74;
constexpr int row_height = 24;
constexpr int label_x = 40;
// Left edges, which must ascend for cell_at. They are 140 apart, so a cell 130 wide leaves a gap
// of 10.
constexpr int column_x[ControlsMenu::column_count] = {250, 390, 530};
constexpr int column_width = 130;
constexpr int row_scale = 2;
constexpr int pad_y = 372;
constexpr int message_y = 394;
constexpr int hint_y = 424;
constexpr int line_height = 16;

}  // namespace

// Points from x 10 (the ">" marker) to 659 count. For example, (400, 130) gives row (130 - 74) /
// 24 = 2 and column 1, as 400 lies between 390 and 530. When it returns false, row and column are
// left unset.
bool ControlsPage::cell_at(int x, int y, int* row, int* column) {
    if (y < first_row_y || y >= first_row_y + ControlsMenu::row_count * row_height) return false;
    if (x < label_x - 30 || x >= column_x[ControlsMenu::column_count - 1] + column_width)
        return false;
    *row = (y - first_row_y) / row_height;
    *column = 0;
    // The last column starting at or left of x wins, so a gap belongs to the column before it, and
    // the marker and label to column 0.
    for (int c = 0; c < ControlsMenu::column_count; ++c)
        if (x >= column_x[c]) *column = c;
    return true;
}

void ControlsPage::draw(const ControlsMenu& m) {
    screen->blank(makerect(0, 0, screen->get_width(), screen->get_height()));
    const char* title = "Controls";
    screen->write(title, (screen->get_width() - screen->textwidth(title, 3)) / 2, title_y,
                  palette::yellow, 3);
    const char* headers[ControlsMenu::column_count] = {"Key", "Second key", "Pad button"};
    for (int c = 0; c < ControlsMenu::column_count; ++c)
        screen->write(headers[c], column_x[c], header_y, palette::green, 1);
    for (int r = 0; r < ControlsMenu::row_count; ++r) {
        const bool lit = r == m.selected_row();
        const int colour = lit ? palette::yellow : palette::green;
        const int y = first_row_y + r * row_height;
        if (lit) screen->write(">", label_x - 30, y, colour, row_scale);
        screen->write(ControlsMenu::row_label(r), label_x, y, colour, row_scale);
        for (int c = 0; c < ControlsMenu::column_count; ++c) {
            std::string text = m.cell(r, c);
            // Skipped before dots or brackets are added, so a cell without text stays blank even
            // when selected.
            if (text.empty()) continue;
            const bool here = lit && c == m.selected_column();
            // The dots replace the name first and the brackets follow, so a waiting cell reads
            // "[...]".
            if (here && m.waiting()) text = "...";
            if (here) text = "[" + text + "]";
            const int cell_colour = here ? palette::yellow : palette::green;
            // A long name is drawn small so that it keeps to its column.
            const int scale =
                screen->textwidth(text.c_str(), row_scale) <= column_width ? row_scale : 1;
            // Glyphs are 11 cells high, so small text is 11 pixels against 22; moving it down 6
            // roughly centres it in the row.
            screen->write(text.c_str(), column_x[c], scale == row_scale ? y : y + 6, cell_colour,
                          scale);
        }
    }
    std::string pad = pad_name.empty() ? std::string("No pad found") : "Pad: " + pad_name;
    if (!pad_name.empty()) {
        std::string held;
        // Bit b stands for button b: a value of 5 (binary 101) lists buttons 0 and 2. Held buttons
        // numbered padbutton::count or higher are not listed.
        for (int b = 0; b < padbutton::count; ++b)
            if (held_buttons >> b & 1u) held += " " + button_label(b);
        pad += held.empty() ? "   (press a button to see it here)" : "   held:" + held;
    }
    screen->write(pad.c_str(), label_x, pad_y, palette::green, 1);
    screen->write(m.message().c_str(), label_x, message_y, palette::yellow, 1);
    screen->write("Up/Down choose, Left/Right key or pad button, Enter binds, Backspace clears,",
                  label_x, hint_y, palette::green, 1);
    screen->write("Escape cancels or goes back. A click chooses a cell and binds it.", label_x,
                  hint_y + line_height, palette::green, 1);
    screen->update_screen();
}

PageEnd ControlsPage::run(Bindings* live, const Apply& apply) {
    ControlsMenu m(*live);
    pad_name = input().get_pad_name();
    // Buttons already down as the page opens are shown at once; from here on the events keep the
    // mask up to date.
    const PadState pad = input().get_pad_state();
    held_buttons = pad.present ? pad.buttons : 0;
    draw(m);
    auto on_key = [&](PageKey key, const SDL_Event& event) {
        ControlsStep step;
        bool pad_changed = false;
        if (event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP) {
            // Button 3 gives bit 8. Buttons from 32 up give 0 and leave the mask alone, as a shift
            // by the full width of the type is undefined.
            const Uint32 bit = event.jbutton.button < 32 ? 1u << event.jbutton.button : 0;
            held_buttons =
                event.type == SDL_JOYBUTTONDOWN ? held_buttons | bit : held_buttons & ~bit;
            pad_changed = true;
        }
        int row = 0, column = 0;
        // The order of these tests matters: while the menu waits, arrows, Enter and Backspace must
        // reach it as keys to bind, before the branches that would move, confirm or clear.
        if (key == PAGE_DISPLAY) {
            // The loop has switched fullscreen (F11, Alt+Enter): not a key to bind.
            step.redraw = true;
        } else if (m.waiting() && event.type == SDL_KEYDOWN) {
            // Every other key is the one to bind, or Escape to cancel.
            step = m.key(event.key.keysym.sym);
        } else if (m.waiting() && event.type == SDL_JOYBUTTONDOWN) {
            // Caught ahead of the switch, so a button that also carries a PageKey is bound instead
            // of acting on the page.
            step = m.button(event.jbutton.button);
        } else if (key == PAGE_CLICK) {
            if (cell_at(event.button.x, event.button.y, &row, &column)) {
                // The cell is selected first because enter acts on the selection.
                m.select(row, column);
                step = m.press(ControlsKey::enter);
            } else if (m.waiting()) {
                step = m.key(SDLK_ESCAPE);  // a click elsewhere cancels
            }
        } else if (event.type == SDL_KEYDOWN && (event.key.keysym.sym == SDLK_BACKSPACE ||
                                                 event.key.keysym.sym == SDLK_DELETE)) {
            step = m.press(ControlsKey::clear);
        } else {
            switch (key) {
                case PAGE_UP:
                    step = m.press(ControlsKey::up);
                    break;
                case PAGE_DOWN:
                    step = m.press(ControlsKey::down);
                    break;
                case PAGE_LEFT:
                    step = m.press(ControlsKey::left);
                    break;
                case PAGE_RIGHT:
                    step = m.press(ControlsKey::right);
                    break;
                case PAGE_RETURN:
                case PAGE_SPACE:
                case PAGE_CONFIRM:
                    step = m.press(ControlsKey::enter);
                    break;
                case PAGE_ESCAPE:
                case PAGE_BACK:
                    step = m.press(ControlsKey::back);
                    break;
                // Anything else leaves the step as constructed; a pad button's release still
                // redraws through pad_changed.
                default:
                    break;
            }
        }
        // Handled before leave is looked at, so a step that both changes and leaves is still
        // applied. *live is written first because apply is handed that same object.
        if (step.changed) {
            *live = m.bindings();
            apply(*live);
        }
        if (step.leave) return PageStep::close;
        if (step.redraw || pad_changed) draw(m);
        return PageStep::stay;
    };
    const PageEnd end = PageLoop(*screen, keyboard).run(on_key, PageLoop::Escape::goes_back);
    *live = m.bindings();
    return end;
}
