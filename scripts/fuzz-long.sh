#!/usr/bin/env bash
# Long fuzz runs, outside the gate: every target of build-fuzz/ (or the ones
# named) for SECONDS each with two libFuzzer workers and a random seed,
# starting from tests/corpus/<target>/; new inputs are kept in
# build-fuzz/work/<target>/ for the next long run. Prints each target's
# inputs tried, for the figures in docs/RELIABILITY.md. A fault ends the
# script with status 1 and leaves the input under build-fuzz/artifacts/<target>/.
#   scripts/fuzz-long.sh SECONDS [TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:?usage: scripts/fuzz-long.sh SECONDS [TARGET...]}"
shift
root="$PWD"
bin="$root/build-fuzz/tests/fuzz"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for f in "$bin"/fuzz_*; do
        [ -x "$f" ] && targets+=("$(basename "$f" | sed 's/^fuzz_//')")
    done
fi
status=0
for t in "${targets[@]}"; do
    mkdir -p "$root/build-fuzz/work/$t" "$root/build-fuzz/artifacts/$t"
    log="$root/build-fuzz/work/$t.log"
    "$bin/fuzz_$t" -fork=2 -max_total_time="$seconds" -timeout=5 -max_len=32768 \
        -artifact_prefix="$root/build-fuzz/artifacts/$t/" \
        "$root/build-fuzz/work/$t" "$root/tests/corpus/$t" >"$log" 2>&1
    rc=$?
    execs=$(grep -o 'exec/s: [0-9]*\|execs: [0-9]*' "$log" | tail -1)
    runs=$(grep -oE '#[0-9]+' "$log" | tail -1)
    if [ $rc -eq 0 ]; then
        echo "fuzz_$t: $seconds s, ${runs:-?} inputs ($execs), no fault"
    else
        echo "fuzz_$t: FAULT (status $rc); input kept in build-fuzz/artifacts/$t/" >&2
        grep -E 'ERROR|SUMMARY|#[0-9]+ in ' "$log" | head -20 >&2
        status=1
    fi
done
exit $status
