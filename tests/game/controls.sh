#!/usr/bin/env bash
# Controls your way: WASD bound on the Controls page (one action at a time,
# Escape cancelling a try, J as strike's second key), saved in the settings
# file; the help page names the new keys; W, S, D, A walk and J strikes
# while the arrows walk no more; after a restart the keys are still in
# force, and the session recorded then names them and replays alike.
. "$(dirname "$0")/lib.sh"

setting() { sed -n "s/^$1 = //p" "$SETTINGS"; }
expect_setting() {
    [ "$(setting "$1")" = "$2" ] || fail "the settings file has $1 = '$(setting "$1")', expected $2"
}
# changed_in GEOMETRY A B N: more than N pixels differ between two
# screenshots inside GEOMETRY (WxH+X+Y).
changed_in() {
    local d
    d=$(compare -metric AE -extract "$1" "$2" "$3" null: 2>&1)
    d=${d%% *}
    [ "${d%.*}" -gt "$4" ]
}
# Level 1 starts the hero in its top-left room, at (45, 45) of the view;
# he leaves this box when he walks (a bat of the room may fly through the
# strip east of it, so a walk is told by this box), and east of it he stays
# in the strip.
START_BOX=44x44+26+26
HERO_STRIP=380x38+26+26

start_game
wait_window
wait_page menu
key Down Return
wait_page options
# Down to "Controls" (after the twelve settings and "Watch the last game")
# and into its page.
key Down Down Down Down Down Down Down Down Down Down Down Down Down Return
wait_page controls
save_shot controls-classic

# Walk north: Enter waits, W binds it.
key Return
sleep 0.4
shoot
save_shot controls-waiting
key w
# Walk south: a first try cancelled with Escape leaves it as it was.
key Down Return Escape
sleep 0.4
expect_setting key.south down
key Return s
key Down Return d
key Down Return a
# Strike: J as its second key.
key Down Right Return j
sleep 0.5
shoot
save_shot controls-wasd
expect_setting key.north w
expect_setting key.south s
expect_setting key.east d
expect_setting key.west a
expect_setting key.strike "space j"
expect_setting key.pause p
key Escape
wait_page options
key Escape
wait_for "the menu after the options page" page_is menu

# Into play: the help page names the keys below its classic text.
key Return
wait_page story
key space
wait_page help
has yellow 50 96 560 10 || fail "the help page does not name the new keys"
save_shot help-wasd
key space
wait_page levelstart
key space
wait_page play
wait_still
save_shot standing
# The arrows walk no more.
hold Right 0.6
sleep 0.3
shoot
changed_in $START_BOX "$WORK/standing.png" "$SHOT" 150 && fail "the Right arrow still walks the hero"
# D walks him east.
hold d 0.8
wait_still
save_shot walked
changed_in $START_BOX "$WORK/standing.png" "$SHOT" 150 || fail "D did not walk the hero"
# J strikes: his staff swings in the box around him.
xdotool keydown j
sleep 0.25
shoot
xdotool keyup j
save_shot striking
changed_in $HERO_STRIP "$WORK/walked.png" "$SHOT" 40 || fail "J did not swing the staff"
tap_until Escape menu
key Up Return # Quit, above Resume
expect_exit 0
[ -s "$WORK/game.err" ] && fail "unexpected messages: $(cat "$WORK/game.err")"

# Restarted, recorded: the keys are in force, and the session names them.
LIVE_REC=$WORK/live.rec
start_game --record "$LIVE_REC"
wait_window
wait_page menu
key Return
wait_page story
key space
wait_page help
has yellow 50 96 560 10 || fail "after a restart the help page does not name the new keys"
key space
wait_page levelstart
key space
wait_page play
wait_still
save_shot restarted
hold s 0.8
wait_still
changed_in $START_BOX "$WORK/restarted.png" "$SHOT" 150 || fail "after a restart S did not walk the hero"
tap_until Escape menu
key Up Return # Quit, above Resume
expect_exit 0
sed -n 6p "$LIVE_REC" | grep -q '^bindings north=w south=s east=d west=a strike=space,j ' ||
    fail "the session does not name the bindings: $(sed -n 6p "$LIVE_REC")"
replays_alike "$LIVE_REC"
pass
