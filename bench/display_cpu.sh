#!/usr/bin/env bash
# display_cpu.sh [RUNS]: the CPU share of one core that the game takes while
# it plays 30 seconds (bench/play30.route, recorded once with quendrik_drive)
# at scales 1 to 4 and fullscreen, in a window of a private Xvfb with a
# 3840x2160 screen. Each run plays the session back at its recorded pace and
# is timed by /usr/bin/time -v; prints user + system seconds over wall
# seconds for every run. Needs Xvfb and a built tree in build/.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
game=$here/build/game
drive=$here/build/tools/drive/quendrik_drive
[ -x "$game/quendrik" ] && [ -x "$drive" ] || { echo "build the game first (build/)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quendrik-display-cpu-XXXXXX")
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
(cd "$game" && "$drive" "$here/bench/play30.route" "$work/play30.rec") >/dev/null
: >"$work/display"
Xvfb -displayfd 3 -screen 0 3840x2160x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$work/display") SDL_AUDIODRIVER=dummy
for choice in "--scale 1" "--scale 2" "--scale 3" "--scale 4" "--fullscreen"; do
    for r in $(seq "$runs"); do
        # shellcheck disable=SC2086
        (cd "$game" && /usr/bin/time -v ./quendrik --playback "$work/play30.rec" $choice) \
            >/dev/null 2>"$work/time"
        awk -v c="$choice" -F': ' '/User time/{u=$2} /System time/{s=$2} /Elapsed/{n=split($2,t,":"); w=t[n]+60*t[n-1]}
            /Maximum resident/{m=$2} END{printf "%-13s cpu %.2f s, wall %.1f s, %.1f %% of a core, peak %.1f MiB\n", c, u+s, w, 100*(u+s)/w, m/1024}' "$work/time"
    done
done
