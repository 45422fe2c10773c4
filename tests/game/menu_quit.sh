#!/usr/bin/env bash
# The first menu: Options opens its page and Escape there brings the menu
# back (it does not end the game); Quit ends the game with status 0 before
# any level is played.
. "$(dirname "$0")/lib.sh"

back_at_menu() { page_is menu && ! page_is options; }

to_first_menu
[ "$(highlighted_button)" = 0 ] || fail "New is not highlighted on the first menu"

key Down Return
wait_page options
key Escape
wait_for "the menu after the options page" back_at_menu
game_running || fail "Escape on the options page ended the game"
[ "$(highlighted_button)" = 0 ] || fail "the menu came back without New highlighted"

key Down Down Return
expect_exit 0
grep -q "Couldn't" "$WORK/game.err" && fail "unexpected error: $(cat "$WORK/game.err")"
pass
