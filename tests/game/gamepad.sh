#!/usr/bin/env bash
# The game played on a gamepad: a virtual pad (tests/game/vpad, SDL2's
# virtual joystick under the compatibility layer) is the first pad the game
# finds. A confirms the menu and the pages, Start too; the stick and the
# D-pad walk; Back pauses; Y shows help; Start opens the menu, where the
# D-pad moves the highlight and A chooses Quit. The session is recorded live
# and its replay, headless and fast, ends with the same hero record.
. "$(dirname "$0")/lib.sh"

[ -n "${VPAD_LIB:-}" ] && [ -f "$VPAD_LIB" ] ||
    skip "no virtual pad library (VPAD_LIB); build the tests' quendrik_vpad target"
[ -e /dev/uinput ] && log "/dev/uinput is here too; this test uses SDL2's virtual joystick"

PAD=$WORK/pad
mkfifo "$PAD"
LIVE_REC=$WORK/live.rec
# The pad goes into the game alone: xdotool and import stay as they are.
QUENDRIK_TEST_WRAPPER="env LD_PRELOAD=$VPAD_LIB QUENDRIK_VPAD=$PAD ${QUENDRIK_TEST_WRAPPER:-}"

# pad COMMAND: one line to the virtual pad (see vpad.cpp).
pad() {
    game_running || fail "the game is gone before pad $*"
    timeout 5 bash -c "echo '$*' >'$PAD'" || fail "the virtual pad takes no commands"
}
# press_button B: a short press, long enough for a frame to see it held and
# shorter than the three frames a pause or help button waits.
press_button() {
    pad "button $1 1"
    sleep 0.12
    pad "button $1 0"
}
A=0 START=7 BACK=6 Y=3

start_game --record "$LIVE_REC"
wait_window
wait_page menu
if ! grep -q '^vpad: attached$' "$WORK/game.err"; then
    why=$(grep '^vpad:' "$WORK/game.err" | head -n 1)
    skip "no virtual pad on this machine (${why:-the game made none})"
fi
log "the virtual pad is attached"

press_button $A
wait_page story
press_button $START
wait_page help
press_button $A
wait_page levelstart
press_button $A
wait_page play
cp "$SHOT" "$WORK/before.png"

# East on the stick, then south-east on the D-pad.
pad "axis 0 32767"
sleep 1.0
pad "axis 0 0"
pad "hat 0 6"
sleep 0.5
pad "hat 0 0"
moved() { [ "$(differs "$WORK/before.png" "$SHOT")" -gt 200 ]; }
wait_for "the hero walking on the stick and the D-pad" moved
save_shot walked

press_button $BACK
wait_page paused
save_shot paused
press_button $BACK
wait_page unpaused

press_button $Y
wait_page help
press_button $A
wait_page play

press_button $START
wait_page menu
[ "$(highlighted_button)" = 3 ] || fail "the menu from play did not light Resume"
pad "hat 0 1"
sleep 0.2
pad "hat 0 0"
sleep 0.3
[ "$(highlighted_button)" = 2 ] || fail "the D-pad did not move the highlight up to Quit"
save_shot menu
press_button $A
expect_exit 0

[ -s "$LIVE_REC" ] || fail "no session was written"
head -n 1 "$LIVE_REC" | grep -qx 'quendrik-session 4' || fail "the session is not of version 4"
grep -q '^pad 32767 0 ' "$LIVE_REC" || fail "the session holds no stick pushed east"
grep -q '^pad -\?[0-9]* -\?[0-9]* 6 ' "$LIVE_REC" || fail "the session holds no D-pad south-east"
grep -q '^event joybuttondown 0$' "$LIVE_REC" || fail "the session has no A press on a page"
if grep -qx 'drux_ax: 32' "$WORK/game.out"; then fail "the hero did not move in the live run"; fi
log "recorded $(grep -c '^pump' "$LIVE_REC") frames"

replays_alike "$LIVE_REC"
pass
