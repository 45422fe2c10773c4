#!/usr/bin/env bash
# The game as a new user meets it, on a minimal Debian 12 (mmdebstrap's
# minbase, from the Debian archive that this machine's apt sources name):
#
#   1. a fresh root with a clean copy of the source tree: ./play --version as
#      root installs the packages ./play lists and builds the game; ./play
#      --help again installs and rebuilds nothing; README's package command
#      then makes the Debian package;
#   2. a second fresh root: that package installed with apt-get, pulling in
#      its dependencies; as an ordinary user, from /, quendrik --version and
#      a golden session headless play as in the build tree; the installed
#      desktop entry and metainfo pass their validators without a remark;
#      the installed game comes up at its menu in this test's X server;
#   3. piuparts installs, removes and purges the package in a clean root of
#      its own and finds nothing left behind.
#
# The minimal root is made once and kept as a tarball below
# $XDG_CACHE_HOME/quendrik (QUENDRIK_ROOT_CACHE to choose), remade after a
# week or when the apt sources change. Without root, or without a Debian 12
# archive among the apt sources, or when it cannot be reached, the test is
# skipped with the reason.
#
# Environment: BUILD_DIR, GAME_DIR (the host's built game, for its version),
# SOURCE_DIR (a git checkout: its tracked files, as they are, are copied).
. "$(dirname "$0")/../game/lib.sh" # work dir, Xvfb, key and screenshot helpers
TIMEOUT=${QUENDRIK_TEST_TIMEOUT:-60}

[ "$(id -u)" = 0 ] || skip "making a Debian root and changing into it needs root"
for tool in mmdebstrap piuparts git unshare chroot tar desktop-file-validate appstreamcli xdotool Xvfb; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
SUITE=bookworm
step() { # NAME: logs the seconds since the last step
    log "$1 ($((SECONDS - STEP_START)) s)"
    STEP_START=$SECONDS
}
STEP_START=$SECONDS

# ---------------------------------------------------------------- the archive
# debian_sources : a one-line apt source ("deb URI SUITE main") for every
# enabled entry of this machine's apt sources, either format, whose suite is
# $SUITE or one of its -updates and -security suites.
debian_sources() {
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed 's/#.*//' "$f" | awk -v c="$SUITE" '
            $1 == "deb" {
                i = 2
                if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                if ($(i + 1) == c || index($(i + 1), c "-") == 1) print "deb " $i " " $(i + 1) " main"
            }'
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk -v c="$SUITE" '
            function flush(   n, i, j, u, s) {
                if (types ~ /(^| )deb( |$)/ && enabled != "no") {
                    n = split(uris, u, " "); split(suites, s, " ")
                    for (i = 1; i <= n; i++) for (j = 1; j in s; j++)
                        if (s[j] == c || index(s[j], c "-") == 1) print "deb " u[i] " " s[j] " main"
                }
                types = ""; uris = ""; suites = ""; enabled = ""
            }
            /^[ \t]*#/ { next }
            /^[ \t]*$/ { flush(); next }
            { key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "") }
            key == "types" { types = $0 }
            key == "uris" { uris = $0 }
            key == "suites" { suites = $0 }
            key == "enabled" { enabled = tolower($0) }
            END { flush() }' "$f"
    done
}
debian_sources | awk '!seen[$0]++' >"$WORK/sources.list"
[ -s "$WORK/sources.list" ] || skip "no Debian $SUITE archive among this machine's apt sources"

# ---------------------------------------------------------------- the base root
# What apt says when the archive cannot be reached.
UNREACHABLE='Failed to fetch|Could not resolve|Temporary failure resolving|Unable to connect|Network is unreachable|Connection (refused|failed|timed out)'
CACHE=${QUENDRIK_ROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quendrik}
mkdir -p "$CACHE" || fail "cannot make the cache folder $CACHE"
BASE=$CACHE/$SUITE-minbase-$(md5sum <"$WORK/sources.list" | cut -c1-12).tar.gz
if [ -f "$BASE" ] && [ -n "$(find "$BASE" -mtime -7)" ] && tar -tzf "$BASE" ./etc/os-release >/dev/null 2>&1; then
    log "the minimal $SUITE root from $BASE"
else
    log "making a minimal $SUITE root from: $(awk '{ print $2, $3 }' "$WORK/sources.list" | tr '\n' ' ')"
    # Made under a name of its own and renamed into place, so a test running
    # beside this one never unpacks half a tarball.
    part=$(mktemp "$CACHE/.part-XXXXXX") && rm -f "$part" && part=$part.tar.gz
    if ! mmdebstrap --variant=minbase "$SUITE" "$part" "$WORK/sources.list" \
        >"$WORK/mmdebstrap.log" 2>&1; then
        rm -f "$part"
        if grep -qE "$UNREACHABLE" "$WORK/mmdebstrap.log"; then
            skip "the Debian archive cannot be reached: $(grep -m1 -E "$UNREACHABLE" "$WORK/mmdebstrap.log")"
        fi
        fail "mmdebstrap failed: $(tail -n 3 "$WORK/mmdebstrap.log")"
    fi
    mv "$part" "$BASE"
    # Roots made from other apt sources, and leftovers of stopped runs a day old.
    find "$CACHE" -maxdepth 1 -name "$SUITE-minbase-*.tar.gz" ! -path "$BASE" -delete
    find "$CACHE" -maxdepth 1 -name '.part-*' -mmin +1440 -delete
    step "made the minimal root, $(du -m "$BASE" | cut -f1) MiB packed"
fi

# new_root DIR: a fresh root unpacked from the base.
new_root() {
    mkdir -p "$1" && tar -C "$1" -xzf "$BASE" || fail "cannot unpack $BASE into $1"
}
# in_root DIR COMMAND: runs the shell COMMAND as root in DIR, with its own
# /proc, this machine's /dev and name server, and a clean environment.
in_root() {
    unshare --mount --pid --fork --kill-child bash -c '
        r=$1
        mount -t proc proc "$r/proc" && mount --rbind /dev "$r/dev" && mount -t sysfs sys "$r/sys" || exit 125
        cp /etc/resolv.conf "$r/etc/resolv.conf"
        exec chroot "$r" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            HOME=/root LANG=C.UTF-8 ${DISPLAY:+DISPLAY=$DISPLAY} /bin/bash -c "$2"' in_root "$1" "$2"
}
# as_player DIR COMMAND: the shell COMMAND as the ordinary user "player", from /.
as_player() {
    in_root "$1" "cd / && exec setpriv --reuid=1000 --regid=1000 --clear-groups env HOME=/home/player \
        USER=player PATH=/usr/local/bin:/usr/bin:/bin:/usr/games bash -c '$2'"
}

# ---------------------------------------------------------------- 1. build
R1=$WORK/root1
new_root "$R1"
mkdir -p "$R1/root/quendrik"
# The tracked files as they are in the working tree (a clean clone of it).
(cd "$SOURCE_DIR" && git ls-files -z | while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -C "$R1/root/quendrik" -xf - || fail "cannot copy the source tree"
[ -x "$R1/root/quendrik/play" ] || fail "the copied tree has no ./play"
step "a fresh root with a clean copy of the source tree"

# The root may come from the cache while the archive cannot be reached now:
# apt-get update tells (and its lists are removed again, for ./play to fetch).
if ! in_root "$R1" 'apt-get -q update --error-on=any' >"$WORK/update.out" 2>&1; then
    grep -qE "$UNREACHABLE" "$WORK/update.out" &&
        skip "the Debian archive cannot be reached: $(grep -m1 -E "$UNREACHABLE" "$WORK/update.out")"
    fail "apt-get update in the fresh root: $(tail -n 3 "$WORK/update.out")"
fi
find "$R1/var/lib/apt/lists" -type f -delete
in_root "$R1" 'cd /root/quendrik && ./play --version' >"$WORK/play1.out" 2>&1 ||
    fail "./play --version in the fresh root: $(tail -n 5 "$WORK/play1.out")"
want=$("$GAME_DIR/quendrik" --version)
[ "$(tail -n 1 "$WORK/play1.out")" = "$want" ] ||
    fail "./play --version ended with \"$(tail -n 1 "$WORK/play1.out")\", not \"$want\""
grep -q '^Installing Debian packages: ' "$WORK/play1.out" || fail "./play installed nothing in a fresh root"
step "./play --version installed, built and ran the game: $(grep -v '^Installing' "$WORK/play1.out" | tr '\n' '|')"

in_root "$R1" 'cd /root/quendrik && ./play --help' >"$WORK/play2.out" 2>&1 ||
    fail "./play --help the second time: $(tail -n 5 "$WORK/play2.out")"
grep -q '^Usage: quendrik' "$WORK/play2.out" || fail "./play --help printed no usage"
if grep -E '^(Installing|Configuring|The last configure)' "$WORK/play2.out"; then
    fail "./play --help the second time installed or configured again"
fi
if grep -E 'Building|Linking|Generating' "$R1/root/quendrik/build/play-build.log" | grep -q .; then
    fail "./play --help the second time rebuilt: $(grep -m2 -E 'Building|Linking|Generating' "$R1/root/quendrik/build/play-build.log")"
fi
step "./play --help again installed and rebuilt nothing"

# README's package command, as README writes it.
pkg_cmd=$(sed -n 's/^    \((cd build && cpack [^#]*\).*/\1/p' "$SOURCE_DIR/README.md" | sed 's/ *$//')
[ -n "$pkg_cmd" ] || fail "README has no package command (cd build && cpack ...)"
in_root "$R1" "cd /root/quendrik && $pkg_cmd" >"$WORK/cpack.out" 2>&1 ||
    fail "README's \"$pkg_cmd\" after ./play: $(tail -n 5 "$WORK/cpack.out")"
version=$(echo "$want" | awk '{ print $2 }')
arch=$(dpkg --print-architecture)
deb=quendrik_${version}_$arch.deb
[ -f "$R1/root/quendrik/build/$deb" ] || fail "\"$pkg_cmd\" made no build/$deb: $(tail -n 2 "$WORK/cpack.out")"
cp "$R1/root/quendrik/build/$deb" "$WORK/$deb"
step "\"$pkg_cmd\" made $deb"

# ---------------------------------------------------------------- 2. install
R2=$WORK/root2
new_root "$R2"
rm -rf "$R1"
cp "$WORK/$deb" "$R2/tmp/$deb"
in_root "$R2" "apt-get -q update && apt-get -q install -y --no-install-recommends /tmp/$deb" \
    >"$WORK/apt.out" 2>&1 || fail "apt-get install ./$deb in a fresh root: $(tail -n 5 "$WORK/apt.out")"
step "apt-get installed $deb and $(grep -c '^Setting up' "$WORK/apt.out") packages in all"

echo 'player:x:1000:1000:Player:/home/player:/bin/bash' >>"$R2/etc/passwd"
echo 'player:x:1000:' >>"$R2/etc/group"
mkdir -p "$R2/home/player" && chown 1000:1000 "$R2/home/player"
got=$(as_player "$R2" 'quendrik --version' 2>&1) || fail "quendrik --version as a user: $got"
[ "$got" = "$want" ] || fail "the installed quendrik --version says \"$got\", not \"$want\""

# A golden session plays back in the installed game as in the build tree.
golden=level1_exit
mkdir -p "$R2/tmp/golden"
cp "$SOURCE_DIR/tests/golden/$golden.rec" "$R2/tmp/golden/"
as_player "$R2" "quendrik --playback /tmp/golden/$golden.rec --headless --fast --frame-digests \
    /home/player/frames >/home/player/out 2>/home/player/err; echo exit status: \$? >>/home/player/out" ||
    fail "could not play the golden session as a user"
diff -u "$SOURCE_DIR/tests/golden/$golden.expected" "$R2/home/player/out" >"$WORK/golden.diff" ||
    fail "the golden session $golden in the installed game: $(head -n 12 "$WORK/golden.diff"; tail -n 3 "$R2/home/player/err")"
cmp -s "$SOURCE_DIR/tests/golden/$golden.frames" "$R2/home/player/frames" ||
    fail "the golden session $golden presents other pictures in the installed game"
step "as a user, from /: $got, and the golden session $golden plays as recorded"

desktop=$(ls "$R2"/usr/share/applications/*.desktop)
meta=$(ls "$R2"/usr/share/metainfo/*.metainfo.xml)
desktop-file-validate "$desktop" >"$WORK/desktop.txt" 2>&1 && [ ! -s "$WORK/desktop.txt" ] ||
    fail "desktop-file-validate ${desktop#"$R2"}: $(head -n 3 "$WORK/desktop.txt")"
appstreamcli validate --no-net --pedantic --strict "$meta" >"$WORK/appstream.txt" 2>&1 ||
    fail "appstreamcli ${meta#"$R2"}: $(head -n 4 "$WORK/appstream.txt")"
if grep -E '^[EWIP]:' "$WORK/appstream.txt"; then fail "appstreamcli has remarks on ${meta#"$R2"}"; fi
step "desktop-file-validate and appstreamcli validate --no-net --pedantic: no remark"

# lib.sh has started this test's Xvfb; the game in the root reaches it
# through its abstract socket (the root shares this machine's network).
(as_player "$R2" "SDL_AUDIODRIVER=dummy exec quendrik" >"$WORK/game.out" 2>"$WORK/game.err") &
GAME_PID=$!
wait_window
wait_page menu
save_shot installed-menu
key Escape
expect_exit 0
step "the installed game came up at its menu in this test's X server and left with Escape"

# ---------------------------------------------------------------- 3. piuparts
# Install, remove and purge in a clean root made from the same base; every
# file the package or its scripts leave behind fails it.
piuparts --basetgz="$BASE" --keep-sources-list --distribution="$SUITE" --no-upgrade-test \
    --tmpdir="$WORK" --log-file="$WORK/piuparts.log" "$WORK/$deb" >/dev/null 2>&1 ||
    fail "piuparts: $(grep -E '^[0-9:]+ (ERROR|FAIL)' "$WORK/piuparts.log" | head -n 5)"
grep -q 'PASS: All tests' "$WORK/piuparts.log" || fail "piuparts did not pass: $(tail -n 3 "$WORK/piuparts.log")"
step "piuparts: install, remove and purge leave nothing behind"
pass
