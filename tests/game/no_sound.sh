#!/usr/bin/env bash
# A machine whose audio device cannot be opened (here an audio driver that
# does not exist). Without --no-sound the classic end: "Mix_OpenAudio: ..."
# and status 2, with a second line pointing at --no-sound. With it the game
# opens no device and plays silently, from the menu into play and out again
# by Quit, status 0, nothing on standard error, its recording whole.
. "$(dirname "$0")/lib.sh"

export QUENDRIK_TEST_WRAPPER="env SDL_AUDIODRIVER=no-such-driver"

since=$(now_ms)
start_game
ends_within 2 5000 "$since"
[ "$(wc -l <"$WORK/game.err")" = 2 ] || fail "not two lines: $(cat "$WORK/game.err")"
head -n 1 "$WORK/game.err" | grep -q "^Mix_OpenAudio: " || fail "no Mix_OpenAudio line"
[ "$(tail -n 1 "$WORK/game.err")" = "quendrik: no audio device; --no-sound plays silently without one" ] ||
    fail "no line about --no-sound: $(tail -n 1 "$WORK/game.err")"

to_first_play --no-sound --record "$WORK/silent.rec"
hold Right 1
tap_until Escape menu
key Up Return
expect_exit 0 10
stderr_is ""
last_line_is "$WORK/silent.rec" "end 0"
pass
