#!/usr/bin/env bash
# Records the golden session tests/golden/live.rec anew: a minute and more of
# level 1 played live in the real game under its own Xvfb, keys typed by
# xdotool at the pace of a real X server (walks in every direction, blows
# struck, the door knocked, help opened and closed), ended from the help
# page. Unlike the routed sessions it cannot be made again to the same file;
# make it anew only when a rule change leaves the old one unplayable, then
# write its expected record and digests with
#   scripts/rerecord-goldens.sh --digests live     (after writing live.expected)
# Environment: BUILD (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
build=${BUILD:-build}
export GAME_DIR=$src/$build/game SOURCE_DIR=$src
. tests/game/lib.sh

out=$src/tests/golden/live.rec
to_first_play --record "$WORK/live.rec"
walk() { hold "$1" "$2"; }
for loop in 1 2 3 4; do
    walk Right 1.6
    walk Down 0.9
    hold space 0.6
    walk Left 1.1
    walk Up 0.7
    hold space 0.4
    walk Right 2.2
    walk Down 1.4
    walk Left 0.5
    hold space 0.5
    walk Up 1.5
    walk Left 2.0
    walk Down 0.4
done
hold F1 0.3
wait_page help
key Escape
expect_exit 0
cp "$WORK/live.rec" "$out"
log "recorded $(grep -c '^pump' "$out") frames into $out"
pass
