// What the Controls page does with a key, without drawing anything: a row
// per action of play with its first key, its second key and its pad button,
// the two presets and "Back". Enter on an action waits for the key or the pad
// button to bind (Escape cancels); the binding rules of bindings.h decide,
// and the page says what they did.
#ifndef QUENDRIK_CONTROLS_MENU_H
#define QUENDRIK_CONTROLS_MENU_H

#include <string>

#include "bindings.h"

// The page's own keys while it is not waiting for a key to bind: the
// arrows, Enter, Escape (or the pad's B) to go back, Backspace or Delete to
// clear the second key or the pad button.
enum class ControlsKey { up, down, left, right, enter, back, clear };

// What one key did.
struct ControlsStep {
    bool changed = false;  // the bindings are new: keep them
    bool leave = false;    // back to the options page
    bool redraw = false;   // the page shows something else
};

class ControlsMenu {
  public:
    static constexpr int classic_row = action_count;
    static constexpr int wasd_row = action_count + 1;
    static constexpr int back_row = action_count + 2;
    static constexpr int row_count = action_count + 3;
    // The columns of an action's row: its first key, its second, its button.
    static constexpr int pad_column = keys_per_action;
    static constexpr int column_count = keys_per_action + 1;

    explicit ControlsMenu(const Bindings& b) : current(b) {}

    // Up and Down move between the rows, Left and Right between the columns
    // of an action, each stopping at the ends. Enter on an action waits for
    // its key or button; on a preset it takes the preset; on Back, as
    // Escape anywhere, it leaves. Clear empties the second key or the pad
    // button under the highlight.
    ControlsStep press(ControlsKey k);
    // While waiting: a key pressed. Escape cancels; any other key is bound
    // as the highlighted key of the action (on the pad column, the first).
    ControlsStep key(int code);
    // While waiting: a pad button pressed, bound as the action's button.
    ControlsStep button(int number);

    bool waiting() const { return wait; }
    const Bindings& bindings() const { return current; }
    int selected_row() const { return row; }
    int selected_column() const { return column; }
    // What the page says under the rows: the last binding done or refused.
    const std::string& message() const { return said; }

    // Moves the highlight to a row and column (a click); out-of-range
    // values are cut to the ends. Cancels a wait.
    void select(int row, int column);

    // "Walk north", ..., "Classic keys", "WASD keys", "Back".
    static const char* row_label(int row);
    // What a cell shows: "Up", "-" for no second key or button, "" for the
    // columns of a row that is not an action.
    std::string cell(int row, int column) const;

  private:
    Bindings current;
    int row = 0;
    int column = 0;
    bool wait = false;
    std::string said;
};

#endif
