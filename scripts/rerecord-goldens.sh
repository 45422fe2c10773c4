#!/usr/bin/env bash
# Re-records the golden sessions of tests/golden after a change to the
# content or to a rule of the game, and writes their expected records.
#
#   scripts/rerecord-goldens.sh [NAME...]            (all of them without names)
#   scripts/rerecord-goldens.sh --digests [NAME...]  (only the pictures' digests)
#
# For each NAME.route it plays the route through the real game with
# quendrik_drive (headless, on the route's own clock, so the result is the
# same on every machine) and records NAME.rec; then it replays NAME.rec with
# quendrik --playback --headless --fast, checks that the replay ends exactly
# as the recorded run did, and writes that ending to NAME.expected and the
# digest of every picture it presented to NAME.frames.
#
# With --digests the sessions are not played anew: each NAME.rec (those
# recorded live, without a route, too) is replayed as it is, its ending must
# still be NAME.expected, and NAME.frames is written afresh. That is for a
# change that alters pictures on purpose and no rule; the commit says which
# pictures changed and why.
# A NAME.setup beside the route turns a copy of the game's working directory
# into a test campaign first. Environment: BUILD (default build).
#
# If a route no longer reaches its goal after a change (a wall moved, a
# monster got faster), edit NAME.route: each line says what it is for.
# Look at the summary lines this prints, then commit the new .rec, .expected
# and .frames files and say in the commit why the records changed.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
build=${BUILD:-build}
golden=$src/tests/golden

cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
game_dir=$src/$build/game
drive=$src/$build/tools/drive/quendrik_drive
[ -x "$game_dir/quendrik" ] || { echo "no game in $game_dir" >&2; exit 1; }
[ -x "$drive" ] || { echo "no $drive" >&2; exit 1; }

digests_only=0
if [ "${1:-}" = --digests ]; then
    digests_only=1
    shift
fi
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    if [ $digests_only = 1 ]; then
        for r in "$golden"/*.rec; do names+=("$(basename "$r" .rec)"); done
    else
        for r in "$golden"/*.route; do names+=("$(basename "$r" .route)"); done
    fi
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quendrik-rerecord-XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
# prepare_run NAME: a fresh copy of the game for session NAME in $run, with
# its setup applied. The victory page keeps the scores below the XDG state
# folder: a private one for each session (and another for the replay of a
# new recording), as the golden test gives it (the scores shown are part of
# the pictures).
prepare_run() {
    run=$work/$1
    rm -rf "$run"
    export XDG_STATE_HOME=$work/$1.xdg
    cp -r "$game_dir/." "$run/"
    if [ -f "$golden/$1.setup" ]; then
        (cd "$run" && . "$golden/$1.setup")
    fi
}
if [ $digests_only = 1 ]; then
    for name in "${names[@]}"; do
        [ -f "$golden/$name.rec" ] || { echo "[$name] no $golden/$name.rec" >&2; failed=1; continue; }
        prepare_run "$name"
        set +e
        (cd "$run" && timeout 120 ./quendrik --playback "$golden/$name.rec" --headless --fast \
            --frame-digests "$work/$name.frames") >"$work/replay.out" 2>"$work/replay.err"
        replay_status=$?
        set -e
        if ! { cat "$work/replay.out"; echo "exit status: $replay_status"; } |
            cmp -s - "$golden/$name.expected"; then
            echo "[$name] the replay no longer ends as $name.expected: re-record the session first" >&2
            failed=1
            continue
        fi
        if [ -f "$golden/$name.frames" ]; then
            changed="$(diff "$golden/$name.frames" "$work/$name.frames" | grep -c '^>' || true) lines changed"
        else
            changed="first digests"
        fi
        cp "$work/$name.frames" "$golden/$name.frames"
        echo "[$name] $(($(wc -l <"$golden/$name.frames") - 1)) pictures, $changed"
    done
    exit $failed
fi
for name in "${names[@]}"; do
    route=$golden/$name.route
    [ -f "$route" ] || { echo "[$name] no $route" >&2; failed=1; continue; }
    prepare_run "$name"
    set +e
    (cd "$run" && "$drive" "$route" "$work/$name.rec") >"$work/live.out" 2>"$work/live.err"
    live_status=$?
    (cd "$run" && XDG_STATE_HOME=$work/$name.replay.xdg timeout 120 ./quendrik \
        --playback "$work/$name.rec" --headless --fast --frame-digests "$work/$name.frames") >"$work/replay.out" 2>"$work/replay.err"
    replay_status=$?
    set -e
    if [ "$live_status" -ge 64 ]; then
        echo "[$name] the route did not play through (status $live_status):" >&2
        tail -n 3 "$work/live.err" >&2
        failed=1
        continue
    fi
    if [ "$live_status" != "$replay_status" ] || ! cmp -s "$work/live.out" "$work/replay.out"; then
        echo "[$name] the replay does not end as the recorded run (status $live_status, replayed $replay_status):" >&2
        diff "$work/live.out" "$work/replay.out" >&2 || true
        tail -n 3 "$work/replay.err" >&2
        failed=1
        continue
    fi
    cp "$work/$name.rec" "$golden/$name.rec"
    cp "$work/$name.frames" "$golden/$name.frames"
    { cat "$work/replay.out"; echo "exit status: $replay_status"; } >"$golden/$name.expected"
    echo "[$name] $(grep -c '^pump' "$golden/$name.rec") frames; $(grep -E '^(hitpoints|keys|score|level reached):' "$work/replay.out" | tr '\n' ' ')status $replay_status"
done
exit $failed
