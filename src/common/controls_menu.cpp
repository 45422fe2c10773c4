/*
 * Turns key presses, pad buttons and clicks into moves of a highlight, a changed set of bindings,
 * a message and flags that tell the caller what to do next. Enter on an action sets the wait flag;
 * key and button then do the work until a binding is made, Escape cancels, or select drops the
 * wait. Without a wait those two return an empty step. press does not test the flag itself, so the
 * caller has to route input by asking waiting().
 */
#include "controls_menu.h"

namespace {

// Action rows come first in the table, so the row number is the action's value. The cast checks
// nothing: the row must be below action_count.
Action action_at(int row) { return static_cast<Action>(row); }

}  // namespace

const char* ControlsMenu::row_label(int r) {
    if (r >= 0 && r < action_count) return action_label(action_at(r));
    if (r == classic_row) return "Classic keys";
    if (r == wasd_row) return "WASD keys";
    if (r == back_row) return "Back";
    return "";
}

std::string ControlsMenu::cell(int r, int c) const {
    if (r < 0 || r >= action_count || c < 0 || c >= column_count) return "";
    const std::size_t i = static_cast<std::size_t>(r);
    // pad_column equals keys_per_action, one past the last key column, so it has to be handled
    // before the column is used to index the keys.
    if (c == pad_column) return button_label(current.buttons[i]);
    const int k = current.keys[i][static_cast<std::size_t>(c)];
    return k == keycode::none ? "-" : key_label(k);
}

void ControlsMenu::select(int r, int c) {
    // Out-of-range values land on the nearest end: -4 gives row 0, and row_count gives row_count -
    // 1, the Back row.
    row = r < 0 ? 0 : r >= row_count ? row_count - 1 : r;
    column = c < 0 ? 0 : c >= column_count ? column_count - 1 : c;
    wait = false;
}

ControlsStep ControlsMenu::press(ControlsKey k) {
    ControlsStep out;
    const bool on_action = row < action_count;
    switch (k) {
        case ControlsKey::up:
            if (row > 0) --row;
            out.redraw = true;
            break;
        case ControlsKey::down:
            if (row < row_count - 1) ++row;
            out.redraw = true;
            break;
        case ControlsKey::left:
            if (column > 0) --column;
            out.redraw = true;
            break;
        case ControlsKey::right:
            if (column < column_count - 1) ++column;
            out.redraw = true;
            break;
        case ControlsKey::enter:
            out.redraw = true;
            if (on_action) {
                wait = true;
                said = std::string(column == pad_column ? "Press a pad button for "
                                                        : "Press a key or a pad button for ") +
                       action_label(action_at(row)) + "; Escape cancels";
            } else if (row == classic_row || row == wasd_row) {
                // A preset replaces the whole set, so single bindings made earlier are lost.
                // Changed is reported even if the preset was already in force, as nothing is
                // compared here.
                current = row == classic_row ? Bindings::classic() : Bindings::wasd();
                said = row == classic_row ? "The classic keys: arrows, Space, P, F1, Escape"
                                          : "WASD: W S D A walk, J or Space strikes";
                out.changed = true;
            } else {
                out.leave = true;
            }
            break;
        case ControlsKey::back:
            out.leave = true;
            break;
        case ControlsKey::clear:
            // Only column 1 and the pad column can be emptied. On the first key, or on a row below
            // the actions, the step comes back with no flag set.
            if (on_action && column == 1) {
                said = clear_second_key(&current, action_at(row)).message;
                out.changed = out.redraw = true;
            } else if (on_action && column == pad_column) {
                current.buttons[static_cast<std::size_t>(row)] = padbutton::none;
                said = std::string(action_label(action_at(row))) + ": no pad button";
                out.changed = out.redraw = true;
            }
            break;
    }
    return out;
}

ControlsStep ControlsMenu::key(int code) {
    ControlsStep out;
    if (!wait) return out;
    out.redraw = true;
    // Tested before any binding, so Escape ends the wait in every column and never reaches
    // bind_key.
    if (code == keycode::escape) {
        wait = false;
        said = "Nothing changed";
        return out;
    }
    // A keyboard key binds nothing here; the prompt is repeated and the wait goes on.
    if (column == pad_column) {
        said = std::string("Press a pad button for ") + action_label(action_at(row)) +
               "; Escape cancels";
        return out;
    }
    // Comparing with this copy, rather than trusting r.bound, means a binding that leaves the set
    // as it was is not reported as a change.
    const Bindings before = current;
    const BindResult r = bind_key(&current, action_at(row), column, code);
    said = r.message;
    // A refused key leaves the page waiting for another.
    if (r.bound) wait = false;
    out.changed = current != before;
    return out;
}

ControlsStep ControlsMenu::button(int number) {
    ControlsStep out;
    if (!wait) return out;
    out.redraw = true;
    const Bindings before = current;
    // The column is not passed on: a pad button pressed during a wait goes to the action's button
    // even when a key column is highlighted.
    const BindResult r = bind_button(&current, action_at(row), number);
    said = r.message;
    if (r.bound) wait = false;
    out.changed = current != before;
    return out;
}
