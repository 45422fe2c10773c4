#!/usr/bin/env bash
# A quit request from outside (log-out or shutdown: SIGTERM and SIGHUP;
# Ctrl-C: SIGINT), in play and on a page, ends the game in order as Quit on
# the menu does: status 0 within 2 seconds, one line naming the signal, and
# a recording that ends with the quit request and its end line and plays
# back alike.
. "$(dirname "$0")/lib.sh"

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
