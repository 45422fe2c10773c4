#!/usr/bin/env bash
# The game installed with `cmake --install` into a private prefix: every file
# in its place, the installed data the same as the built data, icons at each
# size, the desktop entry, the metainfo and the manual page passing their
# validators, and the installed game started from / with nothing pointing at
# its data coming up at its menu. Without its data it stops with one line.
#
# Environment: BUILD_DIR (the configured and built tree), GAME_DIR, SOURCE_DIR.
. "$(dirname "$0")/../game/lib.sh" # work dir, Xvfb, key and screenshot helpers
: "${BUILD_DIR:?BUILD_DIR must name the build tree}"

for tool in desktop-file-validate appstreamcli man identify; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done

P=$WORK/prefix
cmake --install "$BUILD_DIR" --prefix "$P" >"$WORK/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 3 "$WORK/install.log")"

# ---------------------------------------------------------------- the files
for f in bin/quendrik share/quendrik/tilefile share/quendrik/maps/level1.ppm \
    share/quendrik/font/fontdata share/quendrik/data/druxism.txt \
    share/quendrik/data/sounds/samples/samplelist \
    share/applications/org.quendrik.quendrik.desktop \
    share/metainfo/org.quendrik.quendrik.metainfo.xml share/man/man6/quendrik.6.gz \
    share/doc/quendrik/README.md share/doc/quendrik/LICENSE share/doc/quendrik/copyright \
    share/doc/quendrik/changelog.gz; do
    [ -f "$P/$f" ] || fail "cmake --install left out $f"
done
[ -x "$P/bin/quendrik" ] || fail "the installed binary cannot be run"
# The data is the built data, less the binary that lives beside it in the build.
(cd "$GAME_DIR" && find . -type f ! -path ./quendrik | sort) >"$WORK/built.list"
(cd "$P/share/quendrik" && find . -type f | sort) >"$WORK/installed.list"
diff -u "$WORK/built.list" "$WORK/installed.list" >"$WORK/list.diff" ||
    fail "the installed data differs from the built data: $(head -n 8 "$WORK/list.diff")"
if find "$P/share/quendrik" -type f -perm /111 | grep -q .; then
    fail "executable data files: $(find "$P/share/quendrik" -type f -perm /111 | head -n 3)"
fi
log "$(wc -l <"$WORK/installed.list") data files installed"

# Icons: square RGBA pictures of the hero, transparent round him.
for s in 16 22 24 32 48 64 128 256; do
    icon=$P/share/icons/hicolor/${s}x${s}/apps/quendrik.png
    [ -f "$icon" ] || fail "no ${s}x${s} icon"
    got=$(identify -format '%m %w %h %[channels]' "$icon")
    [ "$got" = "PNG $s $s srgba" ] || fail "the ${s}x${s} icon is $got"
    # the share of opaque pixels: a figure, not an empty or a full square
    cover=$(convert "$icon" -alpha extract -format '%[fx:mean]' info:)
    awk -v c="$cover" 'BEGIN { exit !(c > 0.08 && c < 0.7) }' ||
        fail "the ${s}x${s} icon covers $cover of its square"
    [ "$(convert "$icon" -format '%[fx:p{0,0}.a]' info:)" = 0 ] ||
        fail "the ${s}x${s} icon has no transparent corner"
done
convert -background '#3c6e9e' "$P/share/icons/hicolor/256x256/apps/quendrik.png" -flatten \
    "$WORK/icon-256.png"

# ---------------------------------------------------------------- validators
desktop=$P/share/applications/org.quendrik.quendrik.desktop
desktop-file-validate "$desktop" >"$WORK/desktop.txt" 2>&1 ||
    fail "desktop-file-validate: $(head -n 3 "$WORK/desktop.txt")"
[ ! -s "$WORK/desktop.txt" ] || fail "desktop-file-validate says: $(head -n 3 "$WORK/desktop.txt")"
grep -qx 'Categories=Game;ActionGame;' "$desktop" || fail "the desktop entry's categories"
grep -qx 'Exec=quendrik' "$desktop" || fail "the desktop entry does not start quendrik"
grep -q '^Keywords=.' "$desktop" || fail "the desktop entry has no keywords"
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$P/share/icons/hicolor/256x256/apps/$icon_name.png" ] ||
    fail "the desktop entry's icon $icon_name is not installed"

meta=$P/share/metainfo/org.quendrik.quendrik.metainfo.xml
appstreamcli validate --no-net --pedantic --strict "$meta" >"$WORK/appstream.txt" 2>&1 ||
    fail "appstreamcli: $(grep -E '^[EWIP]:' "$WORK/appstream.txt" | head -n 3)"
if grep -qE '^[EWIP]:' "$WORK/appstream.txt"; then fail "appstreamcli: $(grep -m1 -E '^[EWIP]:' "$WORK/appstream.txt")"; fi
grep -q '<launchable type="desktop-id">org.quendrik.quendrik.desktop</launchable>' "$meta" ||
    fail "the metainfo does not launch the desktop entry"
version=$("$P/bin/quendrik" --version | awk '{ print $2 }')
grep -q "<release version=\"$version\"" "$meta" || fail "the metainfo has no release $version"
grep -q '<content_rating type="oars-1.1">' "$meta" || fail "the metainfo has no content rating"

page=$P/share/man/man6/quendrik.6.gz
man --warnings -l "$page" 2>"$WORK/man.err" | col -b >"$WORK/man.txt"
[ ! -s "$WORK/man.err" ] || fail "man warns: $(head -n 3 "$WORK/man.err")"
for section in NAME SYNOPSIS OPTIONS KEYS FILES "EXIT STATUS"; do
    grep -qx "$section" "$WORK/man.txt" || fail "the manual page has no $section"
done
# Every option that --help names is in the manual page, and the reverse.
"$P/bin/quendrik" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u >"$WORK/help.opts"
grep -oE -- '--[a-z][a-z-]*' "$WORK/man.txt" | sort -u >"$WORK/man.opts"
diff -u "$WORK/help.opts" "$WORK/man.opts" >"$WORK/opts.diff" ||
    fail "--help and the manual page name other options: $(grep '^[-+]-' "$WORK/opts.diff" | tr '\n' ' ')"
log "validators pass; the manual page names $(wc -l <"$WORK/man.opts") options"

# ---------------------------------------------------------------- the game
mkdir -p "$WORK/home"
touch "$WORK/before"
run_installed() { # ARGS: the installed game from /, nothing pointing at its data
    GAME_STATUS=""
    (cd / && exec env -u QUENDRIK_DATA -u XDG_CONFIG_HOME -u XDG_STATE_HOME -u XDG_DATA_HOME HOME="$WORK/home" \
        SDL_AUDIODRIVER=dummy "$P/bin/quendrik" "$@" >"$WORK/game.out" 2>"$WORK/game.err") &
    GAME_PID=$!
}
run_installed
wait_window
wait_page menu
save_shot installed-menu
key Down Down Return
expect_exit 0
if grep -E "Can't open|Couldn't load|no game data" "$WORK/game.err"; then
    fail "the installed game missed data: $(grep -m1 -E "Can't|Couldn't|no game" "$WORK/game.err")"
fi
# A game left at the menu keeps no session; the folder its sessions go to is
# made at start, when the old ones are sorted, and is the only thing it makes.
if find "$P" "$WORK/home" -newer "$WORK/before" ! -type d | grep -q .; then
    fail "the game wrote $(find "$P" "$WORK/home" -newer "$WORK/before" ! -type d | head -n 3)"
fi
log "the installed game came up at its menu from / and quit"

# Without its data: one line naming every place, status 1, no window.
mv "$P/share/quendrik" "$P/share/quendrik.away"
if [ -f /usr/local/share/quendrik/tilefile ] || [ -f /tilefile ]; then
    log "this machine has game data in /usr/local/share/quendrik or /: no test without data"
else
    run_installed
    expect_exit 1
    [ "$(wc -l <"$WORK/game.err")" = 1 ] || fail "more than one line without data: $(cat "$WORK/game.err")"
    line=$(cat "$WORK/game.err")
    for place in "beside the binary $P/bin" "installed $P/share/quendrik" "working directory /"; do
        case $line in *"$place"*) ;; *) fail "the line does not name $place: $line" ;; esac
    done
    log "without data: $line"
fi

# $QUENDRIK_DATA, and a relative --data from another folder, find it again:
# a session that leaves at the first menu (made by the scripted player on
# the built game) plays back headless to its recorded end, its relative
# file name taken from the folder the game was started in.
DRIVE=$BUILD_DIR/tools/drive/quendrik_drive
[ -x "$DRIVE" ] || fail "no scripted player at $DRIVE"
printf 'press escape    # the first menu: leave\n' >"$WORK/quit.route"
(cd "$GAME_DIR" && "$DRIVE" "$WORK/quit.route" "$WORK/quit.rec" >/dev/null 2>"$WORK/drive.err") ||
    fail "the scripted player could not record leaving the menu: $(tail -n 2 "$WORK/drive.err")"
(cd "$WORK" && env QUENDRIK_DATA="$P/share/quendrik.away" timeout 60 "$P/bin/quendrik" \
    --playback quit.rec --headless --fast >"$WORK/env.out" 2>"$WORK/env.err")
status=$?
[ "$status" = 0 ] || fail "with QUENDRIK_DATA: status $status: $(tail -n 2 "$WORK/env.err")"
cp "$WORK/quit.rec" "$P/share/quit.rec"
(cd "$P/share" && env -u QUENDRIK_DATA timeout 60 "$P/bin/quendrik" --data quendrik.away \
    --playback quit.rec --headless --fast >"$WORK/opt.out" 2>"$WORK/opt.err")
status=$?
[ "$status" = 0 ] || fail "with --data: status $status: $(tail -n 2 "$WORK/opt.err")"
log "QUENDRIK_DATA and a relative --data lead the game to its data"
pass
