#!/usr/bin/env bash
# The mouse on the menus and pages, on a 1920x1080 screen where the window
# shows the picture at scale 2: a click on a menu button chooses it; on the
# options page a click on a value's arrow steps it and one on a row acts as
# Enter (sound off, Controls, Back); on the Controls page a click takes the
# WASD keys; a click on the story, help and level-start pages goes on as
# Space; Quit is clicked at the end. Each change reaches the settings file.
XVFB_SCREEN=1920x1080
. "$(dirname "$0")/lib.sh"

setting() { sed -n "s/^$1 = //p" "$SETTINGS"; }
expect_setting() {
    [ "$(setting "$1")" = "$2" ] || fail "the settings file has $1 = '$(setting "$1")', expected $2"
}
# The options page's rows stand 26 pixels apart from y 58; the arrows of a
# value at x 440 and 590. The menu's buttons at x 300, y 50, 150, 250.
options_row() { echo $((58 + 26 * $1 + 8)); }

start_game
wait_window
wait_geometry 1280 960
wait_page menu
click 420 175 # Options
wait_page options
click 446 "$(options_row 0)" # music: the left arrow, twice
sleep 0.3
click 446 "$(options_row 0)"
sleep 0.5
expect_setting music_volume 8
click 596 "$(options_row 0)" # and the right arrow once
sleep 0.5
expect_setting music_volume 9
click 120 "$(options_row 2)" # the Sound row: off
sleep 0.5
expect_setting sound off
shoot
save_shot options-clicked
click 120 "$(options_row 13)" # Controls, after the twelve settings and Watch the last game
wait_page controls
click 100 $((74 + 24 * 10 + 8)) # the WASD keys
sleep 0.5
expect_setting key.north w
shoot
save_shot controls-clicked
click 60 $((74 + 24 * 11 + 8)) # Back
wait_page options
click 100 "$(options_row 14)" # Back
wait_for "the menu after the options page" page_is menu

click 420 75 # New game
wait_page story
click 320 240
wait_page help
click 600 100
wait_page levelstart
click 10 470
wait_page play
tap_until Escape menu
click 420 275 # Quit
expect_exit 0
[ -s "$WORK/game.err" ] && fail "unexpected messages: $(cat "$WORK/game.err")"
pass
