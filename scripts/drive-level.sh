#!/bin/bash
# Plays one level of the campaign on its own, as the hero would arrive at it:
#
#   scripts/drive-level.sh [--strike S] [--health H] [--build DIR] [--keep DIR]
#                          LEVEL_SOURCE ROUTE
#
# LEVEL_SOURCE is a level source (levelN.lvl, anywhere: a level being made
# need not have its place in the campaign yet). ROUTE is a route of that
# level alone, starting on its level-start page ("press space") and ending
# with the step onto its exit (the script presses Space on the tally page
# that follows) or wherever you want to see the hero; its "rule" lines come
# first, as in any route. The hero
# first walks a small antechamber that gives him the strike damage S (runes,
# default 5) and leaves him H hit points of 200 (poison, default 200); its
# exit leads to level N. The session is played by quendrik_drive, without a
# window, and the hero record at the end is printed.
#
# With --keep DIR the game's working directory (the built maps, the data and
# the session, DIR/session.rec) stays in DIR, to watch the session with
#   (cd DIR && ./quendrik --playback session.rec)
# Without it everything is made in a temporary folder and removed.
#
# The last level (its exit leads to 0) is won when the game goes on through
# its tally page and the victory page (the script presses Space on both) and
# ends in order, keeping a score of two levels cleared: the antechamber and
# this one.
set -euo pipefail

strike=5 health=200 build=build keep=""
while [ $# -gt 0 ]; do
    case "$1" in
    --strike) strike=$2; shift 2 ;;
    --health) health=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    -*) echo "drive-level.sh: unknown option $1" >&2; exit 64 ;;
    *) break ;;
    esac
done
if [ $# -ne 2 ]; then
    awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0" >&2
    exit 64
fi
source_file=$1 route=$2
name=$(basename "$source_file")
number=${name#level}
number=${number%.lvl}
case "$number" in
'' | *[!0-9]*) echo "$source_file: a level source is named levelN.lvl" >&2; exit 64 ;;
esac
if [ "$number" -lt 2 ]; then
    echo "$source_file: level 1 needs no antechamber; play it with quendrik_drive" >&2
    exit 64
fi
case "$strike$health" in
*[!0-9]*) echo "drive-level.sh: --strike and --health take whole numbers" >&2; exit 64 ;;
esac
if [ "$strike" -lt 5 ] || [ "$health" -lt 1 ] || [ "$health" -gt 200 ]; then
    echo "drive-level.sh: the strike is at least 5, the health 1 to 200" >&2
    exit 64
fi
for f in "$source_file" "$route"; do
    [ -f "$f" ] || { echo "$f: no such file" >&2; exit 66; }
done
levels=$build/tools/levels/quendrik_levels
drive=$build/tools/drive/quendrik_drive
for f in "$levels" "$drive" "$build/game/quendrik"; do
    [ -x "$f" ] || { echo "$f: not built (cmake --build $build)" >&2; exit 69; }
done

drive=$(realpath "$drive")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game=$work/game
if [ -n "$keep" ]; then
    mkdir -p "$keep"
    game=$(cd "$keep" && pwd)
fi
cp -r "$build/game/." "$game/"
rm -f "$game"/maps/level*.ppm

# The antechamber: one row, the hero at its west end, then the runes (at
# most 20 each), the poison and the exit to the level, walked east.
row="@"
legend=""
left=$((strike - 5)) k=0
while [ "$left" -gt 0 ]; do
    s=$((left > 20 ? 20 : left))
    c=$(printf "\\x$(printf %x $((97 + k)))")
    legend+="$c rune $s on ."$'\n'
    row+="$c."
    left=$((left - s)) k=$((k + 1))
done
if [ "$health" -lt 200 ]; then
    legend+="P poison -$((200 - health)) on ."$'\n'
    row+="P."
fi
row+="E"
width=$((${#row} + 2))
[ "$width" -ge 20 ] || width=20
row=$(printf "#%-$((width - 2))s#" "$row" | tr ' ' '.')
wall=$(printf "%${width}s" "" | tr ' ' '#')
floor="#$(printf "%$((width - 2))s" "" | tr ' ' '.')#"
{
    echo "title The Antechamber"
    echo "music data/sounds/crypt.mod"
    echo "legend"
    echo ". tile 0 walk"
    echo "# wall stone"
    echo "@ start on ."
    echo "E exit $number on ."
    printf "%s" "$legend"
    echo "map"
    echo "$wall"
    for _ in 1 2 3 4 5 6; do echo "$floor"; done
    echo "$row"
    for _ in 1 2 3 4 5 6; do echo "$floor"; done
    echo "$wall"
    echo "end"
} >"$work/level1.lvl"
cp "$source_file" "$work/level$number.lvl"
# A source's shared legend is found beside it.
for used in $(sed -n 's/^use[[:space:]]\{1,\}\([^[:space:];]*\).*/\1/p' "$source_file"); do
    mkdir -p "$(dirname "$work/$used")"
    cp "$(dirname "$source_file")/$used" "$work/$used"
done
"$levels" --draft --out "$game" "$work/level1.lvl" "$work/level$number.lvl" >"$work/levels.out" || {
    cat "$work/levels.out"
    exit 65
}
grep "level $number:" "$work/levels.out" || true

# A level whose exit leads to 0 is the last one: the victory page follows
# its tally page.
last=no
grep -Eq '^[^;]*[[:space:]]exit[[:space:]]+0([[:space:]]|;|$)' "$source_file" && last=yes

# The antechamber's walk: menu, story, help, its level-start page, east over
# the runes and the poison onto the exit, its tally page. Then the route and
# the tally page of the level.
{
    grep -E '^[[:space:]]*rule[[:space:]]' "$route" || true
    echo "press return"
    echo "press space"
    echo "press space"
    echo "press space"
    echo "hold right $((${#row} * 4))"
    echo "press space"
    grep -vE '^[[:space:]]*rule[[:space:]]' "$route"
    echo "press space"
    # After the last level's tally page, the victory page.
    [ "$last" = no ] || echo "press space"
} >"$work/route"
session=$game/session.rec
status=0
(cd "$game" && XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config" \
    "$drive" "$work/route" "$session" 2>"$work/stderr") | tee "$work/out" || status=$?
# Stepping onto the exit ends the game here: the next level is not built.
# After the last level the victory page ends it, and the score is kept.
scores=$work/state/quendrik/scores
if grep -q "^level reached: $((number + 1))\$" "$work/out" &&
    grep -q "level$((number + 1)).ppm: cannot open" "$work/stderr"; then
    echo "drive-level.sh: level $number won: the route reached its exit"
    status=0
elif [ "$status" -eq 0 ] && grep -q "^level reached: $number\$" "$work/out" &&
    [ -f "$scores" ] && grep -Eq '^[0-9]+ 2( |$)' "$scores"; then
    echo "drive-level.sh: level $number won: the route reached the last exit and the victory page"
else
    cat "$work/stderr" >&2
    status=1
    echo "drive-level.sh: level $number not won: the route ended before its exit" >&2
fi
[ -z "$keep" ] || echo "drive-level.sh: watch it with (cd $keep && ./quendrik --playback session.rec)"
exit "$status"
