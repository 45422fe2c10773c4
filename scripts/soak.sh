#!/usr/bin/env bash
# Soak run: a long stretch of scripted play in one game process, watching its
# resident memory. Not part of ./test or CI.
#
#   scripts/soak.sh [LOOPS]          (default 230 loops, about 38 minutes)
#
# A route (tests/golden's level 1 finish, repeated) is played through the
# game once with quendrik_drive and recorded; that session is then replayed
# live, at its recorded pace, by the real game with a real window under its
# own Xvfb (audio on SDL's dummy driver). Each loop finishes level 1 (door,
# key, iron door, exit), plays a moment of level 2, opens the menu with
# Escape and starts a new game; the last loop quits from the menu.
#
# Every 5 seconds the game's VmRSS is sampled from /proc. The run passes
# when the replay ends as recorded (status and hero record), nothing is
# written to standard error, and the resident memory after the first level
# (the sample at BASELINE_SECONDS, default 30) grows by less than 1 MiB up
# to the end. Figures go to standard output and to $OUT (default
# build/soak): rss.csv (seconds, KiB), summary.txt.
# Environment: BUILD (default build), OUT, BASELINE_SECONDS.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
build=${BUILD:-build}
loops=${1:-230}
out=${OUT:-$src/$build/soak}
baseline_at=${BASELINE_SECONDS:-30}

game_dir=$src/$build/game
drive=$src/$build/tools/drive/quendrik_drive
[ -x "$game_dir/quendrik" ] || { echo "soak: no game in $game_dir (build first)" >&2; exit 1; }
[ -x "$drive" ] || { echo "soak: no $drive" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
run=$out/run
cp -r "$game_dir/." "$run/"

xvfb_pid=""
game_pid=""
cleanup() {
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill "$game_pid"; fi
    if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then kill "$xvfb_pid"; fi
}
trap cleanup EXIT

# The route: first menu, story, help, level-start page; then the loops.
{
    echo "# soak route: $loops loops"
    echo "press return"
    echo "press space"
    echo "press space"
    echo "press space"
    for _ in $(seq "$loops"); do
        cat <<'EOF'
hold right 80
wait 40
hold right 11
hold down 10
press space
wait 20
hold escape 1
press up
press up
press up
press return
press space
EOF
    done
    echo "hold escape 1"
    echo "press up"
    echo "press return"
} >"$out/soak.route"

(cd "$run" && "$drive" "$out/soak.route" "$out/soak.rec") >"$out/drive.out" 2>"$out/drive.err" || {
    echo "soak: the route did not play through:" >&2
    tail -n 3 "$out/drive.err" >&2
    exit 1
}
recorded_seconds=$(awk '$1 == "delay" { s += $2 } END { printf "%d", s / 1000 }' "$out/soak.rec")
echo "soak: $loops loops recorded, $(wc -l <"$out/soak.rec") lines, about $recorded_seconds s of play"

fifo=$out/display
: >"$fifo"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$fifo" 2>"$out/xvfb.err" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$fifo" ] && break
    sleep 0.1
done
[ -s "$fifo" ] || { echo "soak: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$fifo")
unset XAUTHORITY

start=$SECONDS
(cd "$run" && exec env SDL_AUDIODRIVER=dummy ./quendrik --playback "$out/soak.rec") \
    >"$out/game.out" 2>"$out/game.err" &
game_pid=$!
echo "seconds,rss_kib" >"$out/rss.csv"
while kill -0 "$game_pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$game_pid/status" 2>/dev/null || true)
    [ -n "$rss" ] && echo "$((SECONDS - start)),$rss" >>"$out/rss.csv"
    sleep 5
done
set +e
wait "$game_pid"
status=$?
set -e
game_pid=""
elapsed=$((SECONDS - start))

expected=$(tail -n 1 "$out/soak.rec" | awk '{ print $2 }')
read -r base_t base_rss < <(awk -F, -v t="$baseline_at" 'NR > 1 && $1 >= t { print $1, $2; exit }' "$out/rss.csv")
read -r max_rss last_rss samples < <(awk -F, -v t="$baseline_at" \
    'NR > 1 && $1 >= t { if ($2 > m) m = $2; l = $2; n++ } END { print m, l, n }' "$out/rss.csv")
first_rss=$(awk -F, 'NR == 2 { print $2 }' "$out/rss.csv")
growth=$((max_rss - base_rss))
errors=$(wc -l <"$out/game.err")

{
    echo "loops: $loops, played for $elapsed s (recorded pace $recorded_seconds s)"
    echo "exit status: $status (recorded $expected)"
    echo "stderr lines: $errors"
    echo "rss samples: $samples after ${base_t}s, every 5 s"
    echo "rss first sample: $first_rss KiB"
    echo "rss after the first level (${base_t}s): $base_rss KiB"
    echo "rss highest after it: $max_rss KiB; at the end: $last_rss KiB"
    echo "rss growth after the first level: $growth KiB"
    echo "hero record at the end: $(grep -E '^(score|level reached)' "$out/game.out" | tr '\n' ' ')"
} | tee "$out/summary.txt"

ok=1
[ "$status" = "$expected" ] || { echo "soak: FAIL: status $status, recorded $expected" >&2; ok=0; }
[ "$errors" = 0 ] || { echo "soak: FAIL: the game wrote to standard error:" >&2; head -n 5 "$out/game.err" >&2; ok=0; }
[ "$growth" -lt 1024 ] || { echo "soak: FAIL: resident memory grew by $growth KiB" >&2; ok=0; }
[ "$elapsed" -ge 1800 ] || echo "soak: note: shorter than 30 minutes ($elapsed s)"
[ "$ok" = 1 ] && echo "soak: passed"
[ "$ok" = 1 ]
