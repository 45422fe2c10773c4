#!/usr/bin/env bash
# Escape during play opens the menu with Resume added and highlighted;
# Resume goes back to the same level with everything where it was.
. "$(dirname "$0")/lib.sh"

write_level 1 data/sounds/crypt.mod 0 6 8 "12 8 195 0 0 0" "6 12 208 50 0 0" "9 5 193 0 0 0"

to_first_play
# Walk a little first, so the level is not at its start.
hold Right 0.5
wait_page unpaused
wait_still
save_shot before

tap_until Escape menu
save_shot ingame_menu
[ "$(highlighted_button)" = 3 ] || fail "Resume is not highlighted on the menu during play"
has lit 300 350 300 50 || fail "no Resume button at y 350"

key Return
wait_page unpaused
wait_still
save_shot after
changed=$(differs "$WORK/before.png" "$WORK/after.png")
[ "$changed" -lt 100 ] || fail "the level changed across the menu ($changed pixels differ)"

# Escape again, then New: level 1 from its start.
tap_until Escape menu
key Up Up Up Return
wait_page levelstart
key space
wait_page unpaused
[ "$(differs "$WORK/before.png" "$SHOT")" -gt 100 ] || fail "New did not restart the level"

tap_until Escape menu
key Up Up Up Down Down Return # Quit
expect_exit 0
pass
