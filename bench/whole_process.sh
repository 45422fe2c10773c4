#!/bin/bash
# Whole-process figures of the built game, with /usr/bin/time -v:
#   1. start-up: the time from exec to the first menu frame on screen, and the
#      peak memory up to then; headless (SDL's dummy video driver) and in a
#      real X window (Xvfb). A recorded session that presses Escape at the
#      first menu, played back without sleeping, ends the game right after it
#      has presented its first menu frame.
#   2. play: the peak memory of a game that plays the largest shipped level
#      (put in place of level 1 in a private copy of the game directory) for
#      a few seconds of walking and fighting under Xvfb, then quits.
#
#   bench/whole_process.sh [GAME_DIR] [RUNS]
#
# GAME_DIR defaults to build/game beside this script's tree; RUNS (default 7)
# is the number of start-ups timed in each setting. Needs Xvfb and xdotool.
# It prints figures only; nothing here passes or fails on a timing.
set -u

here=$(cd "$(dirname "$0")" && pwd)
GAME_DIR=$(cd "${1:-$here/../build/game}" && pwd) || exit 2
RUNS=${2:-7}
[ -x "$GAME_DIR/quendrik" ] || { echo "no game binary in $GAME_DIR" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/quendrik-whole-XXXXXX")
# The game measured plays with the default settings, not the caller's.
export XDG_CONFIG_HOME=$WORK/config
XVFB_PID=""
GAME_PID=""
cleanup() {
    if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then kill "$GAME_PID"; fi
    if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then kill "$XVFB_PID"; fi
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# field NAME FILE: a value from /usr/bin/time -v's report.
field() { grep -F "$1" "$2" | head -n 1 | sed 's/.*: //'; }

# wall seconds from time's "h:mm:ss" or "m:ss.ss"
seconds() { echo "$1" | awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.3f", s }'; }

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

start_xvfb() {
    local fifo=$WORK/display i
    : >"$fifo"
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$fifo" 2>"$WORK/xvfb.err" &
    XVFB_PID=$!
    for i in $(seq 100); do
        [ -s "$fifo" ] && break
        sleep 0.1
    done
    [ -s "$fifo" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=:$(head -n 1 "$fifo")
    unset XAUTHORITY
}

# startup LABEL ENV...: RUNS start-ups to the first menu frame.
startup() {
    local label=$1 n walls="" peak=0 w m
    shift
    for n in $(seq 0 "$RUNS"); do # run 0 warms the file cache, not counted
        (cd "$GAME_DIR" && env "$@" SDL_AUDIODRIVER=dummy \
            /usr/bin/time -v -o "$WORK/time.txt" ./quendrik --playback "$QUIT_SESSION" --fast \
            >/dev/null 2>"$WORK/err.txt")
        [ "$(field 'Exit status' "$WORK/time.txt")" = 0 ] ||
            { echo "$label: the game did not end cleanly:" >&2; tail -n 3 "$WORK/err.txt" >&2; return 1; }
        [ "$n" = 0 ] && continue
        w=$(seconds "$(field 'Elapsed (wall clock)' "$WORK/time.txt")")
        m=$(field 'Maximum resident set size' "$WORK/time.txt")
        walls="$walls $w"
        [ "$m" -gt "$peak" ] && peak=$m
    done
    printf '%-34s wall to first menu frame: median %s s (min %s, max %s) over %d runs; peak memory %s MiB\n' \
        "$label" "$(echo $walls | tr ' ' '\n' | median)" "$(echo $walls | tr ' ' '\n' | sort -g | head -n 1)" \
        "$(echo $walls | tr ' ' '\n' | sort -g | tail -n 1)" "$RUNS" "$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')"
}

# The session that quits at the first menu, made by the scripted player.
QUIT_SESSION=$WORK/quit_at_menu.rec
DRIVE=$GAME_DIR/../tools/drive/quendrik_drive
[ -x "$DRIVE" ] || { echo "no scripted player at $DRIVE" >&2; exit 2; }
printf 'press escape    # the first menu: leave\n' >"$WORK/quit_at_menu.route"
(cd "$GAME_DIR" && "$DRIVE" "$WORK/quit_at_menu.route" "$QUIT_SESSION" >/dev/null) ||
    { echo "could not record the quitting session" >&2; exit 1; }

# The largest shipped level: the most cells.
largest=""
cells=0
for f in "$GAME_DIR"/maps/level*.ppm; do
    c=$(grep -v '^#' "$f" | head -n 1 | awk '{ print $1 * $2 }')
    if [ "$c" -gt "$cells" ]; then cells=$c; largest=$f; fi
done

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(uname -sr)"
echo "game: $GAME_DIR; largest level: $(basename "$largest") ($cells cells)"

startup "start-up, headless (dummy video):" SDL_VIDEODRIVER=dummy
start_xvfb
startup "start-up, X window (Xvfb):" SDL_VIDEODRIVER=x11

# Play the largest level: a private copy of the game with it as level 1.
RUN=$WORK/run
mkdir -p "$RUN"
cp -r "$GAME_DIR/." "$RUN/"
cp "$largest" "$RUN/maps/level1.ppm"
(cd "$RUN" && exec env SDL_AUDIODRIVER=dummy /usr/bin/time -v -o "$WORK/play.txt" ./quendrik \
    >"$WORK/play.out" 2>"$WORK/play.err") &
GAME_PID=$!
WIN=$(timeout 30 xdotool search --sync --onlyvisible --name '^Project Quendrik$' 2>/dev/null | head -n 1)
[ -n "$WIN" ] || { echo "the game window did not appear" >&2; exit 1; }
xdotool windowfocus --sync "$WIN" >/dev/null 2>&1 || true
sleep 0.5
xdotool key --delay 300 Return space space space # menu New, story, help, level start
sleep 0.5
for k in Right Down Left Up Right; do
    xdotool keydown "$k"
    sleep 0.8
    xdotool key space
    xdotool keyup "$k"
done
# Out: Escape goes from play to the menu and ends the program on the menu or
# on a page (the death page, should the hero have fallen).
for i in $(seq 20); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    xdotool key Escape
    sleep 0.5
done
wait "$GAME_PID"
GAME_PID=""
printf '%-34s peak memory %s MiB (exit status %s, %s voluntary context switches)\n' \
    "play $(basename "$largest"), X window:" \
    "$(awk -v k="$(field 'Maximum resident set size' "$WORK/play.txt")" 'BEGIN { printf "%.1f", k / 1024 }')" \
    "$(field 'Exit status' "$WORK/play.txt")" "$(field 'Voluntary context switches' "$WORK/play.txt")"
