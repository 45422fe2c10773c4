#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz/ for SECONDS each (default 20), two at a
# time, each from the kept inputs in tests/corpus/<target>/ (read only: new
# inputs go to a temporary folder). A fault ends the script with status 1 and
# leaves the input under build-fuzz/artifacts/<target>/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
root="$PWD"
bin="$root/build-fuzz/tests/fuzz"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for f in "$bin"/fuzz_*; do
        [ -x "$f" ] && targets+=("$(basename "$f" | sed 's/^fuzz_//')")
    done
fi
work=$(mktemp -d /tmp/quendrik-fuzz-run-XXXXXX)
trap 'rm -rf "$work"' EXIT

run_one() {
    local t="$1"
    mkdir -p "$work/$t" "$root/build-fuzz/artifacts/$t"
    "$bin/fuzz_$t" -max_total_time="$seconds" -timeout=5 -max_len=32768 \
        -artifact_prefix="$root/build-fuzz/artifacts/$t/" \
        "$work/$t" "$root/tests/corpus/$t" >"$work/$t.log" 2>&1
    local rc=$?
    local runs
    runs=$(grep -o 'Done [0-9]* runs' "$work/$t.log" | tail -1)
    if [ $rc -eq 0 ]; then
        echo "fuzz_$t: ${runs:-no runs} in ${seconds} s, no fault"
    else
        echo "fuzz_$t: FAULT (status $rc); input kept in build-fuzz/artifacts/$t/" >&2
        grep -E 'ERROR|SUMMARY|#[0-9]+ in ' "$work/$t.log" | head -20 >&2
    fi
    return $rc
}

status=0
pids=()
names=()
for t in "${targets[@]}"; do
    run_one "$t" &
    pids+=($!)
    names+=("$t")
    if [ ${#pids[@]} -ge 2 ]; then
        wait "${pids[0]}" || status=1
        pids=("${pids[@]:1}")
    fi
done
for p in "${pids[@]}"; do
    wait "$p" || status=1
done
exit $status
