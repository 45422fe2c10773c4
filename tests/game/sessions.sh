#!/usr/bin/env bash
# Every game is kept: a short game played and quit leaves one session in the
# sessions folder, named by its start time and quiet on standard output;
# --replay-last watches it headless and shows the very same pictures to the
# same hero record. Watching from the options page: Space pauses, Right
# plays 4 times as fast, the end comes back to the menu, Escape too, and
# watching writes no settings. With "Keep recordings" off nothing is kept.
. "$(dirname "$0")/lib.sh"

# wait_other_window: the game opens its window anew (the watching begins or
# ends): waits for a window other than the last one, and gives it the focus,
# so that the keys typed go to it and not to the window going away.
wait_other_window() {
    local old=$WIN start=$SECONDS gone="" ids
    WIN=""
    while [ -z "$WIN" ] && [ $((SECONDS - start)) -lt "$TIMEOUT" ]; do
        ids=$(xdotool search --onlyvisible --name '^Project Quendrik$' 2>/dev/null)
        echo "$ids" | grep -qx "$old" || gone=1
        # A new connection to the X server may be given the old window's id,
        # and the new window may be up before a look finds the old one gone.
        WIN=$(echo "$ids" | grep -vx "$old" | head -n 1)
        if [ -z "$WIN" ] && { [ -n "$gone" ] || [ $((SECONDS - start)) -ge 3 ]; }; then
            WIN=$(echo "$ids" | head -n 1)
        fi
        [ -n "$WIN" ] || sleep 0.05
    done
    [ -n "$WIN" ] || fail "the game did not open its window anew"
    xdotool mousemove 320 240 >/dev/null 2>&1
    xdotool windowfocus --sync "$WIN" >/dev/null 2>&1 || true
}
kept() { find "$SESSIONS" -maxdepth 1 -name '*.rec' 2>/dev/null | sort; }
kept_count() { kept | grep -c . ; }
setting() { sed -n "s/^$1 = //p" "$SETTINGS"; }

# ---- a short game, kept; it stays three seconds on its first menu, so
# that its watching below has a moment to pause there
to_first_menu --frame-digests "$WORK/live.dig"
sleep 3
key Return
wait_page story
key space
wait_page help
key space
wait_page levelstart
key space
wait_page play
hold Right 1.0
hold Down 0.5
tap Escape
wait_page menu
key Up Return
expect_exit 0
[ "$(kept_count)" = 1 ] || fail "$(kept_count) sessions kept after one game: $(kept)"
FIRST=$(kept)
case $(basename "$FIRST") in
[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]_[0-9][0-9]-[0-9][0-9]-[0-9][0-9].rec) ;;
*) fail "the session $(basename "$FIRST") is not named by the time" ;;
esac
last_line_is "$FIRST" "end 0"
[ -s "$WORK/game.out" ] && fail "plain play printed: $(cat "$WORK/game.out")"
[ -s "$WORK/game.err" ] && fail "plain play said: $(cat "$WORK/game.err")"
log "kept $(basename "$FIRST"), $(grep -c '^pump' "$FIRST") frames"

# ---- started again: the last game watched headless
(cd "$RUN" && timeout 60 ./quendrik --replay-last --headless --fast --frame-digests "$WORK/replay.dig") \
    >"$WORK/replay.out" 2>"$WORK/replay.err"
status=$?
[ "$status" = 0 ] || fail "--replay-last ended with $status: $(cat "$WORK/replay.err")"
head -n 1 "$WORK/replay.out" | grep -qxF "Watching $FIRST" || fail "--replay-last did not name $FIRST"
grep -qx 'level reached: 1' "$WORK/replay.out" || fail "no hero record from the replay"
grep -qx 'drux_ax: 32' "$WORK/replay.out" && fail "the hero did not move in the game watched"
cmp -s "$WORK/live.dig" "$WORK/replay.dig" ||
    fail "the game watched showed other pictures than the game played ($(wc -l <"$WORK/live.dig") and $(wc -l <"$WORK/replay.dig") frames)"
log "the game watched showed the same $(wc -l <"$WORK/live.dig") pictures"
[ "$(kept_count)" = 1 ] || fail "watching kept a session"

# ---- watching from the options page, with the player's keys
[ -e "$SETTINGS" ] && fail "a settings file before any change"
to_first_menu
key Down Return
wait_page options
# "Watch the last game" is two rows above Back, the last (Controls is
# between). This run never plays: it is not kept, and the last game is the
# first one.
to_options_row() { key Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down; key "$@"; }
to_options_row Up Up Return
wait_other_window
wait_page menu
# Space pauses: the game watched stays on its first menu (no Resume button
# at the bottom) longer than the three seconds it stayed there when it was
# played, and the highlight stops pulsing.
key space
sleep 4
shoot && page_is menu && lacks lit 300 350 200 60 ||
    fail "Space did not pause the watching on its first menu"
cp "$SHOT" "$WORK/paused.png"
sleep 0.5
shoot
[ "$(differs "$WORK/paused.png" "$SHOT")" = 0 ] || fail "the paused menu still moves"
grep -qxF "Watching $FIRST" "$WORK/game.out" || fail "the watching did not name $FIRST"
# Space goes on, and Right plays the rest 4 times as fast.
sleep 0.5
key space
sleep 0.3
key Right
start=$(now_ms)
for i in $(seq $((TIMEOUT * 10))); do
    grep -qx 'level reached: 1' "$WORK/game.out" && break
    game_running || fail "the game ended with the watching"
    sleep 0.1
done
took=$(($(now_ms) - start))
grep -qx 'level reached: 1' "$WORK/game.out" || fail "the game watched did not end"
recorded=$(awk '/^delay/ {s += $2} END {print s}' "$FIRST")
log "the game watched ($recorded ms of sleeps) played in $took ms"
[ "$took" -lt $((recorded / 2)) ] || fail "Right did not play faster: $took ms of $recorded recorded"
# The end of the game watched comes back to the menu of a game of one's own.
wait_other_window
wait_page menu
[ -e "$SETTINGS" ] && fail "watching wrote a settings file"
key Escape
expect_exit 0
[ "$(kept_count)" = 1 ] || fail "$(kept_count) sessions kept, expected 1: runs that did not play are not kept"

# ---- Escape while watching comes back to the menu
start_game --replay-last
wait_window
wait_page menu
key Escape
wait_other_window
wait_page menu
grep -q 'level reached' "$WORK/game.out" && fail "a watching stopped printed a hero record"
# A menu of one's own: Down, Down, Return quits.
key Down Down Return
expect_exit 0
[ "$(kept_count)" = 1 ] || fail "$(kept_count) sessions kept, expected 1"

# ---- "Keep recordings" off: nothing is kept, from this game on
to_first_menu
key Down Return
wait_page options
# "Keep recordings" is the row above "Watch the last game".
to_options_row Up Up Up Return
sleep 0.5
[ "$(setting keep_recordings)" = off ] || fail "the settings file has keep_recordings = $(setting keep_recordings)"
key Escape
wait_page menu
key Down Down Return
expect_exit 0
to_first_play
hold Right 0.5
tap Escape
wait_page menu
key Up Return
expect_exit 0
[ "$(kept_count)" = 1 ] || fail "$(kept_count) sessions kept with Keep recordings off, expected 1"

# ---- a game that ends on a fault names its kept session after the fault
sed -i '/^keep_recordings/d' "$SETTINGS"
write_level 1 data/sounds/crypt.mod 0 5 8 "6 8 195 2 0 0"
write_level 2 data/sounds/caves.mod 0 5 8
to_first_play
rm "$RUN/maps/level2.ppm"
# Onto the exit: the tally page, and Space there loads the next level.
hold Right 0.6
wait_page tally
key space
expect_exit 1
[ "$(wc -l <"$WORK/game.err")" = 2 ] || fail "not two lines after the fault: $(cat "$WORK/game.err")"
grep -qF maps/level2.ppm "$WORK/game.err" || fail "the fault line does not name the level: $(cat "$WORK/game.err")"
faulty=$(kept | tail -n 1)
[ "$(tail -n 1 "$WORK/game.err")" = "quendrik: this game is kept in $faulty; attach that file to a bug report" ] ||
    fail "the last line does not name the kept game $faulty: $(tail -n 1 "$WORK/game.err")"
last_line_is "$faulty" "end 1"
log "after the fault: $(tail -n 1 "$WORK/game.err")"
pass
