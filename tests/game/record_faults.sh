#!/usr/bin/env bash
# Recording where it cannot be written. A FILE that cannot be created (no
# such folder, a folder nobody may write in) is refused before any window
# opens: one line naming it, status 65. A write that fails once the game runs
# (a full disk: /dev/full) is reported on standard error at once, the game
# plays on, and it ends with status 65, so no script takes the cut recording
# for a whole one.
. "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/locked"
chmod 555 "$WORK/locked"
places=("$WORK/no/such/folder/s.rec" "/proc/quendrik-session.rec")
# root may write in a folder without write permission
if ! touch "$WORK/locked/probe" 2>/dev/null; then places+=("$WORK/locked/s.rec"); fi
for file in "${places[@]}"; do
    since=$(now_ms)
    start_game --record "$file"
    ends_within 65 2000 "$since"
    [ "$(wc -l <"$WORK/game.err")" = 1 ] || fail "not one line for $file: $(cat "$WORK/game.err")"
    grep -q "^$file: cannot write the session: " "$WORK/game.err" ||
        fail "the line does not name $file: $(cat "$WORK/game.err")"
    [ ! -s "$WORK/game.out" ] || fail "the game started for $file"
    log "refused $file"
done

to_first_menu --record /dev/full
stderr_is "/dev/full: cannot write the session: No space left on device (the recording is cut short; the game plays on)"
key Return
wait_page story
key Escape
expect_exit 65 10
stderr_is "/dev/full: cannot write the session: No space left on device (the recording is cut short; the game plays on)"
pass
