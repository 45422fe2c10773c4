#!/usr/bin/env bash
# A page starts from the keyboard as it opens: Down held walking south onto
# a scroll leaves the reader at its first line, however long the key stays
# down (its key repeat included); let go and pressed again, Down scrolls.
. "$(dirname "$0")/lib.sh"

write_level 1 data/sounds/crypt.mod 0 5 4 "5 9 196 0 0 0" "14 8 195 0 0 0"
# One saying of 40 wrapped lines: a key repeat of a second and a half would
# scroll it far down.
{
    echo "Sayings for the page start test"
    for i in $(seq 40); do
        printf 'Line %02d of the saying, padded out with words to the end. \n' "$i"
    done
    echo "#####"
} >"$RUN/data/druxism.txt"

to_first_play
xdotool keydown Down
wait_page scroll
sleep 1.5
shoot || fail "no screenshot"
save_shot held
xdotool keyup Down
# Up at the first line moves nothing: the reader is still at its top.
key Up
sleep 0.5
shoot || fail "no screenshot"
[ "$(differs "$WORK/held.png" "$SHOT")" -lt 20 ] ||
    fail "the reader scrolled while Down was held from play, or was not at its top"
key Down
wait_for "Down pressed again to scroll" eval '[ "$(differs "$WORK/held.png" "$SHOT")" -gt 100 ]'
save_shot scrolled

key Return
wait_page unpaused
tap_until Escape menu
key Up Up Up Down Down Return
expect_exit 0
pass
