#!/usr/bin/env bash
# Makes every picture that README.md shows from the current build, so none
# can go stale:
#   docs/contact-sheet.png      build/contact_sheet.png (every tile kind)
#   docs/level-N.png            build/level_overview_N.png, N = 1, 3, 6, 7
#                               (halved when wider than 960 pixels)
#   docs/screenshot-menu.png    the game's window in a private Xvfb, played
#   docs/screenshot-help.png    back from a golden session at its recorded
#   docs/screenshot-play.png    pace and stopped (SIGSTOP) on a chosen frame
#   docs/screenshot-scroll.png
#
#   scripts/readme-pictures.sh [OUT]      (after a full build of build/)
#
# OUT (default docs/) is where the pictures go; the dist test readme_pictures
# makes them in a folder of its own and compares them with docs/ pixel for
# pixel. The digest of every presented frame (--frame-digests, written just
# before the frame goes to the window) tells when the chosen one is on the
# screen; the game is stopped 20 ms later, before the next frame of play
# (50 ms) or page, and the shot is kept only when no other frame came since.
set -u
cd "$(dirname "$0")/.."
SOURCE_DIR=$PWD
BUILD=${BUILD_DIR:-$PWD/build}
GAME=$BUILD/game
OUT=$(mkdir -p "${1:-docs}" && cd "${1:-docs}" && pwd) || exit 2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quendrik-pictures-XXXXXX")
XVFB_PID=""
GAME_PID=""
cleanup() {
    [ -n "$GAME_PID" ] && kill -CONT "$GAME_PID" 2>/dev/null && kill "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    if [ -n "${QUENDRIK_KEEP:-}" ]; then echo "kept $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT
die() {
    echo "readme-pictures: $*" >&2
    exit 1
}
for tool in Xvfb import convert identify; do
    command -v "$tool" >/dev/null || die "$tool is not installed (./test installs it)"
done
[ -x "$GAME/quendrik" ] || die "no game in $GAME: build it first (./test, or cmake --build build)"

# ---------------------------------------------------------------- built pictures
copy_built() { # BUILT NAME [half]: "half" halves a map wider than 960 pixels
    [ -f "$BUILD/$1" ] || die "no $BUILD/$1: a full build makes it (cmake --build build)"
    local half=()
    if [ "${3:-}" = half ] && [ "$(identify -format '%w' "$BUILD/$1")" -gt 960 ]; then
        half=(-filter box -resize 50%)
    fi
    convert "$BUILD/$1" "${half[@]}" -strip "PNG24:$OUT/$2"
}
copy_built contact_sheet.png contact-sheet.png
for n in 1 3 6 7; do copy_built "level_overview_$n.png" "level-$n.png" half; done

# ---------------------------------------------------------------- screenshots
# The game plays with the default settings and keeps its scores in the scratch folder.
export XDG_CONFIG_HOME=$WORK/config XDG_STATE_HOME=$WORK/state
unset QUENDRIK_DATA
: >"$WORK/display"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.err" &
XVFB_PID=$!
for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
done
[ -s "$WORK/display" ] || die "Xvfb did not start: $(tail -n 2 "$WORK/xvfb.err")"
export DISPLAY=:$(cat "$WORK/display")

# last_frame FILE: the number of the last frame in a digest file, -1 before the first.
last_frame() {
    local line
    line=$(tail -n 1 "$1" 2>/dev/null)
    case $line in
    [0-9]*) echo "${line%% *}" ;;
    *) echo -1 ;;
    esac
}

# shoot SESSION FRAME NAME: plays the session WORK/SESSION.rec in a window, stops
# the game just after it has presented FRAME and, when every frame it has
# presented since looks like FRAME, keeps the window as OUT/NAME.png. Tries
# again when the stop came too late.
shoot() {
    local rec=$WORK/$1.rec frame=$2 name=$3 try
    # The digests of the whole session, headless: which frames look alike.
    (cd "$GAME" && timeout 120 ./quendrik --playback "$rec" --headless --fast \
        --frame-digests "$WORK/$1.all" >/dev/null 2>&1)
    # A frame below 0 counts from the end: -1 is the last one.
    if [ "$frame" -lt 0 ]; then frame=$(($(last_frame "$WORK/$1.all") + 1 + frame)); fi
    local want
    want=$(awk -v f="$frame" '$1 == f { print $2 }' "$WORK/$1.all")
    [ -n "$want" ] || die "$1.rec has no frame $frame"
    for try in 1 2 3 4 5; do
        rm -f "$WORK/digests"
        (cd "$GAME" && exec env SDL_AUDIODRIVER=dummy ./quendrik --playback "$rec" --window --scale 1 \
            --frame-digests "$WORK/digests" >/dev/null 2>"$WORK/game.err") &
        GAME_PID=$!
        local start=$SECONDS
        while [ "$(last_frame "$WORK/digests")" -lt "$frame" ]; do
            kill -0 "$GAME_PID" 2>/dev/null || die "the game ended before frame $frame of $1: $(tail -n 2 "$WORK/game.err")"
            [ $((SECONDS - start)) -lt 120 ] || die "frame $frame of $1 did not come within 120 s"
            sleep 0.005
        done
        # The digest of a frame is written just before it goes to the window:
        # a moment later it is on the screen, or the next one is on its way.
        sleep 0.02
        kill -STOP "$GAME_PID"
        # Every frame from FRAME to the last one written must look like FRAME.
        local last same
        last=$(last_frame "$WORK/digests")
        same=$(awk -v f="$frame" -v l="$last" -v w="$want" '$1 >= f && $1 <= l && $2 != w { bad = 1 }
            END { print bad ? 0 : 1 }' "$WORK/digests")
        if [ "$same" = 1 ]; then
            sleep 0.2 # the X server draws what the game sent before it stopped
            import -window root "$WORK/shot.png" || die "import failed"
            kill -CONT "$GAME_PID"
            kill "$GAME_PID" 2>/dev/null
            wait "$GAME_PID" 2>/dev/null
            GAME_PID=""
            convert "$WORK/shot.png" -strip "PNG24:$OUT/$name.png"
            return 0
        fi
        kill -CONT "$GAME_PID"
        kill "$GAME_PID" 2>/dev/null
        wait "$GAME_PID" 2>/dev/null
        GAME_PID=""
    done
    die "could not stop $1 on frame $frame in five tries (last try: frame $last, $(awk -v l="$last" '$1 == l { print $2 }' "$WORK/digests"), want $want)"
}

# The sessions, recorded by the scripted player from routes on the current
# build. Each page is held a moment and Escape there ends the game, so the
# page is the last frame of its session; play is frame 76 of level 1's
# session, the bat flashing pale under the hero's strike.
DRIVE=$BUILD/tools/drive/quendrik_drive
[ -x "$DRIVE" ] || die "no scripted player at $DRIVE: build it first"
route() { # NAME: the route on standard input, recorded into WORK/NAME.rec
    cat >"$WORK/$1.route"
    (cd "$GAME" && "$DRIVE" "$WORK/$1.route" "$WORK/$1.rec" >/dev/null 2>"$WORK/drive.err") ||
        die "the scripted player could not play the $1 route: $(tail -n 2 "$WORK/drive.err")"
}
route menu <<'ROUTE'
wait 20             # the first menu
press escape
ROUTE
route help <<'ROUTE'
press return        # first menu: New
press space         # story page
wait 20             # the help page
press escape
ROUTE
route play <<'ROUTE'
press return        # first menu: New
press space         # story page
press space         # help page
press space         # level-start page of level 1
hold right 25       # to the wooden door, knocking
wait 35             # the door opens
hold right 7        # through it; the key is picked up
hold down 1         # face the bat coming up the room
hold space 30       # strike it
hold escape 1       # the menu
press up            # Quit
press return
ROUTE
route scroll <<'ROUTE'
press return        # first menu: New
press space         # story page
press space         # help page
press space         # level-start page of level 1
hold right 25       # to the wooden door, knocking
wait 35             # the door opens
hold right 7        # through it; the key is picked up
hold down 1         # face the rat coming up the room
hold space 30       # strike it down
hold down 50        # down the room to the bottom wall
hold right 20       # along it until the scroll is touched: the reader opens
wait 20             # the reader
press escape
ROUTE

shoot menu -1 screenshot-menu
shoot help -1 screenshot-help
shoot play "${QUENDRIK_PLAY_FRAME:-76}" screenshot-play
shoot scroll -1 screenshot-scroll
echo "readme-pictures: made $(ls "$OUT" | grep -cE '^(contact-sheet|level-[0-9]|screenshot-[a-z]*)\.png$') pictures in $OUT"
