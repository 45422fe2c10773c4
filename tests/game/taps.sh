#!/usr/bin/env bash
# Two arrows tapped together for 30 ms, shorter than a frame, make one
# diagonal step each, twelve taps twelve steps, however the frames fall
# between the two presses and the two releases (xdotool presses the second
# arrow 12 ms after the first and lets go of them 12 ms apart). One arrow's
# taps keep their rule: the first turns him, each one after steps once. The
# live session replays to the same record.
. "$(dirname "$0")/lib.sh"

REC=$WORK/taps.rec

# chord_tap KEY KEY: both down, 30 ms, both up (one xdotool run, so that no
# process start stretches the tap); then a quiet moment.
chord_tap() {
    game_running || fail "the game is gone before the chord $*"
    xdotool keydown "$1" "$2" sleep 0.03 keyup "$1" "$2"
    sleep 0.25
}
one_tap() {
    game_running || fail "the game is gone before the tap $1"
    xdotool keydown "$1" sleep 0.03 keyup "$1"
    sleep 0.25
}
field() { sed -n "s/^$1: //p" "$WORK/game.out"; }

# Level 1's hero starts at (32, 32) against the west and north walls, with
# the room open to the south-east.
to_first_play --record "$REC"
# Facing west: his own wall, so this tap turns him and nothing more.
one_tap Left
# Down and Right: the first turns him south-east, the twelve after step.
chord_tap Down Right
for _ in $(seq 12); do chord_tap Down Right; done
# Right alone: a turn, then five steps east.
one_tap Right
for _ in $(seq 5); do one_tap Right; done
hold F1 0.3
wait_page help
key Escape
expect_exit 0

x=$(field drux_ax)
y=$(field drux_ay)
log "the hero ended at ($x, $y)"
[ "$y" = $((32 + 12 * 10)) ] || fail "twelve diagonal taps took the hero to y $y, not $((32 + 120))"
[ "$x" = $((32 + 12 * 10 + 5 * 10)) ] ||
    fail "twelve diagonal taps and five east took the hero to x $x, not $((32 + 170))"
replays_alike "$REC"
pass
