#!/usr/bin/env bash
# Smooth motion is presentation only: a golden session played back at its
# recorded pace in a real window at scale 2, with the pictures between turns
# and without them, presents at every turn exactly the pictures its digests
# say, and ends as recorded. With smooth motion the window also shows
# pictures of its own between turns: a screenshot taken while the hero walks
# is looked at.
XVFB_SCREEN=1280x960
. "$(dirname "$0")/lib.sh"

name=door_key_teleporter
rec=$SOURCE_DIR/tests/golden/$name.rec
frames=$SOURCE_DIR/tests/golden/$name.frames
for motion in --smooth-motion --classic-motion; do
    start_game --playback "$rec" --scale 2 "$motion" --frame-digests "$WORK/frames$motion"
    wait_window
    if [ "$motion" = --smooth-motion ]; then
        # Into level 1's walk: a moment of play to look at.
        sleep 6
        import -window root "$WORK/walking-smooth.png" 2>/dev/null || fail "no screenshot"
    fi
    expect_exit 0 60
    cmp -s "$frames" "$WORK/frames$motion" ||
        fail "with $motion the replay presents other pictures at its turns: $(diff "$frames" "$WORK/frames$motion" | head -n 4)"
    grep -q '^level reached: 3$' "$WORK/game.out" || fail "with $motion the replay did not reach level 3"
    log "$motion: $(($(wc -l <"$frames") - 1)) pictures as recorded"
done
pass
