#!/usr/bin/env bash
# valgrind memcheck of a whole-game session: the menu, the story and help
# pages, the first level played for a while (walking every way, striking),
# Escape to the menu and Quit.
#
# The session is played twice under memcheck: live in a private Xvfb with
# keys typed by xdotool (recorded on the way), and then that recording played
# back headless and at full speed. Each run must end with status 0, with no
# invalid read or write, no use of uninitialised values and no definite leak;
# the leak summaries and the full logs are kept in build/valgrind/. Leaks
# that are SDL's own (its window surface, its D-Bus connection) are listed in
# scripts/valgrind.supp.
#   scripts/valgrind_session.sh            (after ./test or ./play built build/)
set -u
cd "$(dirname "$0")/.."
export GAME_DIR=$PWD/build/game SOURCE_DIR=$PWD
OUT=$PWD/build/valgrind
rm -rf "$OUT"
mkdir -p "$OUT"
# Everything is slower under memcheck: give the pages time.
export QUENDRIK_TEST_TIMEOUT=${QUENDRIK_TEST_TIMEOUT:-120}
. tests/game/lib.sh

VALGRIND=(valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect
    --errors-for-leak-kinds=definite --track-origins=yes --num-callers=40 --error-exitcode=99
    --suppressions="$PWD/scripts/valgrind.supp")

start_game() {
    GAME_STATUS=""
    (cd "$RUN" && exec env SDL_AUDIODRIVER=dummy "${VALGRIND[@]}" --log-file="$OUT/live-%p.log" \
        ./quendrik --record "$OUT/session.rec" >"$WORK/game.out" 2>"$WORK/game.err") &
    GAME_PID=$!
}

to_first_play
hold Right 2
hold Down 1.5
hold space 1
hold Left 2
hold Up 1.5
hold space 1
hold Escape 0.3
wait_page menu
key Up
key Return
expect_exit 0 300

log "live session under memcheck: $(grep -c '^pump' "$OUT/session.rec") frames"
(cd "$RUN" && env SDL_AUDIODRIVER=dummy "${VALGRIND[@]}" --log-file="$OUT/playback-%p.log" \
    ./quendrik --playback "$OUT/session.rec" --headless --fast >"$WORK/replay.out" 2>"$WORK/replay.err")
status=$?
[ "$status" = 0 ] || fail "the playback under memcheck ended with status $status: $(tail -n 3 "$WORK/replay.err")"

bad=0
for log in "$OUT"/live-*.log "$OUT"/playback-*.log; do
    # One log a process: the game's own, and any helper it forks.
    summary=$(grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|still reachable' "$log" |
        sed 's/^==[0-9]*== *//')
    echo "$(basename "$log" .log) ($(grep -m1 -o 'Parent PID: [0-9]*' "$log")):"
    echo "$summary" | sed 's/^/    /'
    if grep -qE 'Invalid (read|write|free)|uninitialised|Mismatched free' "$log"; then
        echo "    invalid accesses in $log" >&2
        bad=1
    fi
    if ! grep -q 'ERROR SUMMARY: 0 errors' "$log"; then bad=1; fi
done
[ "$bad" = 0 ] || fail "memcheck found errors (logs in $OUT)"
pass
