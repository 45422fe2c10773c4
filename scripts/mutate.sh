#!/usr/bin/env bash
# Mutation run: makes single-line faults in the game's code (src/game,
# src/play, src/platform), one at a time, and runs the tests that need no X
# server (ctest labels unit and golden) on each. A fault the tests pass with
# has survived: it shows a place the tests do not look at (or a fault that
# changes nothing). Not part of ./test or CI: 60 faults take about half an
# hour on two cores.
#
#   scripts/mutate.sh [--seed N] [--count N]      faults chosen at random
#   scripts/mutate.sh --list FILE                 the faults in FILE
#   scripts/mutate.sh --candidates                every fault it could make
#
# A fault is "FILE:LINE:KIND", KIND one of
#   delete    the statement on the line is removed
#   flip      the first == != < <= > >= on the line turns into its opposite
#   logic     the first && or || turns into the other
#   sign      the first binary + or - turns into the other
#   number    the first whole number on the line grows by one
#   truth     the first true or false turns into the other
# (--list takes these lines, "#" remarks and blank lines aside.) The random
# choice is the same for the same seed and the same tree.
#
# The run works on a copy of the committed tree (git ls-files, with the
# working tree's changes) in its own build folder, so the checkout is never
# touched. It prints one line per fault (caught, SURVIVED, or did not build:
# a fault the compiler refuses is no test of the tests and is not counted),
# then the figure and the survivors. Environment: WORK (default
# build-mutate), JOBS (default nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
work=${WORK:-$src/build-mutate}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
seed=1
count=60
list=""
only_candidates=0
while [ $# -gt 0 ]; do
    case $1 in
    --seed) seed=$2; shift 2 ;;
    --count) count=$2; shift 2 ;;
    --list) list=$2; shift 2 ;;
    --candidates) only_candidates=1; shift ;;
    *) echo "usage: scripts/mutate.sh [--seed N] [--count N] | --list FILE | --candidates" >&2; exit 64 ;;
    esac
done

# candidates: every FILE:LINE:KIND that applies, in a fixed order. Lines of
# comments, preprocessor lines and lines with a string or character literal
# are left alone (a fault there is a fault in a message, or does not build).
candidates() {
    git ls-files 'src/game/*.cpp' 'src/play/*.cpp' 'src/platform/*.cpp' | sort | while read -r f; do
        awk -v f="$f" '
            /^[ \t]*(\/\/|#|\*|\/\*)/ { next }
            /["'\'']/ { next }
            {
                line = $0
                sub(/\/\/.*/, "", line)
                if (line ~ /^[ \t]+[a-z_A-Z(*].*;[ \t]*$/ && line !~ /^[ \t]*(return|case|default)([ \t;:(]|$)/ &&
                    line !~ /[{}]/ && line !~ /^[ \t]*(int|bool|const|auto|std::|Uint|SDL_[A-Z][a-z]+[ *]|[A-Z][A-Za-z]* [a-z_]+ *[=;({])/)
                    print f ":" NR ":delete"
                if (line ~ / (==|!=|<|<=|>|>=) /) print f ":" NR ":flip"
                if (line ~ / (&&|\|\|) /) print f ":" NR ":logic"
                if (line ~ /[a-z_0-9)\]] [-+] [a-z_0-9(]/) print f ":" NR ":sign"
                if (line ~ /(^|[^A-Za-z_0-9.])[0-9]+([^A-Za-z_0-9.]|$)/) print f ":" NR ":number"
                if (line ~ /(^|[^A-Za-z_])(true|false)([^A-Za-z_]|$)/) print f ":" NR ":truth"
            }' "$f"
    done
}

# mutate FILE LINE KIND: rewrites that one line of FILE (in the copy).
mutate() {
    perl -i -pe '
        BEGIN { ($n, $k) = (shift, shift) }
        if ($. == $n) {
            if    ($k eq "delete") { $_ = "\n" }
            elsif ($k eq "flip")   { s/ (==|!=|<=|>=|<|>) / " " . {"==" => "!=", "!=" => "==", "<" => ">=", "<=" => ">", ">" => "<=", ">=" => "<"}->{$1} . " " /e }
            elsif ($k eq "logic")  { s/ (&&|\|\|) / " " . ($1 eq "&&" ? "||" : "&&") . " " /e }
            elsif ($k eq "sign")   { s/([a-z_0-9)\]]) ([-+]) ([a-z_0-9(])/"$1 " . ($2 eq "+" ? "-" : "+") . " $3"/e }
            elsif ($k eq "number") { s/(^|[^A-Za-z_0-9.])([0-9]+)(?=[^A-Za-z_0-9.]|$)/$1 . ($2 + 1)/e }
            elsif ($k eq "truth")  { s/(^|[^A-Za-z_])(true|false)(?=[^A-Za-z_]|$)/$1 . ($2 eq "true" ? "false" : "true")/e }
        }' "$2" "$3" "$1"
}

if [ "$only_candidates" = 1 ]; then
    candidates
    exit 0
fi

if [ -n "$list" ]; then
    faults=$(grep -vE '^[[:space:]]*(#|$)' "$list")
else
    # Each candidate gets a number from awk's generator, seeded; the lowest win.
    faults=$(candidates | awk -v seed="$seed" 'BEGIN { srand(seed) } { printf "%.9f\t%s\n", rand(), $0 }' |
        sort -n | awk -v n="$count" 'NR <= n' | cut -f2)
fi
total=$(echo "$faults" | grep -c .)

# The copy and its build.
mkdir -p "$work"
copy=$work/src
rm -rf "$copy"
mkdir -p "$copy"
git ls-files -z | (cd "$src" && xargs -0 cp --parents -t "$copy")
if [ ! -f "$work/build/CMakeCache.txt" ]; then
    cmake -S "$copy" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DQUENDRIK_TESTS=ON \
        -DQUENDRIK_BENCH=OFF -DQUENDRIK_WERROR=OFF >"$work/configure.log" 2>&1 ||
        { echo "configure failed: $work/configure.log" >&2; exit 1; }
fi
echo "building the unchanged tree in $work/build ..."
cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 ||
    { echo "the unchanged tree does not build: $work/build.log" >&2; exit 1; }
# The tests first pass on the unchanged tree, or the run means nothing.
if ! (cd "$work/build" && ctest -j "$jobs" -L 'unit|golden' >"$work/clean.log" 2>&1); then
    echo "the unchanged tree fails its tests: $work/clean.log" >&2
    exit 1
fi

caught=0
survived=0
stillborn=0
survivors=()
n=0
while IFS=: read -r file line kind; do
    n=$((n + 1))
    target=$copy/$file
    cp "$target" "$work/original"
    mutate "$target" "$line" "$kind"
    was=$(sed -n "${line}p" "$work/original" | sed 's/^[[:space:]]*//')
    now=$(sed -n "${line}p" "$target" | sed 's/^[[:space:]]*//')
    if [ "$was" = "$now" ]; then
        verdict="no change"
        stillborn=$((stillborn + 1))
    elif ! cmake --build "$work/build" -j "$jobs" >"$work/fault.log" 2>&1; then
        verdict="did not build"
        stillborn=$((stillborn + 1))
    elif (cd "$work/build" && timeout 900 ctest -j "$jobs" -L 'unit|golden' --stop-on-failure --timeout 120 \
        >"$work/fault.log" 2>&1); then
        verdict="SURVIVED"
        survived=$((survived + 1))
        survivors+=("$file:$line:$kind   $was  ->  $now")
    else
        # The first failed test (ctest lists the skipped ones before them).
        verdict="caught by $(sed -n '/tests FAILED/,$p' "$work/fault.log" | grep -m1 -oE '[0-9]+ - [^ ]+' |
            sed 's/^[0-9]* - //')"
        caught=$((caught + 1))
    fi
    cp "$work/original" "$target"
    printf '%3d/%d %s:%s:%s  %s\n' "$n" "$total" "$file" "$line" "$kind" "$verdict"
done <<<"$faults"
# Leave the build as the unchanged tree.
cmake --build "$work/build" -j "$jobs" >/dev/null 2>&1 || true

tried=$((caught + survived))
echo
if [ "$tried" -gt 0 ]; then
    echo "$tried faults built: $caught caught, $survived survived ($((100 * caught / tried))% caught); $stillborn did not build or changed nothing"
else
    echo "no fault built ($stillborn did not build or changed nothing)"
fi
for s in "${survivors[@]}"; do echo "  survived: $s"; done
