#!/usr/bin/env bash
# A monster kills the hero: the death page, then the menu with Options
# highlighted and "Continue at level 2" below Quit; New starts level 1 again
# with full health.
. "$(dirname "$0")/lib.sh"

# Level 1 is safe and leads to level 2, where a strong monster waits beside
# the hero's start.
write_level 1 data/sounds/crypt.mod 0 5 8 "7 8 195 2 0 0"
write_level 2 data/sounds/caves.mod 5 5 8 "6 8 181 0 1000 250"

to_first_play
save_shot level1
xdotool keydown Right
wait_page tally
xdotool keyup Right
key space
wait_page levelstart
key space
wait_page death
save_shot death
key space
wait_page menu
[ "$(highlighted_button)" = 1 ] || fail "Options is not highlighted after a death"
# Our fourth button: "Continue at level 2", at y 350.
has lit 300 350 260 64 || fail "no Continue button at y 350 after a death"
save_shot death_menu

key Up Return
wait_page levelstart
key space
wait_page unpaused
# Level 1 again, and the status line in yellow: health is full, not the
# negative health the death left.
has yellow 12 12 8 20 || fail "the status line is not yellow after a new game"
lacks red 0 0 640 40 || fail "red status line after a new game"
[ "$(differs "$WORK/level1.png" "$SHOT")" -lt 300 ] || fail "the new game did not start on level 1"

tap_until Escape menu
key Up Up Up Down Down Return
expect_exit 0
pass
