#!/usr/bin/env bash
# P pauses: "PAUSED" stands over the frame and the turn stops; P again goes
# on. Escape while paused and Resume come back paused; F1 shows the help page
# and the game is still paused after it; F1 during play shows it too. A new
# game from the menu of a paused game is not paused.
. "$(dirname "$0")/lib.sh"

write_level 1 data/sounds/crypt.mod 0 6 8 "14 8 195 0 0 0"

to_first_play
wait_still
save_shot start

tap_until p paused
save_shot paused
# "PAUSED" at scale 6, centred on x 320 from y 240.
has green 200 240 240 66 || fail "PAUSED is not centred at y 240"
lacks green 0 0 640 230 || fail "green outside the PAUSED text"

# Arrows do nothing while paused.
hold Right 1
tap_until p unpaused
wait_still
[ "$(differs "$WORK/start.png" "$SHOT")" -lt 100 ] || fail "the hero moved while paused"

tap_until p paused
tap_until Escape menu
[ "$(highlighted_button)" = 3 ] || fail "Resume is not highlighted"
key Return
wait_page paused
[ "$(differs "$WORK/paused.png" "$SHOT")" -lt 100 ] || fail "the paused frame did not come back after the menu"

tap_until F1 help
key space
wait_page paused
# The frame under the help page comes back, not the help page.
lacks yellow 40 358 500 11 || fail "the help page stays under the paused game"
[ "$(differs "$WORK/paused.png" "$SHOT")" -lt 100 ] || fail "the paused frame did not come back"

tap_until p unpaused
tap_until F1 help
key space
wait_page unpaused

# Still playing: the hero walks.
hold Right 0.6
wait_still
[ "$(differs "$WORK/start.png" "$SHOT")" -gt 100 ] || fail "the hero did not walk after the help page"

# A new game chosen from the menu of a paused game starts unpaused.
tap_until p paused
tap_until Escape menu
key Up Up Up Return
wait_page levelstart
key space
wait_page unpaused
wait_still
save_shot newgame
hold Right 0.6
wait_still
[ "$(differs "$WORK/newgame.png" "$SHOT")" -gt 100 ] || fail "the new game did not play"

tap_until Escape menu
key Up Up Up Down Down Return
expect_exit 0
pass
