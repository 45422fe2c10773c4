// The Controls page: choosing a cell, waiting for the key or pad button to
// bind, Escape cancelling, refusals that keep the page waiting, the presets
// and clearing; then the page itself on a (dummy) display with scripted
// keys, pad buttons and clicks, and the picture it draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_menu.h"
#include "controls_page.h"
#include "display_fixture.h"
#include "help.h"
#include "palette.h"

namespace {

using K = ControlsKey;

std::size_t at(Action a) { return static_cast<std::size_t>(a); }

TEST(ControlsMenu, EnterWaitsForAKeyAndEscapeCancels) {
    ControlsMenu m(Bindings::classic());
    EXPECT_FALSE(m.waiting());
    ControlsStep s = m.press(K::enter);  // Walk north, first key
    EXPECT_TRUE(m.waiting());
    EXPECT_EQ(m.message(), "Press a key or a pad button for Walk north; Escape cancels");
    s = m.key(keycode::escape);
    EXPECT_FALSE(m.waiting());
    EXPECT_FALSE(s.changed);
    EXPECT_FALSE(s.leave);
    EXPECT_EQ(m.message(), "Nothing changed");
    EXPECT_EQ(m.bindings(), Bindings::classic());

    m.press(K::enter);
    s = m.key('w');
    EXPECT_TRUE(s.changed);
    EXPECT_FALSE(m.waiting());
    EXPECT_EQ(m.cell(0, 0), "W");
    EXPECT_EQ(m.message(), "Walk north: W");
    // Not waiting: a key is nothing to bind.
    EXPECT_FALSE(m.key('x').changed);
}

TEST(ControlsMenu, ARefusedKeyKeepsThePageWaiting) {
    ControlsMenu m(Bindings::classic());
    m.press(K::enter);
    ControlsStep s = m.key(keycode::tab);
    EXPECT_TRUE(m.waiting());
    EXPECT_FALSE(s.changed);
    EXPECT_EQ(m.message(), "Tab is kept for Alt+Tab");
    s = m.key(keycode::down);  // Walk south's: swapped
    EXPECT_TRUE(s.changed);
    EXPECT_FALSE(m.waiting());
    EXPECT_EQ(m.cell(0, 0), "Down");
    EXPECT_EQ(m.cell(1, 0), "Up");
}

TEST(ControlsMenu, TheColumnsAndTheirKeysAndButtons) {
    ControlsMenu m(Bindings::classic());
    for (int i = 0; i < static_cast<int>(Action::strike); ++i) m.press(K::down);
    EXPECT_EQ(m.selected_row(), static_cast<int>(Action::strike));
    EXPECT_EQ(m.cell(m.selected_row(), 1), "-");
    m.press(K::right);  // the second key
    m.press(K::enter);
    EXPECT_TRUE(m.key('j').changed);
    EXPECT_EQ(m.cell(m.selected_row(), 0), "Space");
    EXPECT_EQ(m.cell(m.selected_row(), 1), "J");
    m.press(K::clear);
    EXPECT_EQ(m.cell(m.selected_row(), 1), "-");

    m.press(K::right);  // the pad button
    m.press(K::right);  // stops at the last column
    EXPECT_EQ(m.selected_column(), ControlsMenu::pad_column);
    m.press(K::enter);
    EXPECT_EQ(m.message(), "Press a pad button for Strike; Escape cancels");
    EXPECT_FALSE(m.key('k').changed);  // a key is not a button
    EXPECT_TRUE(m.waiting());
    EXPECT_TRUE(m.button(padbutton::x).changed);
    EXPECT_EQ(m.cell(m.selected_row(), ControlsMenu::pad_column), "X");
    m.press(K::clear);
    EXPECT_EQ(m.bindings().buttons[at(Action::strike)], padbutton::none);

    // On a key column a pad button binds the button too.
    m.press(K::left);
    m.press(K::enter);
    m.button(padbutton::rightshoulder);
    EXPECT_FALSE(m.waiting());
    EXPECT_EQ(m.bindings().buttons[at(Action::strike)], padbutton::rightshoulder);
}

TEST(ControlsMenu, PresetsBackAndTheEnds) {
    ControlsMenu m(Bindings::classic());
    m.press(K::up);  // stops at the top
    EXPECT_EQ(m.selected_row(), 0);
    m.select(ControlsMenu::wasd_row, 0);
    ControlsStep s = m.press(K::enter);
    EXPECT_TRUE(s.changed);
    EXPECT_EQ(m.bindings(), Bindings::wasd());
    EXPECT_EQ(m.cell(ControlsMenu::wasd_row, 0), "");
    m.select(ControlsMenu::classic_row, 0);
    m.press(K::enter);
    EXPECT_EQ(m.bindings(), Bindings::classic());
    m.press(K::clear);  // nothing to clear on a preset
    m.press(K::down);
    m.press(K::down);
    m.press(K::down);  // stops at Back
    EXPECT_EQ(m.selected_row(), ControlsMenu::back_row);
    EXPECT_TRUE(m.press(K::enter).leave);
    EXPECT_TRUE(ControlsMenu(Bindings::classic()).press(K::back).leave);
    EXPECT_STREQ(ControlsMenu::row_label(ControlsMenu::back_row), "Back");
    EXPECT_STREQ(ControlsMenu::row_label(static_cast<int>(Action::fullscreen)), "Fullscreen");
    m.select(99, -4);
    EXPECT_EQ(m.selected_row(), ControlsMenu::back_row);
    EXPECT_EQ(m.selected_column(), 0);
}

// Where the page writes its rows (scale 2 text, 24 pixels apart from y 74)
// and its columns.
int row_y(int row) { return 74 + 24 * row; }

class ControlsPageTest : public ::testing::Test {
  protected:
    TestDisplay d;
    std::vector<Bindings> applied;
    ControlsPage::Apply record() {
        return [this](const Bindings& b) { applied.push_back(b); };
    }
};

TEST_F(ControlsPageTest, BindingWasdOnThePage) {
    ControlsPage page(d.screen());
    Bindings live = Bindings::classic();
    // North W, south S (Escape first cancels one try), east D, west A, and
    // strike's second key J; the pad's X strikes; then Escape goes back.
    d.in.key(SDLK_RETURN).key(SDLK_w);
    d.in.key(SDLK_DOWN).key(SDLK_RETURN).key(SDLK_ESCAPE).key(SDLK_RETURN).key(SDLK_s);
    d.in.key(SDLK_DOWN).key(SDLK_RETURN).key(SDLK_d);
    d.in.key(SDLK_DOWN).key(SDLK_RETURN).key(SDLK_a);
    d.in.key(SDLK_DOWN).key(SDLK_RIGHT).key(SDLK_RETURN).key(SDLK_j);
    d.in.key(SDLK_RIGHT).key(SDLK_RETURN).pad_button(padbutton::x).pad_button(padbutton::x, false);
    d.in.key(SDLK_ESCAPE);
    EXPECT_EQ(page.run(&live, record()), PageEnd::go_on);
    EXPECT_EQ(applied.size(), 6u);
    Bindings want = Bindings::wasd();
    want.keys[at(Action::strike)] = {SDLK_SPACE, SDLK_j};
    want.buttons[at(Action::strike)] = padbutton::x;
    EXPECT_EQ(live, want);
    EXPECT_EQ(applied.back(), want);
}

TEST_F(ControlsPageTest, ClicksChooseACellAndAClosedWindowLeaves) {
    ControlsPage page(d.screen());
    Bindings live = Bindings::classic();
    int row = -1, column = -1;
    ASSERT_TRUE(ControlsPage::cell_at(400, row_y(4) + 4, &row, &column));
    EXPECT_EQ(row, 4);
    EXPECT_EQ(column, 1);
    EXPECT_FALSE(ControlsPage::cell_at(400, 20, &row, &column));
    // A click on strike's second key waits for it; K binds. A click on the
    // WASD preset takes it; a click elsewhere while waiting cancels.
    d.in.click(400, row_y(4) + 4).key(SDLK_k);
    d.in.click(100, row_y(ControlsMenu::wasd_row) + 4);
    d.in.click(260, row_y(0) + 4).click(300, 460).key(SDLK_z);
    d.in.quit();
    EXPECT_EQ(page.run(&live, record()), PageEnd::leave);
    EXPECT_EQ(live, Bindings::wasd());
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[0].keys[at(Action::strike)][1], SDLK_k);
}

TEST_F(ControlsPageTest, ThePageShowsTheRowsThePadAndTheWait) {
    ControlsPage page(d.screen());
    Bindings live = Bindings::classic();
    int checked = 0;
    d.in.key(SDLK_DOWN).key(SDLK_RETURN);
    d.in.on_poll = [&](int poll) {
        if (poll != 2) return;
        ++checked;
        SDL_Surface* s = d.surface();
        // Walk south is lit, its first key waits ("[...]" in yellow), the
        // other rows are green.
        EXPECT_GT(count_color(s, 40, row_y(1), 200, 22, palette::yellow), 50);
        EXPECT_EQ(count_color(s, 40, row_y(1), 200, 22, palette::green), 0);
        EXPECT_GT(count_color(s, 250, row_y(1), 130, 22, palette::yellow), 20);
        for (int r : {0, 2, ControlsMenu::back_row})
            EXPECT_GT(count_color(s, 40, row_y(r), 200, 22, palette::green), 50) << r;
        // The pad line ("No pad found" here) and the message.
        EXPECT_GT(count_color(s, 40, 372, 300, 14, palette::green), 50);
        EXPECT_GT(count_color(s, 40, 394, 500, 14, palette::yellow), 100);
    };
    d.in.key(SDLK_ESCAPE).key(SDLK_ESCAPE);
    page.run(&live, record());
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(applied.empty());
}

TEST(HelpPage, TheKeysOfThePlayersOwnComeBelowTheClassicText) {
    EXPECT_EQ(Help::own_keys_line(Bindings::classic()), "");
    // Other pad buttons alone change nothing the keyboard's text says.
    Bindings pad_only = Bindings::classic();
    bind_button(&pad_only, Action::strike, padbutton::x);
    EXPECT_EQ(Help::own_keys_line(pad_only), "");
    EXPECT_EQ(Help::own_keys_line(Bindings::wasd()),
              "Your keys: walk W S D A, strike J or Space, pause P, help F1, menu Escape");
    // Long names keep to one line, cut at a blank.
    Bindings keypad = Bindings::classic();
    bind_key(&keypad, Action::north, 0, SDLK_KP8);
    bind_key(&keypad, Action::south, 0, SDLK_KP2);
    bind_key(&keypad, Action::east, 0, SDLK_KP6);
    bind_key(&keypad, Action::west, 0, SDLK_KP4);
    bind_key(&keypad, Action::strike, 0, SDLK_KP_ENTER);
    bind_key(&keypad, Action::strike, 1, SDLK_RCTRL);
    const std::string cut = Help::own_keys_line(keypad);
    EXPECT_LE(cut.size(), Help::own_keys_width) << cut;
    EXPECT_EQ(cut.rfind("Your keys: walk Keypad 8 Keypad 2", 0), 0u) << cut;
}

}  // namespace
