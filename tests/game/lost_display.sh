#!/usr/bin/env bash
# The X server goes away under the game (ended in order, or killed), in play
# and on a page: the game ends within 2 seconds with status 74 and one line
# saying the display connection was lost; it never spins or waits on the
# dead connection. The recording ends with its cut line, and plays back to
# that point with the same hero record and status.
. "$(dirname "$0")/lib.sh"

for place in play page; do
    rec=$WORK/lost-$place.rec
    if [ "$place" = play ]; then
        to_first_play --record "$rec"
        hold Right 0.5
        how=TERM
    else
        to_first_help --record "$rec"
        how=KILL
    fi
    since=$(now_ms)
    kill -s "$how" "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
    ends_within 74 2000 "$since"
    stderr_is "quendrik: the display connection was lost; the game ends"
    last_line_is "$rec" "cut display-lost 74"
    replays_alike "$rec"
    grep -q "the recording was cut here: the display connection was lost" "$WORK/replay.err" ||
        fail "the replay did not stop at the cut: $(cat "$WORK/replay.err")"
    log "X server ended ($how) $place: the game ended at once"
    start_xvfb
done
pass
