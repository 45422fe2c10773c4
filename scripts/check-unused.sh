#!/usr/bin/env bash
# Fails when a function of the game (src/, font/) is never called. The
# operations in scripts/unused-keep.txt are kept on purpose although the game
# does not call them; each line there says why.
set -euo pipefail
cd "$(dirname "$0")/.."
keep=scripts/unused-keep.txt
includes=()
for d in src/*/ font/; do includes+=(-I "$d"); done
report=$(cppcheck --enable=unusedFunction --quiet --template='{file}:{line}: {message}' \
    "${includes[@]}" src font 2>&1 || true)
unused=$(printf '%s\n' "$report" | sed -n "s/^\(.*\): The function '\(.*\)' is never used.*/\2 \1/p")
status=0
while read -r name where; do
    [ -n "$name" ] || continue
    if ! grep -q "^$name\b" "$keep"; then
        echo "$where: $name is never called (remove it, or list it in $keep with the reason)"
        status=1
    fi
done <<<"$unused"
# A kept name that is called again no longer needs its line. Only a
# warning: cppcheck has been seen to leave a kept name out of one run of the
# report, and a stale line hides nothing.
while read -r name _; do
    case "$name" in ''|'#'*) continue ;; esac
    if ! printf '%s\n' "$unused" | grep -q "^$name "; then
        echo "$keep: warning: $name was not reported as unused; drop its line if it is called now"
    fi
done <"$keep"
exit $status
