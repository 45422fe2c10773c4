#!/usr/bin/env bash
# smooth_motion.sh [capture|cpu|latency|all]: what smooth motion shows and costs,
# measured side by side with it off in one run, so the machine's load
# touches both alike.
#
# capture: the golden session door_key_teleporter played back at its pace in
#   a window at scale 2 on a private 1280x960 Xvfb, the whole screen
#   captured 60 times a second (tools/capture, quendrik_view_shift); the
#   view's shift between two captured pictures in screen pixels (the larger
#   of its two axes), over the pairs that are one scene moved (a page change
#   is left out): p50, p95, the largest, and the share of pairs that moved;
#   and the judder, the change of that shift from one pair to the next
#   within a walk (bench/judder.awk; 0 for even motion at any speed).
#   KEEP_SHIFTS=PREFIX keeps the shifts.
# cpu: bench/play30.route played back at its pace at scale 4 on a private
#   3840x2160 Xvfb, smooth and classic in turn, RUNS times each (default 2):
#   the game's CPU (user + system over wall, /usr/bin/time) and the X
#   server's (its /proc stat ticks over the run) as shares of one core.
# latency: the game playing live at scale 2 on a private 1280x960 Xvfb, in a
#   room where nothing moves but the hero; Right and Left pressed through
#   XTest 40 times (tools/capture, quendrik_key_latency), each timed until
#   the screen shows it: p50 and p95, smooth and classic.
# Needs a built tree in build/ (BUILD).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-all}
runs=${RUNS:-2}
build=$here/${BUILD:-build}
game=$build/game
drive=$build/tools/drive/quendrik_drive
shift_tool=$build/tools/capture/quendrik_view_shift
for f in "$game/quendrik" "$drive" "$shift_tool"; do
    [ -x "$f" ] || { echo "smooth_motion: no $f (build first)" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/quendrik-smooth-XXXXXX")
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_STATE_HOME=$work/xdg SDL_AUDIODRIVER=dummy
unset QUENDRIK_DATA

start_x() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=:$(head -n 1 "$work/display")
}

x_ticks() { awk '{print $14 + $15}' "/proc/$xvfb/stat"; }

if [ "$what" = capture ] || [ "$what" = all ]; then
    start_x 1280x960
    rec=$here/tests/golden/door_key_teleporter.rec
    for motion in smooth classic; do
        (cd "$game" && ./quendrik --playback "$rec" --scale 2 --"$motion"-motion) >/dev/null 2>&1 &
        pid=$!
        sleep 1.5 # the window is open and the pages have begun
        "$shift_tool" 17 60 >"$work/shift-$motion" 2>"$work/shift-$motion.err"
        wait "$pid" || true
        sort -n -k1,1 "$work/shift-$motion" >/dev/null
        awk -v m="$motion" '$3 >= 0.6 {s = ($1 < 0 ? -$1 : $1); t = ($2 < 0 ? -$2 : $2); if (t > s) s = t;
                print s; n++; if (s > 0) moved++}
            END {printf "%s: %d pairs of one scene, %d moved\n", m, n, moved > "/dev/stderr"}' \
            "$work/shift-$motion" | sort -n >"$work/sorted-$motion"
        n=$(wc -l <"$work/sorted-$motion")
        pick() { sed -n "$(( ($1 * n + 99) / 100 ))p" "$work/sorted-$motion"; }
        echo "capture $motion: view shift p50 $(pick 50) px, p95 $(pick 95) px, max $(tail -n 1 "$work/sorted-$motion") px;" \
            "$(awk '$1 > 0' "$work/sorted-$motion" | wc -l) of $n pairs moved; $(cat "$work/shift-$motion.err")"
        # While the view moves: the pairs whose picture moved, and the still ones between them.
        awk '$3 >= 0.6 {s = ($1 < 0 ? -$1 : $1); t = ($2 < 0 ? -$2 : $2); if (t > s) s = t; print s}' \
            "$work/shift-$motion" | awk '{a[NR] = $1} END {for (i = 1; i <= NR; i++) {w = 0;
                for (j = i - 3; j <= i + 3; j++) if (j >= 1 && j <= NR && a[j] > 0) w = 1; if (w) print a[i]}}' |
            sort -n >"$work/walk-$motion"
        k=$(wc -l <"$work/walk-$motion")
        echo "capture $motion, while walking ($k pairs): p50 $(sed -n "$(( (50 * k + 99) / 100 ))p" "$work/walk-$motion") px," \
            "p95 $(sed -n "$(( (95 * k + 99) / 100 ))p" "$work/walk-$motion") px"
        # Judder: the change of the shift from one pair to the next, within walks.
        awk -f "$here/bench/judder.awk" "$work/shift-$motion" | sort -n >"$work/judder-$motion"
        j=$(wc -l <"$work/judder-$motion")
        echo "capture $motion, judder ($j pairs of pairs within walks): p50 $(sed -n "$(( (50 * j + 99) / 100 ))p" "$work/judder-$motion") px," \
            "p95 $(sed -n "$(( (95 * j + 99) / 100 ))p" "$work/judder-$motion") px," \
            "max $(tail -n 1 "$work/judder-$motion") px"
        [ -z "${KEEP_SHIFTS:-}" ] || cp "$work/shift-$motion" "$KEEP_SHIFTS.$motion"
    done
fi

if [ "$what" = cpu ] || [ "$what" = all ]; then
    (cd "$game" && "$drive" "$here/bench/play30.route" "$work/play30.rec") >/dev/null
    start_x 3840x2160
    hz=$(getconf CLK_TCK)
    for r in $(seq "$runs"); do
        for motion in smooth classic; do
            x0=$(x_ticks)
            (cd "$game" && /usr/bin/time -v ./quendrik --playback "$work/play30.rec" --scale 4 \
                --"$motion"-motion) >/dev/null 2>"$work/time"
            x1=$(x_ticks)
            awk -v m="$motion" -v x="$((x1 - x0))" -v hz="$hz" -F': ' '/User time/{u=$2} /System time/{s=$2}
                /Elapsed/{n=split($2,t,":"); w=t[n]+60*t[n-1]}
                END{printf "cpu %-7s game %.1f %% of a core, X server %.1f %% (wall %.1f s)\n", m, 100*(u+s)/w, 100*x/hz/w, w}' \
                "$work/time"
        done
    done
fi

if [ "$what" = latency ] || [ "$what" = all ]; then
    latency_tool=$build/tools/capture/quendrik_key_latency
    [ -x "$latency_tool" ] || { echo "smooth_motion: no $latency_tool (libxtst-dev)" >&2; exit 1; }
    start_x 1280x960
    run=$work/room
    cp -r "$game/." "$run/"
    # Level 1 becomes a room of 8 by 5 cells with the hero alone in it.
    {
        echo "# a still room"
        echo "8 5"
        echo "3 2"
        echo "data/sounds/crypt.mod"
        for y in 0 1 2 3 4; do
            for x in 0 1 2 3 4 5 6 7; do
                if [ $x = 0 ] || [ $y = 0 ] || [ $x = 7 ] || [ $y = 4 ]; then
                    echo "$x $y 35 0 0 0"
                else
                    echo "$x $y 0 1 0 0"
                fi
            done
        done
        echo "L1"
    } >"$run/maps/level1.ppm"
    export XDG_CONFIG_HOME=$work/config
    for motion in smooth classic; do
        (cd "$run" && exec ./quendrik --scale 2 --"$motion"-motion) >/dev/null 2>&1 &
        pid=$!
        sleep 2
        # The menu's New, the story, the help page, the level's start page.
        for k in Return space space space; do xdotool key "$k"; sleep 0.8; done
        sleep 1
        # The room, smaller than the window, lies at its top-left corner: the
        # hero walks in the screen's top left quarter.
        "$latency_tool" 40 0 0 640 480 | sort -n >"$work/latency-$motion"
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        n=$(wc -l <"$work/latency-$motion")
        echo "latency $motion: p50 $(sed -n "$(( (50 * n + 99) / 100 ))p" "$work/latency-$motion") ms," \
            "p95 $(sed -n "$(( (95 * n + 99) / 100 ))p" "$work/latency-$motion") ms," \
            "min $(head -n 1 "$work/latency-$motion"), max $(tail -n 1 "$work/latency-$motion") ($n presses)"
    done
fi
