# The display on a large screen, for display_1080.sh and display_2160.sh:
# the default window size, --scale 1 and --scale 3, pictures whose blocks are
# exact copies of the 1x picture, F11 and Alt+Enter in and out of fullscreen
# on a page and in play, the pause when the window loses the focus, and 20
# short key taps moving the hero 20 steps.
#
# Set before sourcing: XVFB_SCREEN, DEFAULT_SCALE (the largest whole scale
# whose window fits the screen), FULL_SCALE (the same for the whole screen).
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

# The hero starts on cell (2, 8) of an empty room, 64 pixels from the left;
# the exit, whose picture glows, lies out of his view (cell 20, x 640 and on),
# so the picture of play stands still.
write_level 1 data/sounds/crypt.mod 0 2 8 "20 1 195 0 0 0"

# toggle KEYS W H: a fullscreen key, then the window must become W by H.
toggle() {
    local keys=$1
    shift
    game_running || fail "the game is gone before $keys"
    xdotool key --delay 60 "$keys"
    wait_geometry "$@"
    log "$keys: ${WIN_W}x$WIN_H at $WIN_X,$WIN_Y, picture at $PIC_SCALE x"
}

expect_picture() {
    local d
    d=$(picture_is "$1")
    [ "$d" = 0 ] || fail "$2: $d pixels differ from the 1x picture at scale $PIC_SCALE"
}

# ---- --scale 1: the 1x pictures of the story page and of play.
start_game --scale 1
wait_window
wait_geometry 640 480
[ "$PIC_SCALE" = 1 ] || fail "--scale 1 shows the picture at $PIC_SCALE"
wait_page menu
key Return
wait_page story
wait_still
cp "$SHOT" "$WORK/story1x.png"
key Escape
expect_exit 0

# ---- --scale 3: a window of 1920x1440 whose 3 by 3 blocks are the 1x picture.
start_game --scale 3
wait_window
wait_geometry 1920 1440
# On a screen lower than the window, its top goes to the screen's top, so
# that the pages' marks can be seen; the rest is compared where it shows.
if [ "$SCREEN_H" -lt 1440 ]; then
    xdotool windowmove --sync "$WIN" 0 0
    locate_picture
fi
wait_page menu
key Return
wait_page story
wait_still
expect_picture "$WORK/story1x.png" "--scale 3"
key Escape
expect_exit 0

# ---- The default: the largest scale that fits, and the window's class and name.
start_game --record "$WORK/taps.rec"
wait_window
wait_geometry $((640 * DEFAULT_SCALE)) $((480 * DEFAULT_SCALE))
[ "$PIC_SCALE" = "$DEFAULT_SCALE" ] || fail "default scale $PIC_SCALE, expected $DEFAULT_SCALE"
xprop -id "$WIN" WM_CLASS | grep -q '"quendrik", "quendrik"' || fail "no window class: $(xprop -id "$WIN" WM_CLASS)"
xprop -id "$WIN" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "no 32x32 window icon"
wait_page menu
key Return
wait_page story
wait_still
expect_picture "$WORK/story1x.png" "default scale"
window_geometry
home="$WIN_X $WIN_Y $WIN_W $WIN_H"

# F11 and Alt+Enter on a page: fullscreen at the largest scale, centred on black.
toggle F11 "$SCREEN_W" "$SCREEN_H"
[ "$PIC_SCALE" = "$FULL_SCALE" ] || fail "fullscreen at scale $PIC_SCALE, expected $FULL_SCALE"
[ "$WIN_X $WIN_Y" = "0 0" ] || fail "the fullscreen window is at $WIN_X,$WIN_Y"
expect_picture "$WORK/story1x.png" "fullscreen story page"
black_outside_picture || fail "the fullscreen picture is not on black"
save_shot fullscreen_page
toggle alt+Return $((640 * DEFAULT_SCALE)) $((480 * DEFAULT_SCALE))
window_geometry
[ "$WIN_X $WIN_Y $WIN_W $WIN_H" = "$home" ] || fail "the window came back at $WIN_X $WIN_Y $WIN_W $WIN_H, not $home"
expect_picture "$WORK/story1x.png" "story page after fullscreen"
wait_page story # Alt+Enter is not Return: the page stays

# On into play; the picture of play at the start, then in and out of fullscreen.
key space
wait_page help
key space
wait_page levelstart
key space
wait_page unpaused
wait_still
cp "$SHOT" "$WORK/play1x.png"
toggle alt+Return "$SCREEN_W" "$SCREEN_H"
expect_picture "$WORK/play1x.png" "fullscreen play"
black_outside_picture || fail "the fullscreen picture is not on black"
save_shot fullscreen_play
toggle F11 $((640 * DEFAULT_SCALE)) $((480 * DEFAULT_SCALE))
expect_picture "$WORK/play1x.png" "play after fullscreen"
wait_page unpaused # Alt+Enter did not pause (it is no Alt+Tab)

# Taps of 30 ms, each well apart. The hero starts facing south: the first
# tap turns him east, the 20 after it are 20 steps of 10 pixels.
# One xdotool for them all, so that no process start stretches a tap.
taps=()
for i in $(seq 21); do taps+=(keydown Right sleep 0.03 keyup Right sleep 0.17); done
xdotool "${taps[@]}"
wait_still

# A second X client takes the focus: the game pauses, and stays paused
# when the focus comes back, until P.
command -v xev >/dev/null || fail "xev (x11-utils) is not installed"
xev -geometry 100x100+0+0 >/dev/null 2>&1 &
XEV_PID=$!
other=$(timeout "$TIMEOUT" xdotool search --sync --name '^Event Tester$' 2>/dev/null | head -n 1)
[ -n "$other" ] || fail "the second window did not appear"
xdotool windowfocus --sync "$other"
wait_page paused
save_shot focus_lost
xdotool windowfocus --sync "$WIN"
sleep 0.5
shoot
page_is paused || fail "the game did not stay paused when the focus came back"
kill "$XEV_PID"
wait "$XEV_PID" 2>/dev/null
tap_until p unpaused

tap_until Escape menu
key Escape
expect_exit 0
ax=$(sed -n 's/^drux_ax: //p' "$WORK/game.out")
[ "$ax" = 264 ] || fail "20 taps of 30 ms moved the hero to x $ax, not 64 + 200"
log "20 taps: the hero went from x 64 to $ax"
grep -qx 'pacing even' "$WORK/taps.rec" || fail "the session does not name its pacing"

# The recorded session plays back to the same end, headless.
(cd "$RUN" && ./quendrik --playback "$WORK/taps.rec" --headless --fast) >"$WORK/replay.out" 2>"$WORK/replay.err" ||
    fail "the replay failed: $(tail -n 2 "$WORK/replay.err")"
grep -qx 'drux_ax: 264' "$WORK/replay.out" || fail "the replay ends elsewhere"
pass
