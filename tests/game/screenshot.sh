#!/usr/bin/env bash
# The screenshot key: F12 on a page and in play, PrintScreen as well, saves
# the picture at the window's scale (2 here) as a PNG into the desktop's
# pictures folder under quendrik/; its pixels are the window's, a note shows
# on screen for a second (never in the saved picture) and one line on
# standard output names the file.
XVFB_SCREEN=${XVFB_SCREEN:-1400x1000}
. "$(dirname "$0")/lib.sh"

# The desktop's own pictures folder, as xdg-user-dir finds it.
mkdir -p "$XDG_CONFIG_HOME"
# shellcheck disable=SC2016
echo 'XDG_PICTURES_DIR="$HOME/Bilder"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
SHOTS=$HOME/Bilder/quendrik

# window_now FILE: the window's picture as it is on the screen, at its scale.
window_now() {
    import -window root "$WORK/root.png" 2>/dev/null || fail "no screenshot of the screen"
    convert "$WORK/root.png" -crop "$((640 * PIC_SCALE))x$((480 * PIC_SCALE))+$PIC_X+$PIC_Y" \
        +repage "$1"
}

# shot_after KEY BEFORE: presses KEY, waits for one more file in $SHOTS and
# names it in NEW_SHOT; the window's picture before the key is BEFORE.
shot_after() {
    local before_count after i
    before_count=$(find "$SHOTS" -name '*.png' 2>/dev/null | wc -l)
    key "$1"
    for i in $(seq $((TIMEOUT * 10))); do
        after=$(find "$SHOTS" -name '*.png' 2>/dev/null | wc -l)
        [ "$after" -gt "$before_count" ] && break
        sleep 0.1
    done
    [ "$after" = $((before_count + 1)) ] || fail "$1 saved $((after - before_count)) files, not one"
    NEW_SHOT=$(ls -t "$SHOTS"/*.png | head -n 1)
    log "$1 saved $(basename "$NEW_SHOT")"
    case $(basename "$NEW_SHOT") in
    quendrik-[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]_[0-9][0-9]-[0-9][0-9]-[0-9][0-9]*.png) ;;
    *) fail "the file $(basename "$NEW_SHOT") is not named by the time" ;;
    esac
    local size
    size=$(identify -format '%wx%h' "$NEW_SHOT")
    [ "$size" = 1280x960 ] || fail "the shot is $size, not the window's 1280x960"
    local d
    d=$(differs "$2" "$NEW_SHOT")
    [ "$d" = 0 ] || fail "$d pixels of the shot differ from the window's picture"
    grep -qx "Screenshot saved: $NEW_SHOT" "$WORK/game.out" ||
        fail "standard output does not name $NEW_SHOT: $(cat "$WORK/game.out")"
}

# note_shown: the note's yellow text in the bottom left corner of the window.
note_shown() {
    window_now "$WORK/now.png"
    [ "$(count yellow 0 880 1280 80 "$WORK/now.png")" -gt 50 ]
}

start_game --scale 2
wait_window
wait_geometry 1280 960
wait_page menu
key Return
wait_page story
sleep 0.5
window_now "$WORK/story.png"
shot_after F12 "$WORK/story.png"
note_shown || fail "no note on screen after F12"
save_shot story_note
sleep 1.6
window_now "$WORK/story_after.png"
[ "$(differs "$WORK/story.png" "$WORK/story_after.png")" = 0 ] ||
    fail "the note did not go after a second"

# In play, paused so that the picture stands still; PrintScreen too.
key space
wait_page help
key space
wait_page levelstart
key space
wait_page play
tap p
wait_page paused
sleep 0.5
window_now "$WORK/paused.png"
shot_after Print "$WORK/paused.png"
note_shown || fail "no note on screen after PrintScreen"
# The key never reaches the game: still paused, and the game goes on.
sleep 1.6
wait_page paused
window_now "$WORK/paused_after.png"
[ "$(differs "$WORK/paused.png" "$WORK/paused_after.png")" = 0 ] ||
    fail "the paused picture changed after the note"
# The menu from play highlights Resume; Quit is the one above it.
tap Escape
wait_page menu
key Up Return
expect_exit 0
pass
