#!/usr/bin/env bash
# The window's close button, as a window manager presses it (a
# WM_DELETE_WINDOW client message), in play and on a page: the game ends in
# order with status 0 within 2 seconds, says nothing, and its recording ends
# with the request and the end line. A window destroyed from outside
# (xdotool windowclose) is another fault: the game ends at once, status 74,
# one line, and the recording is cut there and plays back to the cut.
. "$(dirname "$0")/lib.sh"

: "${WM_DELETE_WINDOW:?WM_DELETE_WINDOW must name the close-request tool}"

for place in play page; do
    rec=$WORK/close-$place.rec
    if [ "$place" = play ]; then
        to_first_play --record "$rec"
        hold Down 0.5
    else
        to_story --record "$rec"
    fi
    since=$(now_ms)
    "$WM_DELETE_WINDOW" "$WIN" || fail "the close request could not be sent"
    ends_within 0 2000 "$since"
    stderr_is ""
    last_line_is "$rec" "end 0"
    tail -n 3 "$rec" | grep -qx "event quit" || fail "no quit request at the end of $rec"
    replays_alike "$rec"
    log "close button $place: ended in order"
done

rec=$WORK/destroyed.rec
to_first_play --record "$rec"
since=$(now_ms)
xdotool windowclose "$WIN"
ends_within 74 2000 "$since"
# The first request to meet the destroyed window names it (BadWindow) or,
# when a picture was being sent to it, its drawable (BadDrawable).
grep -qE "^quendrik: the display refused a request on the game's window \(Bad(Window|Drawable)" "$WORK/game.err" ||
    fail "no line about the window: $(cat "$WORK/game.err")"
[ "$(wc -l <"$WORK/game.err")" = 1 ] || fail "more than one line on standard error"
last_line_is "$rec" "cut window-lost 74"
replays_alike "$rec"
grep -q "the recording was cut here: the game's window was destroyed" "$WORK/replay.err" ||
    fail "the replay did not stop at the cut: $(cat "$WORK/replay.err")"
pass
