#!/usr/bin/env bash
# A session recorded live under Xvfb, with keys typed by xdotool at the
# pace of a real X server, plays back headless and fast to the same final
# hero record and the same exit status; the recording is taken whole.
. "$(dirname "$0")/lib.sh"

LIVE_REC=$WORK/live.rec

to_first_play --record "$LIVE_REC"
hold Right 1.2
hold Down 0.6
hold space 0.4
hold Left 0.5
# F1 opens the help page (its key repeats are dropped there); Escape on the
# page ends the game at once with status 0.
hold F1 0.3
wait_page help
key space
wait_page play
hold Up 0.4
hold F1 0.3
wait_page help
key Escape
expect_exit 0

[ -s "$LIVE_REC" ] || fail "no session was written"
head -n 6 "$LIVE_REC" | tr '\n' ' ' | grep -qx 'quendrik-session 4 pacing even corner_assist on smooth_motion on continue_after_death on bindings north=up .* ' || fail "the session has no version, pacing, corner assist, smooth motion, continue and bindings lines"
tail -n 1 "$LIVE_REC" | grep -qx 'end 0' || fail "the session does not end with the game's status"
grep -q '^keys.* 275' "$LIVE_REC" || fail "the session holds no Right arrow"
grep -q '^event keydown 13 ' "$LIVE_REC" || fail "the session has no Return press"
grep -q '^level reached: 1$' "$WORK/game.out" || fail "the live run printed no final record"
if grep -qx 'drux_ax: 32' "$WORK/game.out"; then fail "the hero did not move in the live run"; fi
log "recorded $(grep -c '^pump' "$LIVE_REC") frames"

replays_alike "$LIVE_REC"
pass
