#!/usr/bin/env bash
# The first menu: Options shows its notice and brings the menu back; Quit
# ends the game with status 0 before any level is played.
. "$(dirname "$0")/lib.sh"

notice() { has yellow 300 450 300 11; }
no_notice() { ! notice && page_is menu; }

to_first_menu
[ "$(highlighted_button)" = 0 ] || fail "New is not highlighted on the first menu"

key Down Return
# The notice stands at (300, 450) for two seconds, then the menu is back.
wait_for "the options notice" notice
wait_for "the menu after the options notice" no_notice
[ "$(highlighted_button)" = 0 ] || fail "the menu came back without New highlighted"

key Down Down Return
expect_exit 0
grep -q "Couldn't" "$WORK/game.err" && fail "unexpected error: $(cat "$WORK/game.err")"
pass
