#!/usr/bin/env bash
# The options page on a 1920x1080 screen: the music volume, the effects
# volume, the window scale and fullscreen changed there act at once (the
# window changes size), reach the settings file (written whole, no temporary
# file left), are in effect after a restart, and the command line overrides
# the file for one run without being saved. Only the scales whose window fits
# the screen are offered, and a saved one that does not fit falls back.
XVFB_SCREEN=1920x1080
. "$(dirname "$0")/lib.sh"

setting() { sed -n "s/^$1 = //p" "$SETTINGS"; }
expect_setting() {
    [ "$(setting "$1")" = "$2" ] || fail "the settings file has $1 = '$(setting "$1")', expected $2"
}
# How many columns of the lit row's value ("< 10 >") are yellow: the page
# writes values from x 440.
lit_value_width() {
    convert "$SHOT" -crop "200x22+440+$((58 + 26 * $1))" +repage -fx "($(color_expr yellow))?1:0" \
        -scale '200x1!' -threshold 1% txt:- | grep -c 'gray(255)\|#FFFFFF'
}
back_at_menu() { page_is menu && ! page_is options; }
# The rows of the page: a window that grows keeps its top-left corner, and on
# this screen the bottom of a 1280x960 window (the controls) is off the screen.
options_rows() { has green 70 80 200 270 && has yellow 70 136 200 22; }
# start_at W H [ARGS]: starts the game, waits for its window to be W by H,
# and for the menu.
start_at() {
    local w=$1 h=$2
    shift 2
    start_game "$@"
    wait_window
    wait_geometry "$w" "$h"
    wait_page menu
}

[ -e "$SETTINGS" ] && fail "a settings file before the first start"
start_at 640 480 --scale 1
[ -e "$SETTINGS" ] && fail "the first start wrote a settings file without a change"
key Down Return
wait_page options
full_width=$(lit_value_width 0)

# Music 10 -> 7, effects 10 -> 9.
key Left Left Left
sleep 0.5
shoot
seven_width=$(lit_value_width 0)
[ "$seven_width" -lt "$full_width" ] || fail "the music volume shows no change ($full_width, $seven_width)"
expect_setting music_volume 7
key Down Left
sleep 0.5
expect_setting effects_volume 9
# Scale 1 -> 2: the window doubles at once.
key Down Down Right
wait_geometry 1280 960
wait_for "the options page at scale 2" options_rows
expect_setting scale 2
# Scale 3 would make a 1920x1440 window on this 1920x1080 screen: not offered.
key Right
sleep 0.5
expect_setting scale 2
wait_geometry 1280 960
# Fullscreen: the whole screen, the picture at scale 2 in its middle.
key Down Return
wait_geometry 1920 1080
[ "$PIC_SCALE" = 2 ] || fail "fullscreen shows the picture at scale $PIC_SCALE"
wait_page options
expect_setting fullscreen on
save_shot options-changed
ls -A "$(dirname "$SETTINGS")" | grep -qv '^settings$' && fail "a temporary file was left: $(ls -A "$(dirname "$SETTINGS")")"
head -n 1 "$SETTINGS" | grep -q '^#' || fail "the settings file has no comment header"

# Escape goes back to the menu, not out of the game; Quit ends the game.
key Escape
wait_for "the menu after the options page" back_at_menu
key Down Down Return
expect_exit 0
[ -s "$WORK/game.err" ] && fail "unexpected messages: $(cat "$WORK/game.err")"

# Restarted: fullscreen from the file, and the page shows the saved music
# volume; a change there saves that change and keeps the others.
start_at 1920 1080
[ "$PIC_SCALE" = 2 ] || fail "the restarted game shows the picture at scale $PIC_SCALE"
key Down Return
wait_page options
[ "$(lit_value_width 0)" = "$seven_width" ] || fail "the music volume 7 is not in effect after a restart"
key Right
sleep 0.5
expect_setting music_volume 8
expect_setting scale 2
expect_setting fullscreen on
key Escape
wait_for "the menu after the options page" back_at_menu
key Down Down Return
expect_exit 0

# --window --scale 1 for one run: a 640x480 window, and the file untouched.
cp "$SETTINGS" "$WORK/settings.before"
start_at 640 480 --window --scale 1
key Down Down Return
expect_exit 0
cmp -s "$SETTINGS" "$WORK/settings.before" || fail "the command line's choices reached the file"

# A saved scale too big for this screen (chosen on a larger one): the largest
# that fits, one line saying so, and the file keeps the player's choice.
sed -i 's/^scale = .*/scale = 3/; s/^fullscreen = .*/fullscreen = off/' "$SETTINGS"
start_at 1280 960
key Down Return
wait_page options
save_shot options-fallback
key Escape
wait_for "the menu after the options page" back_at_menu
key Down Down Return
expect_exit 0
stderr_is "quendrik: the saved window scale 3 is too big for this desktop; using scale 2"
expect_setting scale 3
pass
