#!/usr/bin/env bash
# Every picture README.md shows is the current build's: scripts/readme-pictures.sh
# makes them all again in a scratch folder, and each must be the one in
# docs/ pixel for pixel, and README must show no picture the script does not
# make. A picture that differs is named with the command that refreshes it.
#
# Environment: BUILD_DIR (the built tree), SOURCE_DIR.
set -u
: "${BUILD_DIR:?BUILD_DIR must name the build tree}"
: "${SOURCE_DIR:?SOURCE_DIR must name the source tree}"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quendrik-readme-pictures-XXXXXX")
PASSED=0
cleanup() {
    if [ "$PASSED" = 1 ] && [ -z "${QUENDRIK_KEEP:-}" ]; then rm -rf "$WORK"; else echo "[readme_pictures] kept $WORK" >&2; fi
}
trap cleanup EXIT
log() { echo "[readme_pictures] $*"; }
fail() {
    echo "[readme_pictures] FAIL: $*" >&2
    exit 1
}
command -v compare >/dev/null || fail "compare (ImageMagick) is not installed"

grep -o '](docs/[^)]*\.png)' "$SOURCE_DIR/README.md" | sed 's/^](docs\///; s/)$//' | sort -u >"$WORK/shown"
[ -s "$WORK/shown" ] || fail "README shows no picture from docs/"

# differing DIR: the pictures README shows that differ between DIR and docs/.
differing() {
    local name n
    while read -r name; do
        [ -f "$1/$name" ] || {
            echo "$name (README shows it, the script does not make it)"
            continue
        }
        n=$(compare -metric AE "$1/$name" "$SOURCE_DIR/docs/$name" null: 2>&1)
        [ "$n" = 0 ] || echo "$name ($n pixels differ)"
    done <"$WORK/shown"
}

BUILD_DIR=$BUILD_DIR bash "$SOURCE_DIR/scripts/readme-pictures.sh" "$WORK/made" >"$WORK/made.log" 2>&1 ||
    fail "scripts/readme-pictures.sh failed: $(tail -n 3 "$WORK/made.log")"
differing "$WORK/made" >"$WORK/diff"
if [ -s "$WORK/diff" ]; then
    # Once more, in case the game was stopped a frame late.
    rm -rf "$WORK/made"
    BUILD_DIR=$BUILD_DIR bash "$SOURCE_DIR/scripts/readme-pictures.sh" "$WORK/made" >"$WORK/made.log" 2>&1 ||
        fail "scripts/readme-pictures.sh failed: $(tail -n 3 "$WORK/made.log")"
    differing "$WORK/made" >"$WORK/diff"
fi
[ ! -s "$WORK/diff" ] ||
    fail "README's pictures are not the current build's: $(tr '\n' ';' <"$WORK/diff") refresh them with scripts/readme-pictures.sh"
log "$(wc -l <"$WORK/shown") pictures in README, each the current build's"
PASSED=1
log "passed"
