# Shared by the whole-game tests: each test sources this file, which gives it
# a private copy of the game's working directory, its own Xvfb server, the
# game process, keys typed with xdotool and screenshots read with ImageMagick.
#
# Environment: GAME_DIR (the built game: binary and content), SOURCE_DIR;
# XVFB_SCREEN, the size of the X screen (default 640x480, where the game's
# window is the whole screen at scale 1).
# A failed test keeps its directory (screenshots, the game's output) and says
# where it is.

set -u

: "${GAME_DIR:?GAME_DIR must name the built game directory}"
: "${SOURCE_DIR:?SOURCE_DIR must name the source tree}"

# The game runs from $RUN, a copy of the built game with its binary, and
# finds its data beside the binary; a QUENDRIK_DATA of the caller would win
# over that copy and the test would play someone else's data.
unset QUENDRIK_DATA

TEST_NAME=$(basename "$0" .sh)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quendrik-$TEST_NAME-XXXXXX")
RUN=$WORK/run # the game's working directory
# The game keeps its scores below the XDG state folder: a private one per test.
export XDG_STATE_HOME=$WORK/xdg
# The game's settings file goes to the test's own folder, never the home of
# whoever runs the tests.
export XDG_CONFIG_HOME=$WORK/config
# The kept sessions (below the XDG state folder) and the screenshots (the
# desktop's pictures folder, below the home) likewise.
export XDG_STATE_HOME=$WORK/state
export HOME=$WORK/home
mkdir -p "$HOME"
SESSIONS=$XDG_STATE_HOME/quendrik/sessions
SETTINGS=$XDG_CONFIG_HOME/quendrik/settings
SHOT=$WORK/shot.png
SHOT_COUNT=0
XVFB_PID=""
GAME_PID=""
GAME_STATUS=""
WIN=""
PASSED=0

# How long to wait for anything the game should do (seconds). Generous: the
# machine may be slow and busy.
TIMEOUT=${QUENDRIK_TEST_TIMEOUT:-40}

log() { echo "[$TEST_NAME] $*"; }

fail() {
    echo "[$TEST_NAME] FAIL: $*" >&2
    if [ -f "$SHOT" ]; then echo "[$TEST_NAME] last screenshot: $SHOT" >&2; fi
    if [ -f "$WORK/game.err" ]; then
        echo "[$TEST_NAME] game stderr (last lines):" >&2
        tail -n 5 "$WORK/game.err" >&2
    fi
    exit 1
}

pass() {
    PASSED=1
    log "passed"
    exit 0
}

# skip REASON: this machine cannot run the test; CTest shows it as skipped.
skip() {
    PASSED=1
    echo "[$TEST_NAME] SKIPPED: $*" >&2
    exit 77
}

cleanup() {
    if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill "$GAME_PID" 2>/dev/null
        wait "$GAME_PID" 2>/dev/null
    fi
    if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    if [ "$PASSED" = 1 ] && [ -z "${QUENDRIK_KEEP:-}" ]; then
        rm -rf "$WORK"
    else
        echo "[$TEST_NAME] kept $WORK" >&2
    fi
}
trap cleanup EXIT

for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done

# ---------------------------------------------------------------- content

# Little-endian numbers for the WAV writer.
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }

# write_wav FILE: a tenth of a second of silence (the mixer also takes a WAV
# as music, whatever the file is called).
write_wav() {
    local n=4410
    mkdir -p "$(dirname "$1")"
    {
        printf 'RIFF'; le32 $((36 + n)); printf 'WAVEfmt '; le32 16
        le16 1; le16 1; le32 22050; le32 44100; le16 2; le16 16
        printf 'data'; le32 $n; head -c $n /dev/zero
    } >"$1"
}

# Stand-in content for pieces the build has not produced (yet). Each piece is
# made only when its main file is missing from the copied build.
fixture_tiles() {
    local d=$RUN/data/tiles
    mkdir -p "$d"
    convert -size 32x32 xc:'rgb(90,80,70)' "$d/floor0.gif"
    convert -size 32x32 xc:'rgb(40,40,160)' "$d/wall20.gif"
    convert -size 32x32 xc:'rgb(60,120,60)' "$d/floor5.gif"
    convert -size 32x32 xc:'rgb(200,30,30)' "$WORK/monster.gif"
    convert -size 32x32 xc:'rgb(230,230,230)' "$WORK/hero.gif"
    convert -size 32x32 xc:'rgb(200,160,40)' "$WORK/item.gif"
    convert -size 32x32 xc:'rgb(128,128,128)' "$RUN/data/TEMP.gif"
    local dirs="n ne e se s sw w nw" i s f
    {
        echo "# stand-in catalogue for the whole-game tests"
        echo "0 data/tiles/floor0 0"
        echo "5 data/tiles/floor5 0"
        echo "20 data/tiles/wall20 0"
        for i in $(seq 177 192); do
            if [ "$i" -le 180 ]; then echo "$i data/tiles/m$i 1"; else echo "$i data/tiles/m$i 0"; fi
        done
        for i in $(seq 193 220); do echo "$i data/tiles/i$i 0"; done
        echo "255 data/tiles/hero 0"
    } >"$RUN/tilefile"
    for i in $(seq 177 192); do
        for s in $dirs; do for f in 1 2 3; do cp "$WORK/monster.gif" "$d/m${i}_${s}_$f.gif"; done; done
        for f in 1 2 3; do cp "$WORK/monster.gif" "$d/m${i}_range_$f.gif"; done
    done
    for i in $(seq 193 220); do
        cp "$WORK/item.gif" "$d/i$i.gif"
        for f in 1 2 3; do cp "$WORK/item.gif" "$d/i${i}_$f.gif"; done
    done
    for s in $dirs; do for f in 1 2 3; do
        cp "$WORK/hero.gif" "$d/hero_walk_${s}_$f.gif"
        cp "$WORK/hero.gif" "$d/hero_attack_${s}_$f.gif"
    done; done
}

# A fixed-cell font of solid blocks and two strip fonts of solid bars.
fixture_fonts() {
    mkdir -p "$RUN/font"
    local code r
    for code in $(seq 0 126); do
        if [ "$code" = 32 ]; then
            echo 3
            for r in $(seq 11); do echo "0 0 0 0 0 0 0"; done
        else
            echo 5
            for r in $(seq 11); do echo "X X X X X 0 0"; done
        fi
    done >"$RUN/font/fontdata"
    local draw="" k
    for k in $(seq 0 94); do draw="$draw point $((k * 9)),0"; done
    local bars=""
    for k in $(seq 0 93); do bars="$bars rectangle $((k * 9 + 1)),1 $((k * 9 + 8)),10"; done
    convert -size 847x12 xc:black -fill magenta -draw "$draw" -fill 'rgb(255,255,0)' \
        -draw "$bars" "PNG24:$RUN/font/24P_Arial_NeonYellow.png"
    convert -size 847x12 xc:black -fill magenta -draw "$draw" -fill 'rgb(40,80,255)' \
        -draw "$bars" "PNG24:$RUN/font/24P_Copperplate_Blue.png"
}

fixture_menu() {
    local d=$RUN/data/menu n
    mkdir -p "$d"
    for n in new options quit resume; do
        convert -size 200x60 xc:'rgb(60,60,140)' "$d/menu_${n}_1.gif"
        convert -size 200x60 xc:'rgb(250,250,250)' "$d/menu_${n}_2.gif"
    done
    convert -size 250x100 xc:'rgb(120,20,20)' "$d/title.gif"
    convert -size 96x96 xc:'rgb(20,120,20)' "$d/drux.gif"
}

fixture_sounds() {
    local d=$RUN/data/sounds s
    mkdir -p "$d/samples"
    printf '# samples\nchop.wav\nsplat.wav\nslice.wav\nugh.wav\nshot.wav\n' >"$d/samples/samplelist"
    for s in chop splat slice ugh shot; do write_wav "$d/samples/$s.wav"; done
    for s in back2 abibeat crypt caves halls depths; do write_wav "$d/$s.mod"; done
}

fixture_sayings() {
    mkdir -p "$RUN/data"
    printf 'Sayings of Quendrik\nMeasure twice, cut once. \nThen measure again.\n#####\n' \
        >"$RUN/data/druxism.txt"
}

# write_level N MUSIC FLOOR HERO_X HERO_Y [ENTITY_LINE...]
# A 22 by 17 room: wall (kind 20) round the edge, FLOOR inside; each entity
# line is "x y index first second third".
write_level() {
    local n=$1 music=$2 floor=$3 hx=$4 hy=$5
    shift 5
    local x y
    mkdir -p "$RUN/maps"
    {
        echo "# level $n for $TEST_NAME"
        echo "22 17"
        echo "$hx $hy"
        echo "$music"
        for y in $(seq 0 16); do
            for x in $(seq 0 21); do
                if [ "$x" = 0 ] || [ "$y" = 0 ] || [ "$x" = 21 ] || [ "$y" = 16 ]; then
                    echo "$x $y 20 0 0 0"
                else
                    echo "$x $y $floor 1 0 0"
                fi
            done
        done
        echo "L1"
        local e
        for e in "$@"; do echo "$e"; done
    } >"$RUN/maps/level$n.ppm"
}

fixture_levels() {
    local n
    for n in 1 2 3 4 5; do write_level $n data/sounds/crypt.mod 0 5 8 "8 8 195 $((n + 1)) 0 0"; done
    write_level 6 data/sounds/crypt.mod 0 5 8 "8 8 195 0 0 0"
}

# Copies the built game into the private working directory and fills in
# whatever content the build lacks.
prepare_run_dir() {
    [ -x "$GAME_DIR/quendrik" ] || fail "no game binary in $GAME_DIR"
    mkdir -p "$RUN"
    cp -r "$GAME_DIR/." "$RUN/"
    [ -f "$RUN/tilefile" ] || fixture_tiles
    if [ ! -f "$RUN/font/fontdata" ] || [ ! -f "$RUN/font/24P_Copperplate_Blue.png" ]; then
        fixture_fonts
    fi
    [ -f "$RUN/data/menu/title.gif" ] || fixture_menu
    [ -f "$RUN/data/sounds/samples/samplelist" ] || fixture_sounds
    [ -f "$RUN/data/druxism.txt" ] || fixture_sayings
    [ -f "$RUN/maps/level1.ppm" ] || fixture_levels
    return 0
}

# ---------------------------------------------------------------- X server

XVFB_SCREEN=${XVFB_SCREEN:-640x480}
SCREEN_W=${XVFB_SCREEN%x*}
SCREEN_H=${XVFB_SCREEN#*x}

start_xvfb() {
    local fifo=$WORK/display
    : >"$fifo"
    # Xvfb picks a free display itself and writes its number.
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN}x24" -nolisten tcp -noreset 3>"$fifo" 2>"$WORK/xvfb.err" &
    XVFB_PID=$!
    local i
    for i in $(seq $((TIMEOUT * 10))); do
        if [ -s "$fifo" ]; then break; fi
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(tail -n 2 "$WORK/xvfb.err")"
        sleep 0.1
    done
    [ -s "$fifo" ] || fail "Xvfb gave no display number"
    export DISPLAY=:$(head -n 1 "$fifo")
    unset XAUTHORITY
    log "Xvfb on $DISPLAY"
}

# ---------------------------------------------------------------- the game

# start_game [ARGS]: runs the game in $RUN, with ARGS, with silent sound.
# QUENDRIK_TEST_WRAPPER runs it under another program, for example "valgrind -q --error-exitcode=9".
start_game() {
    GAME_STATUS=""
    # shellcheck disable=SC2086
    (cd "$RUN" && exec env SDL_AUDIODRIVER=dummy ${QUENDRIK_TEST_WRAPPER:-} ./quendrik "$@" \
        >"$WORK/game.out" 2>"$WORK/game.err") &
    GAME_PID=$!
}

wait_window() {
    WIN=$(timeout "$TIMEOUT" xdotool search --sync --onlyvisible --name '^Project Quendrik$' 2>/dev/null | head -n 1)
    [ -n "$WIN" ] || fail "the game window did not appear"
    xdotool mousemove 320 240 >/dev/null 2>&1
    xdotool windowfocus --sync "$WIN" >/dev/null 2>&1 || true
}

game_running() { [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; }

# wait_exit [SECONDS]: waits for the game to end; its status in GAME_STATUS.
wait_exit() {
    local limit=${1:-$TIMEOUT} i
    for i in $(seq $((limit * 10))); do
        game_running || break
        sleep 0.1
    done
    if game_running; then fail "the game did not end within $limit seconds"; fi
    wait "$GAME_PID"
    GAME_STATUS=$?
    GAME_PID=""
}

expect_exit() {
    wait_exit "${2:-$TIMEOUT}"
    [ "$GAME_STATUS" = "$1" ] || fail "exit status $GAME_STATUS, expected $1"
}

# key NAME...: presses and releases keys (modal pages read key presses).
key() {
    game_running || fail "the game is gone before key $*"
    xdotool key --delay 60 "$@"
}

# click X Y: a click of the left mouse button at (X, Y) of the game's
# picture, wherever the screen shows it (its place and scale as
# locate_picture found them; the corner at scale 1 on the default screen).
click() {
    game_running || fail "the game is gone before a click at $1 $2"
    xdotool mousemove $((PIC_X + $1 * PIC_SCALE)) $((PIC_Y + $2 * PIC_SCALE)) click 1 \
        >/dev/null 2>&1 || fail "xdotool could not click at $1 $2"
}

# hold NAME SECONDS: holds a key down (the frame loop reads the held keys).
hold() {
    game_running || fail "the game is gone before holding $1"
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

# tap KEY: holds a key for a moment, long enough for a frame to see it held
# and shorter than the three frames a pause or help key waits.
tap() { hold "$1" 0.12; }

# tap_until KEY PAGE: taps KEY until PAGE shows; the frame loop may miss a
# short tap on a slow machine, so it tries again a few times.
tap_until() {
    local tries=0 start
    while [ $tries -lt 4 ]; do
        tap "$1"
        start=$SECONDS
        while [ $((SECONDS - start)) -lt 6 ]; do
            game_running || fail "the game ended after $1"
            if shoot && page_is "$2"; then
                # A key held over two samples acts twice: make sure it stays.
                sleep 0.8
                if shoot && page_is "$2"; then
                    log "$1 brought the $2 page"
                    return 0
                fi
                break
            fi
            sleep 0.2
        done
        tries=$((tries + 1))
    done
    fail "$1 did not bring the $2 page"
}

# ---------------------------------------------------------------- screenshots

# Where the game's picture is on the screen and at what scale; shoot gives
# the picture at 1x in $SHOT. On the default screen the window is the
# picture at scale 1 in the corner; on a larger one locate_picture finds it.
PIC_X=0
PIC_Y=0
PIC_SCALE=1

# offset N: N as an ImageMagick offset, +N or -N.
offset() { if [ "$1" -lt 0 ]; then echo "$1"; else echo "+$1"; fi; }

shoot() {
    if [ "$XVFB_SCREEN" = 640x480 ] && [ "$PIC_SCALE" = 1 ]; then
        import -window root "$SHOT" 2>/dev/null || return 1
    else
        import -window root "$WORK/root.png" 2>/dev/null || return 1
        # The picture's part on the screen, on black where it is off the screen.
        convert -size "$((640 * PIC_SCALE))x$((480 * PIC_SCALE))" xc:black "$WORK/root.png" \
            -geometry "$(offset $((-PIC_X)))$(offset $((-PIC_Y)))" -composite \
            -sample 640x480! "$SHOT" 2>/dev/null || return 1
    fi
    SHOT_COUNT=$((SHOT_COUNT + 1))
}

# window_geometry: the game window's place and size in WIN_X WIN_Y WIN_W WIN_H.
window_geometry() {
    local info
    info=$(xwininfo -id "$WIN" 2>/dev/null) || fail "no geometry for the game window"
    WIN_X=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
    WIN_Y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
    WIN_W=$(echo "$info" | sed -n 's/.*Width: *//p')
    WIN_H=$(echo "$info" | sed -n 's/.*Height: *//p')
}

# locate_picture: the picture is the largest whole multiple of 640x480 that
# fits the window, centred in it (the whole window, unless fullscreen).
locate_picture() {
    window_geometry
    local sw=$((WIN_W / 640)) sh=$((WIN_H / 480))
    PIC_SCALE=$((sw < sh ? sw : sh))
    [ "$PIC_SCALE" -ge 1 ] || fail "the window ${WIN_W}x$WIN_H is smaller than the picture"
    PIC_X=$((WIN_X + (WIN_W - 640 * PIC_SCALE) / 2))
    PIC_Y=$((WIN_Y + (WIN_H - 480 * PIC_SCALE) / 2))
}

# wait_geometry W H: waits until the game window is W by H, then finds the picture.
wait_geometry() {
    local start=$SECONDS
    while [ $((SECONDS - start)) -lt "$TIMEOUT" ]; do
        window_geometry
        if [ "$WIN_W" = "$1" ] && [ "$WIN_H" = "$2" ]; then
            sleep 0.3 # the first frame in the new size
            locate_picture
            return 0
        fi
        sleep 0.1
    done
    fail "the window is ${WIN_W}x$WIN_H, not $1x$2"
}

# picture_is REF: the screen shows the 1x picture REF at PIC_SCALE, every
# game pixel an exact PIC_SCALE by PIC_SCALE block, at PIC_X, PIC_Y; only the
# part on the screen is compared. Prints the number of pixels that differ.
picture_is() {
    import -window root "$WORK/root.png" 2>/dev/null || fail "no screenshot"
    local s=$PIC_SCALE x0=$PIC_X y0=$PIC_Y
    local vx=$((x0 < 0 ? 0 : x0)) vy=$((y0 < 0 ? 0 : y0))
    local ex=$((x0 + 640 * s)) ey=$((y0 + 480 * s))
    [ "$ex" -gt "$SCREEN_W" ] && ex=$SCREEN_W
    [ "$ey" -gt "$SCREEN_H" ] && ey=$SCREEN_H
    local w=$((ex - vx)) h=$((ey - vy))
    convert "$1" -sample "$((640 * s))x$((480 * s))!" -crop "${w}x$h+$((vx - x0))+$((vy - y0))" \
        +repage "$WORK/expected.png"
    convert "$WORK/root.png" -crop "${w}x$h+$vx+$vy" +repage "$WORK/seen.png"
    differs "$WORK/expected.png" "$WORK/seen.png"
}

# black_outside_picture: nothing lit on the screen outside the picture.
black_outside_picture() {
    import -window root "$WORK/root.png" 2>/dev/null || fail "no screenshot"
    local lit
    lit=$(convert "$WORK/root.png" -fill black -draw \
        "rectangle $PIC_X,$PIC_Y $((PIC_X + 640 * PIC_SCALE - 1)),$((PIC_Y + 480 * PIC_SCALE - 1))" \
        -colorspace Gray -threshold 2% -format '%[fx:round(mean*w*h)]' info:)
    [ "$lit" -le 0 ]
}

# save_shot NAME: keeps the current screenshot as NAME.png in the work dir.
save_shot() { cp "$SHOT" "$WORK/$1.png"; }

# Colour classes of the game's raw 16-bit colours as they reach the screen.
color_expr() {
    case $1 in
    yellow) echo 'r>0.7&&g>0.6&&b<0.3' ;;
    green) echo 'r<0.3&&g>0.6&&b<0.3' ;;
    red) echo 'r>0.6&&g<0.3&&b<0.3' ;;
    text) echo '(r>0.7&&g>0.6&&b<0.3)||(r>0.6&&g<0.3&&b<0.3)' ;;
    blue) echo 'b>0.4&&b>r+0.2&&b>g+0.1' ;;
    lit) echo 'r+g+b>0.15' ;;
    *) fail "no colour class $1" ;;
    esac
}

# count CLASS X Y W H [FILE]: pixels of that colour class in the rectangle.
count() {
    local file=${6:-$SHOT}
    convert "$file" -crop "$4x$5+$2+$3" +repage -fx "($(color_expr "$1"))?1:0" \
        -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}

has() { [ "$(count "$@")" -gt 8 ]; }
lacks() { [ "$(count "$@")" -le 2 ]; }

# page_is NAME: what the current screenshot shows.
#   menu: the credit line at (40, 20), no status line
#   play: the status line at the top left, yellow or red, and no page text
#   paused: "PAUSED" in large green letters at y 240
#   story/help: yellow text on the page; help has its legend row at y 358
#   levelstart, death: strip-font lines only (blue), at their heights
#   tally: "Level N cleared" at y 60 and the yellow figures from y 180
#   scroll: the reader's text at the top and its green footer at y 450
#   victory: the heading at the top, the epilogue beside the picture and
#     the green heading of the best scores at y 216
#   options: green rows with one yellow row down to Back at y 422 (nothing right
#   of it), its green keys line at y 456
#   controls: its green column headings at y 56 and its green hints at y 424
page_is() {
    case $1 in
    menu) has yellow 40 20 400 11 && lacks text 10 12 28 8 ;;
    play) has text 12 12 8 20 && lacks green 0 440 640 40 ;;
    paused) has green 0 240 640 66 && has text 12 12 8 20 ;;
    unpaused) page_is play && lacks green 0 240 640 66 ;;
    story) has blue 0 0 640 30 && has yellow 40 288 560 11 && lacks yellow 40 352 560 20 ;;
    help) has blue 0 0 640 30 && has yellow 40 358 500 11 ;;
    levelstart) has blue 0 240 640 26 && has blue 0 440 640 26 && lacks blue 0 100 640 26 &&
        lacks yellow 0 0 640 40 ;;
    death) has blue 0 100 640 26 && has blue 0 300 640 26 && has blue 0 440 640 26 &&
        lacks yellow 0 0 640 40 ;;
    options) has green 70 80 200 270 && has green 40 456 560 11 && lacks green 200 430 400 12 ;;
    controls) has green 250 56 380 11 && has green 40 424 560 28 && lacks yellow 40 370 560 20 ;;
    scroll) has green 0 450 640 22 && has yellow 20 30 600 22 && lacks text 10 10 9 18 ;;
    tally) has blue 0 60 640 26 && has yellow 200 180 400 11 && has blue 0 440 640 26 &&
        lacks yellow 0 0 640 40 ;;
    victory) has blue 0 8 640 26 && has yellow 200 56 400 11 && has green 340 216 300 11 &&
        has blue 0 440 640 26 ;;
    *) fail "no page called $1" ;;
    esac
}

# wait_page NAME [SECONDS]: takes screenshots until the page shows.
wait_page() {
    local limit=${2:-$TIMEOUT} start=$SECONDS
    while [ $((SECONDS - start)) -lt "$limit" ]; do
        game_running || fail "the game ended (status: $(wait "$GAME_PID"; echo $?)) while waiting for the $1 page"
        if shoot && page_is "$1"; then
            log "saw the $1 page"
            return 0
        fi
        sleep 0.2
    done
    fail "the $1 page did not show within $limit seconds"
}

# wait_for WHAT COMMAND...: takes screenshots until COMMAND succeeds on one.
wait_for() {
    local what=$1 start=$SECONDS
    shift
    while [ $((SECONDS - start)) -lt "$TIMEOUT" ]; do
        game_running || fail "the game ended while waiting for $what"
        if shoot && "$@"; then return 0; fi
        sleep 0.2
    done
    fail "$what did not happen within $TIMEOUT seconds"
}

# The menu button whose picture pulses: the one highlighted. Compares the
# four button places over a few screenshots taken a little apart.
highlighted_button() {
    local i n changed=()
    shoot || return 1
    for i in 0 1 2 3; do
        convert "$SHOT" -crop "300x90+300+$((50 + 100 * i))" +repage "$WORK/button$i-0.png"
    done
    for n in 1 2 3 4; do
        sleep 0.15
        shoot || return 1
        for i in 0 1 2 3; do
            convert "$SHOT" -crop "300x90+300+$((50 + 100 * i))" +repage "$WORK/button$i.png"
            if [ "$(differs "$WORK/button$i-0.png" "$WORK/button$i.png")" -gt 50 ]; then
                changed[$i]=1
            fi
        done
    done
    local found=-1
    for i in 0 1 2 3; do
        if [ "${changed[$i]:-0}" = 1 ]; then
            if [ "$found" != -1 ]; then
                echo several
                return 0
            fi
            found=$i
        fi
    done
    echo "$found"
}

# wait_still: waits until two screenshots a moment apart are the same (the
# hero has stopped and nothing moves); the last one stays in $SHOT.
wait_still() {
    local start=$SECONDS
    shoot || fail "no screenshot"
    cp "$SHOT" "$WORK/still.png"
    while [ $((SECONDS - start)) -lt "$TIMEOUT" ]; do
        sleep 0.3
        game_running || fail "the game ended while waiting for a still picture"
        shoot || continue
        if [ "$(differs "$WORK/still.png" "$SHOT")" -lt 20 ]; then return 0; fi
        cp "$SHOT" "$WORK/still.png"
    done
    fail "the picture did not settle within $TIMEOUT seconds"
}

# differs A B: how many pixels differ between two screenshots.
differs() {
    local d
    d=$(compare -metric AE "$1" "$2" null: 2>&1)
    d=${d%% *}
    echo "${d%.*}"
}

# ---------------------------------------------------------------- flows

# Starts the game (its arguments go to the game) and waits for the first menu.
to_first_menu() {
    start_game "$@"
    wait_window
    wait_page menu
}

# ... on to the story page,
to_story() {
    to_first_menu "$@"
    key Return
    wait_page story
}

# ... the help page,
to_first_help() {
    to_story "$@"
    key space
    wait_page help
}

# ... the level-start page of level 1,
to_first_level_start() {
    to_first_help "$@"
    key space
    wait_page levelstart
}

# ... and on into play.
to_first_play() {
    to_first_level_start "$@"
    key space
    wait_page play
}

# ---------------------------------------------------------------- faults

# now_ms: a millisecond clock for timing how fast the game ends.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# ends_within STATUS MS SINCE_MS: the game ends with STATUS no later than MS
# milliseconds after SINCE_MS (never a spin or a wait on something gone).
ends_within() {
    local status=$1 limit=$2 since=$3 took
    wait_exit $(((limit + 999) / 1000 + 1))
    took=$(($(now_ms) - since))
    [ "$GAME_STATUS" = "$status" ] || fail "exit status $GAME_STATUS, expected $status"
    [ "$took" -le "$limit" ] || fail "the game took $took ms to end, more than $limit"
    log "ended with status $status in $took ms"
}

# stderr_is TEXT: the game's standard error is exactly this one line (or
# nothing, for an empty TEXT).
stderr_is() {
    local got
    got=$(cat "$WORK/game.err")
    [ "$got" = "$1" ] || fail "standard error was '$got', expected '$1'"
}

# last_line_is FILE TEXT: the recording's last line.
last_line_is() {
    local got
    got=$(tail -n 1 "$1")
    [ "$got" = "$2" ] || fail "the last line of $1 is '$got', expected '$2'"
}

# replays_alike REC: the recording plays back headless and fast to the same
# hero record and status as the live run.
replays_alike() {
    local status
    (cd "$RUN" && timeout 60 ./quendrik --playback "$1" --headless --fast) \
        >"$WORK/replay.out" 2>"$WORK/replay.err"
    status=$?
    [ "$status" = "$GAME_STATUS" ] ||
        fail "the replay of $1 ended with $status, the live run with $GAME_STATUS: $(cat "$WORK/replay.err")"
    diff -u "$WORK/game.out" "$WORK/replay.out" >"$WORK/replay.diff" ||
        fail "the replay of $1 printed another hero record: $(cat "$WORK/replay.diff")"
}

prepare_run_dir
start_xvfb
