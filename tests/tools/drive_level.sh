#!/usr/bin/env bash
# scripts/drive-level.sh: a level played alone after the antechamber, with
# the strike and health it sets; a route that stops short is not a win; bad
# arguments are refused with a usage status before anything is played.
set -u
here=$(cd "$(dirname "$0")" && pwd)
drive=$SOURCE_DIR/scripts/drive-level.sh
build=$BUILD_DIR
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # NAME WANT_STATUS WANT_LINE ARGS...
    local name=$1 want=$2 line=$3
    shift 3
    local status=0
    "$drive" --build "$build" "$@" >"$work/out" 2>&1 || status=$?
    if [ "$status" -ne "$want" ] || ! grep -qE "$line" "$work/out"; then
        echo "FAIL $name: status $status (want $want), no line matching '$line':"
        sed 's/^/    /' "$work/out"
        fail=1
    fi
}
printf 'press space\nhold right 70\nhold down 10\n' >"$work/win.route"
printf 'press space\nhold right 10\n' >"$work/short.route"
printf 'press space\nhold right 10\npress escape\npress escape\n' >"$work/quit.route"
cp "$here/level3.lvl" "$work/level3.lvl"
cp "$here/level3.lvl" "$work/room.lvl"
mkdir "$work/last"
sed 's/^E exit 4 /E exit 0 /' "$here/level3.lvl" >"$work/last/level3.lvl"

check "won at the start values" 0 "level 3 won" "$work/level3.lvl" "$work/win.route"
# The rune of the room adds 4 to the antechamber's 12.
check "the strike is the antechamber's" 0 "^damage: 16$" --strike 12 "$work/level3.lvl" "$work/win.route"
check "the health is the antechamber's" 0 "^hitpoints: 75$" --health 75 "$work/level3.lvl" "$work/win.route"
check "a route short of the exit" 1 "level 3 not won" "$work/level3.lvl" "$work/short.route"
# The last level: its tally page and the victory page, and the game ends.
check "won at the last exit" 0 "level 3 won: the route reached the last exit and the victory page" \
    "$work/last/level3.lvl" "$work/win.route"
check "short of the last exit" 1 "level 3 not won" "$work/last/level3.lvl" "$work/short.route"
check "a game quit on the last level" 1 "level 3 not won" "$work/last/level3.lvl" "$work/quit.route"
check "a source not named levelN.lvl" 64 "levelN.lvl" "$work/room.lvl" "$work/win.route"
check "no health" 64 "health 1 to 200" --health 0 "$work/level3.lvl" "$work/win.route"
check "a route that is not there" 66 "no such file" "$work/level3.lvl" "$work/none.route"
exit $fail
