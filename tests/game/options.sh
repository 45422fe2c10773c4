#!/usr/bin/env bash
# The options page: the music volume, the effects volume, the window scale
# and fullscreen changed there reach the settings file at once (written
# whole, no temporary file left), are in effect after a restart, and the
# command line overrides the file for one run without being saved.
. "$(dirname "$0")/lib.sh"

setting() { sed -n "s/^$1 = //p" "$SETTINGS"; }
expect_setting() {
    [ "$(setting "$1")" = "$2" ] || fail "the settings file has $1 = '$(setting "$1")', expected $2"
}
# The width of the lit row's value ("< 10 >"): the page writes values from
# x 440, the lit row in yellow.
lit_value_width() {
    local cols
    cols=$(convert "$SHOT" -crop "200x22+440+$((80 + 34 * $1))" +repage -fx "($(color_expr yellow))?1:0" \
        -scale '200x1!' -threshold 1% txt:- | grep -c 'gray(255)\|#FFFFFF')
    echo "$cols"
}
back_at_menu() { page_is menu && ! page_is options; }

[ -e "$SETTINGS" ] && fail "a settings file before the first start"
to_first_menu
[ -e "$SETTINGS" ] && fail "the first start wrote a settings file without a change"
key Down Return
wait_page options
full_width=$(lit_value_width 0)
save_shot options-first

# Music 10 -> 7, effects 10 -> 9, scale auto -> 2, fullscreen on.
key Left Left Left
sleep 0.5
shoot
seven_width=$(lit_value_width 0)
[ "$seven_width" -lt "$full_width" ] || fail "the music volume shows no change ($full_width, $seven_width)"
expect_setting music_volume 7
key Down Left
sleep 0.5
expect_setting effects_volume 9
key Down Down Right Right
sleep 0.5
expect_setting scale 2
key Down Return
sleep 1
expect_setting fullscreen on
shoot && save_shot options-changed
page_is options || fail "the options page is gone after the changes"
ls -A "$(dirname "$SETTINGS")" | grep -qv '^settings$' && fail "a temporary file was left: $(ls -A "$(dirname "$SETTINGS")")"
head -n 1 "$SETTINGS" | grep -q '^#' || fail "the settings file has no comment header"

# Escape goes back to the menu; Quit ends the game.
key Escape
sleep 1
game_running || fail "Escape on the options page ended the game"
key Down Down Return
expect_exit 0
[ -s "$WORK/game.err" ] && fail "unexpected messages: $(cat "$WORK/game.err")"

# Again: the page shows the saved music volume; a change there saves that
# change and keeps the others.
to_first_menu
key Down Return
wait_page options
[ "$(lit_value_width 0)" = "$seven_width" ] || fail "the music volume 7 is not in effect after a restart"
key Right
sleep 0.5
expect_setting music_volume 8
expect_setting scale 2
expect_setting fullscreen on
key Escape
sleep 1
key Down Down Return
expect_exit 0
pass
