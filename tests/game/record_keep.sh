#!/usr/bin/env bash
# A recording never costs the player an earlier one. The session is written
# beside its file and takes the file's place only when it ends: a start that
# fails (no audio device) leaves the old session as it was, and so does the
# whole of a game in progress. A symbolic link in the file's place is refused
# (nothing is written through it). A reader of standard output that goes away
# (quendrik --record R | true) does not end the game: it quits with its own
# status, one line says standard output failed, and R is whole and plays back.
. "$(dirname "$0")/lib.sh"

OLD=$WORK/old.rec
printf 'an earlier session\n' >"$OLD"
no_temp() { [ -z "$(find "$WORK" -maxdepth 1 -name '*.tmp')" ] || fail "a temporary file is left: $(ls "$WORK")"; }

# A start that fails: the old session stays.
QUENDRIK_TEST_WRAPPER="env SDL_AUDIODRIVER=no-such-driver" start_game --record "$OLD"
expect_exit 2 10
[ "$(cat "$OLD")" = "an earlier session" ] || fail "the failed start replaced the old session"
no_temp
log "a failed start kept the old session"

# A symbolic link in the file's place: one line, the file it names untouched.
ln -s "$OLD" "$WORK/link.rec"
start_game --record "$WORK/link.rec"
expect_exit 65 10
stderr_is "$WORK/link.rec: cannot write the session: a symbolic link is in its place (the game writes through none)"
[ "$(cat "$OLD")" = "an earlier session" ] || fail "the session was written through the link"
no_temp

# Standard output closed from the start; the old session stays until the
# new one ends, then the new one is in its place, whole.
cat >"$WORK/closed_stdout.sh" <<'SCRIPT'
exec 1> >(exec true)
sleep 0.3
exec "$@"
SCRIPT
QUENDRIK_TEST_WRAPPER="bash $WORK/closed_stdout.sh" to_first_menu --record "$OLD"
[ "$(cat "$OLD")" = "an earlier session" ] || fail "the old session is gone while the game runs"
key Down Down Return
expect_exit 0 10
stderr_is "quendrik: standard output: cannot write: Broken pipe"
last_line_is "$OLD" "end 0"
no_temp
(cd "$RUN" && timeout 60 ./quendrik --playback "$OLD" --headless --fast) >"$WORK/replay.out" 2>"$WORK/replay.err" ||
    fail "the session does not play back: $(cat "$WORK/replay.err")"
grep -q '^level reached: 1$' "$WORK/replay.out" || fail "the replay printed no hero record"
pass
