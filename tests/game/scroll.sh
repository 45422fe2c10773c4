#!/usr/bin/env bash
# Walking onto a scroll opens the reader with a saying; a long one scrolls
# with the arrow keys; Enter goes back to play in the same level.
. "$(dirname "$0")/lib.sh"

write_level 1 data/sounds/crypt.mod 0 5 8 "7 8 196 0 0 0" "14 8 195 0 0 0"
# One saying of 14 wrapped lines, so the page scrolls.
{
    echo "Sayings for the scroll test"
    for i in $(seq 14); do
        printf 'Line %02d of the saying, padded out with words to the end. \n' "$i"
    done
    echo "#####"
} >"$RUN/data/druxism.txt"

to_first_play
save_shot play
xdotool keydown Right
wait_page scroll
xdotool keyup Right
save_shot scroll
# The long footer: it starts further left than the short one would.
has green 0 450 100 22 || fail "no long footer on a saying that scrolls"

key Down
wait_for "the page to scroll" eval '[ "$(differs "$WORK/scroll.png" "$SHOT")" -gt 100 ]'
key Up
wait_for "the page to scroll back" eval '[ "$(differs "$WORK/scroll.png" "$SHOT")" -lt 20 ]'

key Return
wait_page unpaused
# The scroll is gone from the map and the hero is where he picked it up.
[ "$(differs "$WORK/play.png" "$SHOT")" -gt 100 ] || fail "back in play, nothing changed"
has text 12 12 8 20 || fail "no status line after the reader"

tap_until Escape menu
key Up Up Up Down Down Return
expect_exit 0
pass
