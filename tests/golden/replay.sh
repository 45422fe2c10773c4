#!/usr/bin/env bash
# replay.sh NAME: plays the golden session tests/golden/NAME.rec through the
# built game, headless and without sleeping, and compares what it prints at
# the end (the hero record, the level reached) and its exit status with
# tests/golden/NAME.expected, and the digest of every picture it presents
# with tests/golden/NAME.frames. A NAME.setup beside it turns a copy of the
# game's working directory into a test campaign first.
#
# Environment: GAME_DIR, the built game (binary and content).
set -u
name=${1:?usage: replay.sh NAME}
here=$(cd "$(dirname "$0")" && pwd)
: "${GAME_DIR:?GAME_DIR must name the built game directory}"
# The game plays the data beside its binary (the run folder), not the caller's.
unset QUENDRIK_DATA

rec=$here/$name.rec
expected=$here/$name.expected
frames=$here/$name.frames
[ -f "$rec" ] || { echo "no session $rec" >&2; exit 1; }
[ -f "$expected" ] || { echo "no expected record $expected" >&2; exit 1; }
[ -f "$frames" ] || { echo "no frame digests $frames" >&2; exit 1; }
[ -x "$GAME_DIR/quendrik" ] || { echo "no game binary in $GAME_DIR" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quendrik-golden-$name-XXXXXX")
trap 'rm -rf "$work"' EXIT
# The victory page keeps the scores below the XDG state folder: a private one.
export XDG_STATE_HOME=$work/xdg
run=$GAME_DIR
if [ -f "$here/$name.setup" ]; then
    run=$work/run
    cp -r "$GAME_DIR/." "$run/"
    (cd "$run" && . "$here/$name.setup") || { echo "$name.setup failed" >&2; exit 1; }
fi

# A session that has lost its way ends by itself; the timeout is only a
# guard for a game that hangs.
(cd "$run" && timeout 120 ./quendrik --playback "$rec" --headless --fast \
    --frame-digests "$work/frames") >"$work/out" 2>"$work/err"
status=$?
echo "exit status: $status" >>"$work/out"
if ! diff -u "$expected" "$work/out" >"$work/diff"; then
    echo "[$name] the replay differs from $name.expected:" >&2
    cat "$work/diff" >&2
    echo "[$name] game stderr:" >&2
    tail -n 5 "$work/err" >&2
    echo "[$name] if a rule or the content changed on purpose, re-record with scripts/rerecord-goldens.sh $name" >&2
    exit 1
fi
# A played-back session never writes the player's best scores.
if [ -e "$XDG_STATE_HOME/quendrik/scores" ]; then
    echo "[$name] the replay wrote the scores file: $(cat "$XDG_STATE_HOME/quendrik/scores")" >&2
    exit 1
fi
# Every presented picture as when the digests were recorded: the first one
# that differs is named (its line number less one is its frame).
if ! cmp -s "$frames" "$work/frames"; then
    echo "[$name] the replay presents other pictures than $name.frames:" >&2
    diff "$frames" "$work/frames" | head -n 8 >&2
    echo "[$name] $(wc -l <"$frames") lines expected, $(wc -l <"$work/frames") presented" >&2
    echo "[$name] if a picture changed on purpose, re-record the digests with scripts/rerecord-goldens.sh --digests $name" >&2
    exit 1
fi
echo "[$name] replay matches: $(grep -E '^level reached' "$work/out"), $(tail -n 1 "$work/out"), $(($(wc -l <"$frames") - 1)) pictures"
