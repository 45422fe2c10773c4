// The options page's keys as plain logic: which row is lit, what Left, Right
// and Enter do to each setting, where they stop, and when the page is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options_menu.h"

namespace {

using K = OptionsKey;

// Reaches a row by pressing Down from the first one, as a player would. The row must be below
// row_count: beyond that the presses stop at the last row and the test would work on the wrong
// one. The menu made here has no desktop limit passed to it.
OptionsMenu at_row(int row, const Settings& s = Settings()) {
    OptionsMenu m(s);
    for (int i = 0; i < row; ++i) m.press(K::down);
    return m;
}

// The selection stops at both ends instead of wrapping round. After row_count - 1 presses of Down
// it is on the last row, and one more press must report no move.
TEST(OptionsMenu, UpAndDownStopAtTheEnds) {
    OptionsMenu m{Settings()};
    EXPECT_EQ(m.selected(), 0);
    EXPECT_FALSE(m.press(K::up).moved);
    EXPECT_EQ(m.selected(), 0);
    for (int i = 1; i < OptionsMenu::row_count; ++i) {
        EXPECT_TRUE(m.press(K::down).moved);
        EXPECT_EQ(m.selected(), i);
    }
    EXPECT_FALSE(m.press(K::down).moved);
    EXPECT_EQ(m.selected(), OptionsMenu::back_row);
    EXPECT_STREQ(OptionsMenu::row_label(OptionsMenu::back_row), "Back");
    // A row that holds no setting shows an empty value, not a null or a blank.
    EXPECT_EQ(m.row_value(OptionsMenu::back_row), "");
    EXPECT_EQ(m.settings(), Settings());  // moving changes nothing
}

// Every row, the keys pressed on it, and the value it shows after each.
TEST(OptionsMenu, LeftRightAndEnterChangeTheLitSetting) {
    struct Case {
        // The number of the setting is also its row on the page, which is why the test can cast it
        // to reach the row. Reordering either one alone would break this.
        SettingKey key;
        std::vector<K> keys;
        std::vector<std::string> shown;  // after each key
        std::vector<bool> changed;
    };
    // For on/off settings and pacing, Left, Right and Enter all flip the value, so the direction
    // does not matter. Volumes and scale move by one step, stop at their ends and ignore Enter.
    // For scale, auto lies just below 1: Left on auto does nothing, and Left on 1 goes back to
    // auto.
    const std::vector<Case> cases = {
        {SettingKey::music_volume,
         {K::right, K::left, K::left, K::enter},
         {"10", "9", "8", "8"},
         {false, true, true, false}},
        {SettingKey::effects_volume, {K::left, K::right}, {"9", "10"}, {true, true}},
        {SettingKey::sound,
         {K::left, K::right, K::enter},
         {"off", "on", "off"},
         {true, true, true}},
        {SettingKey::scale,
         {K::left, K::right, K::right, K::left, K::left, K::enter},
         {"auto", "1", "2", "1", "auto", "auto"},
         {false, true, true, true, true, false}},
        {SettingKey::fullscreen, {K::enter, K::right}, {"on", "off"}, {true, true}},
        {SettingKey::pacing, {K::right, K::enter}, {"classic", "even"}, {true, true}},
        {SettingKey::pause_on_focus_loss, {K::left, K::enter}, {"off", "on"}, {true, true}},
        {SettingKey::corner_assist, {K::enter, K::left}, {"off", "on"}, {true, true}},
        {SettingKey::smooth_motion, {K::right, K::enter}, {"off", "on"}, {true, true}},
        {SettingKey::status_band, {K::right, K::enter}, {"off", "on"}, {true, true}},
        {SettingKey::continue_after_death, {K::enter, K::left}, {"off", "on"}, {true, true}},
        {SettingKey::keep_recordings, {K::left, K::enter}, {"off", "on"}, {true, true}},
    };
    for (const Case& c : cases) {
        const int row = static_cast<int>(c.key);
        OptionsMenu m = at_row(row);
        // shown and changed are read with the same index as keys, so the three lists of a case
        // need equal lengths.
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            const OptionsStep step = m.press(c.keys[i]);
            EXPECT_EQ(m.row_value(row), c.shown[i]) << OptionsMenu::row_label(row) << " key " << i;
            EXPECT_EQ(step.changed, c.changed[i]) << OptionsMenu::row_label(row) << " key " << i;
            // The key in a step is compared only after a change; for other steps the test expects
            // nothing of it.
            if (step.changed) {
                EXPECT_EQ(step.key, c.key);
            }
            EXPECT_FALSE(step.leave);
            EXPECT_EQ(m.selected(), row);
        }
        // Only the lit setting moved.
        for (int k = 0; k < setting_key_count; ++k) {
            if (k == row) continue;
            EXPECT_EQ(m.row_value(k), OptionsMenu(Settings()).row_value(k))
                << OptionsMenu::row_label(row) << " changed " << OptionsMenu::row_label(k);
        }
    }
}

// Tries the ends that the table above does not reach: volume 0 and the largest scale. Both presses
// must report no change as well as leave the value alone, so a caller can rely on the flag.
TEST(OptionsMenu, VolumesAndScaleStopAtTheirEnds) {
    Settings s;
    s.music_volume = 0;
    s.scale = max_scale;
    OptionsMenu m = at_row(static_cast<int>(SettingKey::music_volume), s);
    EXPECT_FALSE(m.press(K::left).changed);
    EXPECT_EQ(m.settings().music_volume, 0);
    // A new menu is built from the same starting settings, so nothing carries over from the volume
    // check.
    m = at_row(static_cast<int>(SettingKey::scale), s);
    EXPECT_FALSE(m.press(K::right).changed);
    EXPECT_EQ(m.settings().scale, max_scale);
    EXPECT_TRUE(m.press(K::left).changed);
    EXPECT_EQ(m.row_value(static_cast<int>(SettingKey::scale)), "7");
}

// On a desktop where only scales up to 2 fit: Right stops at 2; a scale of 3
// from the command line shows as too big, and Left brings it to 2.
TEST(OptionsMenu, OnlyScalesThatFitTheDesktopAreOffered) {
    struct Case {
        int start;
        std::vector<K> keys;
        std::vector<std::string> shown;
    };
    // A scale above the limit is kept and marked until the player changes it; Right leaves it as
    // it is. Left goes straight to the largest scale that fits, so 8 becomes 2 in one press and
    // not 7.
    const std::vector<Case> cases = {
        {auto_scale, {K::right, K::right, K::right, K::left}, {"1", "2", "2", "1"}},
        {2, {K::right, K::enter}, {"2", "2"}},
        {3, {K::right, K::left, K::left}, {"3 too big", "2", "1"}},
        {8, {K::left}, {"2"}},
    };
    const int row = static_cast<int>(SettingKey::scale);
    for (const Case& c : cases) {
        Settings s;
        s.scale = c.start;
        // The second argument is the largest scale that fits. at_row does not take one, so the way
        // down to the row is repeated here.
        OptionsMenu m(s, 2);
        for (int i = 0; i < row; ++i) m.press(K::down);
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            m.press(c.keys[i]);
            EXPECT_EQ(m.row_value(row), c.shown[i]) << "from " << c.start << ", key " << i;
        }
    }
    Settings big;
    big.scale = 3;
    EXPECT_EQ(OptionsMenu(big, 2).row_value(row), "3 too big");
    // The mark depends on the limit alone: the same 3 is shown plain once 3 fits.
    EXPECT_EQ(OptionsMenu(big, 3).row_value(row), "3");
}

// Each row is tried twice, since Escape and Enter need their own menu. Comparing each flag with
// the row number checks both sides at once: the flag is set on its own row and on no other.
TEST(OptionsMenu, EscapeLeavesFromAnyRowAndEnterOnlyFromBack) {
    for (int row = 0; row < OptionsMenu::row_count; ++row) {
        OptionsMenu m = at_row(row);
        const OptionsStep step = m.press(K::back);
        EXPECT_TRUE(step.leave) << row;
        EXPECT_FALSE(step.changed) << row;
        EXPECT_FALSE(step.watch) << row;
        // Uses a new menu, because the first one has already been told to leave.
        const OptionsStep enter = at_row(row).press(K::enter);
        EXPECT_EQ(enter.leave, row == OptionsMenu::back_row) << row;
        // Enter on "Watch the last game" asks for it, and changes nothing.
        EXPECT_EQ(enter.watch, row == OptionsMenu::watch_row) << row;
        // Enter on "Controls" opens that page, and only there.
        EXPECT_EQ(enter.controls, row == OptionsMenu::controls_row) << row;
        // Enter does change the on/off rows, so the absence of a change is required only for the
        // rows that open something.
        EXPECT_FALSE(enter.changed && row == OptionsMenu::controls_row);
        EXPECT_FALSE(enter.changed && row == OptionsMenu::watch_row);
    }
    EXPECT_STREQ(OptionsMenu::row_label(OptionsMenu::watch_row), "Watch the last game");
    EXPECT_STREQ(OptionsMenu::row_label(OptionsMenu::controls_row), "Controls");
    EXPECT_STREQ(OptionsMenu::row_label(OptionsMenu::back_row), "Back");
    EXPECT_STREQ(OptionsMenu::row_label(static_cast<int>(SettingKey::keep_recordings)),
                 "Keep recordings");
    EXPECT_STREQ(OptionsMenu::row_label(static_cast<int>(SettingKey::continue_after_death)),
                 "Continue after death");
    // Left and Right on the last three rows do nothing.
    for (int row : {OptionsMenu::watch_row, OptionsMenu::controls_row, OptionsMenu::back_row}) {
        OptionsMenu m = at_row(row);
        EXPECT_FALSE(m.press(K::left).changed);
        const OptionsStep right = m.press(K::right);
        // Right must not act as Enter on these rows: no flag may be set, or browsing with the
        // arrow keys could leave the page or start a playback.
        EXPECT_FALSE(right.leave || right.watch || right.controls || right.changed);
        EXPECT_EQ(m.settings(), Settings());
    }
}

// Both values differ from the defaults, so a menu that ignored its argument would fail. The pacing
// row turns the stored true into the word "classic", and building the menu leaves the settings
// equal to those passed in.
TEST(OptionsMenu, StartsFromTheSettingsItIsGiven) {
    Settings s;
    s.effects_volume = 3;
    s.classic_pacing = true;
    OptionsMenu m(s);
    EXPECT_EQ(m.row_value(static_cast<int>(SettingKey::effects_volume)), "3");
    EXPECT_EQ(m.row_value(static_cast<int>(SettingKey::pacing)), "classic");
    EXPECT_EQ(m.settings(), s);
}

}  // namespace
