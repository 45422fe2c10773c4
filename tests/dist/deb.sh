#!/usr/bin/env bash
# The Debian package, built with cpack from the build tree: its name, its
# control fields and computed library dependencies, its files, lintian
# without errors, apt's view of installing it here (simulated), and a real
# install with dpkg into a throwaway root: the game starts from there, from
# /, and is removed again without leaving a file.
#
# Environment: BUILD_DIR (the configured and built tree, with the scripted
# player tools/drive), GAME_DIR.
set -u
: "${BUILD_DIR:?BUILD_DIR must name the build tree}"
: "${GAME_DIR:?GAME_DIR must name the built game directory}"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quendrik-deb-XXXXXX")
PASSED=0
cleanup() {
    if [ "$PASSED" = 1 ] && [ -z "${QUENDRIK_KEEP:-}" ]; then rm -rf "$WORK"; else echo "[deb] kept $WORK" >&2; fi
}
trap cleanup EXIT
log() { echo "[deb] $*"; }
fail() {
    echo "[deb] FAIL: $*" >&2
    exit 1
}
for tool in cpack dpkg-deb dpkg lintian apt-get; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done

cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -n 5 "$WORK/cpack.log")"
version=$("$GAME_DIR/quendrik" --version | awk '{ print $2 }')
arch=$(dpkg --print-architecture)
deb=$WORK/pkg/quendrik_${version}_$arch.deb
[ -f "$deb" ] || fail "no quendrik_${version}_$arch.deb: $(ls "$WORK/pkg")"

# ---------------------------------------------------------------- control
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quendrik ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
depends=$(field Depends)
for lib in libc6 libsdl1.2debian libsdl-image1.2 libsdl-mixer1.2 libstdc++6; do
    echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qxF "$lib" || fail "Depends lacks $lib: $depends"
done
log "Depends: $depends"

# ---------------------------------------------------------------- files
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./||' >"$WORK/files"
for f in usr/games/quendrik usr/bin/quendrik usr/share/quendrik/tilefile \
    usr/share/quendrik/maps/level1.ppm usr/share/applications/org.quendrik.quendrik.desktop \
    usr/share/metainfo/org.quendrik.quendrik.metainfo.xml usr/share/man/man6/quendrik.6.gz \
    usr/share/doc/quendrik/copyright usr/share/doc/quendrik/changelog.gz \
    usr/share/doc/quendrik/README.md usr/share/doc/quendrik/LICENSE \
    usr/share/icons/hicolor/16x16/apps/quendrik.png usr/share/icons/hicolor/256x256/apps/quendrik.png; do
    grep -qx "$f" "$WORK/files" || fail "the package lacks $f"
done
dpkg-deb -c "$deb" | grep -q '\./usr/bin/quendrik -> \.\./games/quendrik$' ||
    fail "usr/bin/quendrik is not a link to the game in usr/games"
if grep -vE '^(usr/|$)' "$WORK/files" | grep -q .; then
    fail "files outside /usr: $(grep -vE '^(usr/|$)' "$WORK/files" | head -n 3)"
fi
if grep -E '\.(a|o|so)$|test_|CMake|/bench' "$WORK/files" | grep -q .; then
    fail "build leftovers in the package: $(grep -E '\.(a|o|so)$|test_|CMake|/bench' "$WORK/files" | head -n 3)"
fi
(cd "$GAME_DIR" && find . -type f ! -path ./quendrik | sed 's|^\./|usr/share/quendrik/|' | sort) >"$WORK/built"
grep '^usr/share/quendrik/.*[^/]$' "$WORK/files" | sort >"$WORK/packed"
diff -u "$WORK/built" "$WORK/packed" >"$WORK/data.diff" ||
    fail "the packed data differs from the built data: $(head -n 8 "$WORK/data.diff")"
log "$(grep -c '[^/]$' "$WORK/files") files, $(wc -l <"$WORK/packed") of them data"

# ---------------------------------------------------------------- lintian
lintian --fail-on error "$deb" >"$WORK/lintian.txt" 2>&1
status=$?
grep -v 'running with root privileges' "$WORK/lintian.txt" | sed 's/^/[deb] lintian: /'
[ "$status" = 0 ] || fail "lintian reports errors (status $status)"
if grep -q '^E:' "$WORK/lintian.txt"; then fail "lintian: $(grep -m1 '^E:' "$WORK/lintian.txt")"; fi

# ---------------------------------------------------------------- install
# What apt would do on this machine, simulated: every dependency resolves.
if [ "$(id -u)" = 0 ]; then
    apt-get install -s -q "$deb" >"$WORK/apt.txt" 2>&1 || fail "apt-get -s: $(tail -n 3 "$WORK/apt.txt")"
    grep -q '^Inst quendrik ' "$WORK/apt.txt" || fail "apt would not install it: $(tail -n 3 "$WORK/apt.txt")"
    log "apt-get install -s: $(grep -c '^Inst ' "$WORK/apt.txt") package(s) to install"
fi

# A throwaway root with an empty package database. The libraries the game
# needs are not in it, so the dependencies are waived there and the game
# runs on this machine's own libraries.
ROOT=$WORK/root
mkdir -p "$ROOT/var/lib/dpkg/info" "$ROOT/var/lib/dpkg/updates" "$ROOT/var/lib/dpkg/triggers"
: >"$ROOT/var/lib/dpkg/status"
dpkg --root="$ROOT" --force-depends --force-not-root -i "$deb" >"$WORK/dpkg.txt" 2>&1 ||
    fail "dpkg -i into the throwaway root: $(tail -n 3 "$WORK/dpkg.txt")"
dpkg --root="$ROOT" -s quendrik 2>/dev/null | grep -q '^Status: install ok installed' ||
    fail "dpkg does not see quendrik installed in the throwaway root"
[ -x "$ROOT/usr/games/quendrik" ] && [ -f "$ROOT/usr/share/quendrik/tilefile" ] ||
    fail "the throwaway root lacks the game or its data"
if [ -f /usr/local/share/quendrik/tilefile ] || [ -f /tilefile ]; then
    log "this machine has game data in /usr/local/share/quendrik or /: the start would prove nothing"
else
    # A session that leaves at the first menu, made by the scripted player
    # on the built game, plays back in the packaged one to its recorded end.
    drive=$BUILD_DIR/tools/drive/quendrik_drive
    [ -x "$drive" ] || fail "no scripted player at $drive"
    printf 'press escape    # the first menu: leave\n' >"$WORK/quit.route"
    (cd "$GAME_DIR" && "$drive" "$WORK/quit.route" "$WORK/quit.rec" >/dev/null 2>"$WORK/drive.err") ||
        fail "the scripted player could not record leaving the menu: $(tail -n 2 "$WORK/drive.err")"
    (cd / && env -u QUENDRIK_DATA timeout 60 "$ROOT/usr/bin/quendrik" --playback "$WORK/quit.rec" \
        --headless --fast >"$WORK/run.out" 2>"$WORK/run.err")
    status=$?
    [ "$status" = 0 ] || fail "the packaged game did not reach its menu from /: status $status: $(tail -n 2 "$WORK/run.err")"
    log "the packaged game, started as $ROOT/usr/bin/quendrik from /, reached its menu"
fi
dpkg --root="$ROOT" --force-not-root -r quendrik >>"$WORK/dpkg.txt" 2>&1 ||
    fail "dpkg -r: $(tail -n 3 "$WORK/dpkg.txt")"
left=$(find "$ROOT/usr" -type f -o -type l 2>/dev/null | head -n 3)
[ -z "$left" ] || fail "files left after removal: $left"
log "installed into and removed from $ROOT"
PASSED=1
log "passed"
