#!/usr/bin/env bash
# A quit request from outside (log-out or shutdown: SIGTERM and SIGHUP;
# Ctrl-C: SIGINT), in play and on a page, ends the game in order as Quit on
# the menu does: status 0 within 2 seconds, one line naming the signal, and
# a recording that ends with the quit request and its end line and plays
# back alike. A request while the game is still loading its data (the
# handlers are in place, no window yet) ends it as soon as it can read it,
# at the first menu, the same way.
. "$(dirname "$0")/lib.sh"

# handlers_in_place: the game catches SIGTERM (bit 15 of SigCgt).
handlers_in_place() {
    local mask
    mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$GAME_PID/status" 2>/dev/null)
    [ -n "$mask" ] && [ $((0x$mask & 0x4000)) != 0 ]
}

for sig in TERM INT HUP; do
    start_game
    for i in $(seq 200); do
        handlers_in_place && break
        sleep 0.01
    done
    handlers_in_place || fail "the game never caught SIGTERM"
    since=$(now_ms)
    kill -s "$sig" "$GAME_PID"
    ends_within 0 2000 "$since"
    stderr_is "quendrik: SIG$sig: the game ends in order"
    log "SIG$sig while loading: ended in order"
done

for place in play page; do
    for sig in TERM INT HUP; do
        rec=$WORK/$place-$sig.rec
        if [ "$place" = play ]; then
            to_first_play --record "$rec"
            hold Right 0.5
        else
            to_first_menu --record "$rec"
        fi
        since=$(now_ms)
        kill -s "$sig" "$GAME_PID"
        ends_within 0 2000 "$since"
        stderr_is "quendrik: SIG$sig: the game ends in order"
        last_line_is "$rec" "end 0"
        # In play the frame drains the rest of the queue after the request
        # (a key let go just before, the empty queue): only events follow it.
        grep -qx "event quit" "$rec" && [ -z "$(sed -n '/^event quit$/,$p' "$rec" |
            grep -vE '^(event .*|end 0)$')" ] ||
            fail "the quit request is not at the end of $rec: $(tail -n 4 "$rec" | tr '\n' '|')"
        replays_alike "$rec"
        log "SIG$sig $place: ended in order"
    done
done
pass
