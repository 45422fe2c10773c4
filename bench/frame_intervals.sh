#!/usr/bin/env bash
# frame_intervals.sh SESSION...: the intervals between frames of play in
# recorded sessions. A frame is presented right before the pacing reads the
# clock (the only "ticks" the game asks for), so the intervals are the
# differences of consecutive ticks; gaps over a second (a page was shown)
# are left out. Prints, per session, the count, the median and the 5th and
# 95th percentiles in milliseconds.
set -eu
for f in "$@"; do
    awk '/^ticks /{ if (have && $2 - last <= 1000 && $2 >= last) print $2 - last; last = $2; have = 1 }' "$f" |
        sort -n | awk -v name="$f" '{ v[NR] = $1 }
            END {
                if (NR == 0) { print name ": no frames"; exit }
                p5 = v[int(0.05 * (NR - 1)) + 1]; p50 = v[int(0.5 * (NR - 1)) + 1]; p95 = v[int(0.95 * (NR - 1)) + 1]
                printf "%s: %d intervals, median %d ms, 5th percentile %d ms, 95th percentile %d ms\n", name, NR, p50, p5, p95
            }'
done
