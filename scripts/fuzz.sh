#!/usr/bin/env bash
# The fuzz gate of ./test: every fuzz target of build-fuzz/ for a fixed number
# of inputs from a fixed seed (the counts below, each some 15 seconds on one
# core), two at a time, each from the kept inputs in tests/corpus/<target>/
# (read only: new inputs go to a temporary folder). The same inputs are tried
# on every run, so a run that passes today passes tomorrow on the same code,
# and a fault it finds is found again. A fault ends the script with status 1
# and leaves the input under build-fuzz/artifacts/<target>/.
#   scripts/fuzz.sh [TARGET...]
# Long runs, by time and with a random seed, are scripts/fuzz-long.sh.
set -uo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
bin="$root/build-fuzz/tests/fuzz"

# Inputs per target in the gate, and the seed.
seed=1
runs_for() {
    case "$1" in
    level) echo 25000 ;;
    tilefile) echo 12000 ;;
    fontdata) echo 35000 ;;
    samplelist) echo 50000 ;;
    sfont) echo 450000 ;;
    sayings) echo 400 ;;
    settings) echo 6000 ;;
    scores) echo 250000 ;;
    session) echo 150000 ;;
    *) echo 100000 ;;
    esac
}

# libFuzzer takes words for its mutations from the values the code compares,
# pointers among them: with the addresses laid out afresh on every start
# (ASLR) the same seed would try other inputs after a while. Without it, and
# without reloading the corpus folder as it grows, every run is the same.
same_addresses=""
if setarch -R true 2>/dev/null; then same_addresses="setarch -R"; fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for f in "$bin"/fuzz_*; do
        [ -x "$f" ] && targets+=("$(basename "$f" | sed 's/^fuzz_//')")
    done
fi
work=$(mktemp -d /tmp/quendrik-fuzz-run-XXXXXX)
trap 'rm -rf "$work"' EXIT

run_one() {
    local t="$1" runs start took
    runs=$(runs_for "$t")
    mkdir -p "$work/$t" "$root/build-fuzz/artifacts/$t"
    start=$(date +%s)
    $same_addresses "$bin/fuzz_$t" -seed="$seed" -runs="$runs" -reload=0 -timeout=5 -max_len=32768 \
        -artifact_prefix="$root/build-fuzz/artifacts/$t/" \
        "$work/$t" "$root/tests/corpus/$t" >"$work/$t.log" 2>&1
    local rc=$?
    took=$(($(date +%s) - start))
    if [ $rc -eq 0 ]; then
        echo "fuzz_$t: $runs inputs from seed $seed in $took s, no fault"
    else
        echo "fuzz_$t: FAULT (status $rc); input kept in build-fuzz/artifacts/$t/" >&2
        grep -E 'ERROR|SUMMARY|#[0-9]+ in ' "$work/$t.log" | head -20 >&2
    fi
    return $rc
}

status=0
pids=()
for t in "${targets[@]}"; do
    run_one "$t" &
    pids+=($!)
    if [ ${#pids[@]} -ge 2 ]; then
        wait "${pids[0]}" || status=1
        pids=("${pids[@]:1}")
    fi
done
for p in "${pids[@]}"; do
    wait "$p" || status=1
done
exit $status
