#!/usr/bin/env bash
# A machine whose audio device cannot be opened: an audio driver that does
# not exist, and ALSA asked for a card that is not there (ALSA then prints
# lines of its own, which the game keeps off the terminal). Without
# --no-sound the classic end: "Mix_OpenAudio: ..." and status 2, with a
# second line pointing at --no-sound, and nothing else. With it the game
# opens no device and plays silently, from the menu into play and out again
# by Quit, status 0, nothing on standard error, its recording whole.
. "$(dirname "$0")/lib.sh"

for driver in "SDL_AUDIODRIVER=no-such-driver" "SDL_AUDIODRIVER=alsa AUDIODEV=hw:99"; do
    export QUENDRIK_TEST_WRAPPER="env $driver"
    since=$(now_ms)
    start_game
    ends_within 2 5000 "$since"
    [ "$(wc -l <"$WORK/game.err")" = 2 ] || fail "$driver: not two lines: $(cat "$WORK/game.err")"
    head -n 1 "$WORK/game.err" | grep -q "^Mix_OpenAudio: " || fail "$driver: no Mix_OpenAudio line"
    [ "$(tail -n 1 "$WORK/game.err")" = "quendrik: no audio device; --no-sound plays silently without one" ] ||
        fail "$driver: no line about --no-sound: $(tail -n 1 "$WORK/game.err")"
    log "$driver: $(head -n 1 "$WORK/game.err")"
done

export QUENDRIK_TEST_WRAPPER="env SDL_AUDIODRIVER=no-such-driver"
to_first_play --no-sound --record "$WORK/silent.rec"
hold Right 1
tap_until Escape menu
key Up Return
expect_exit 0 10
stderr_is ""
last_line_is "$WORK/silent.rec" "end 0"
pass
