#!/usr/bin/env bash
# New game: story, help, the level-start page, play; walking onto an exit
# that names level 3 shows the level's tally, then starts level 3 with its
# level-start page, and an exit to level 0 shows the tally and the victory page with the score kept in the scores file;
# Space there finishes the game with status 0 and no message. A second game
# finds a damaged line in its scores file: one line says so, the line is
# dropped and the good ones kept (here the one good line and this game's
# score), and Escape on the victory page ends the game with status 0.
. "$(dirname "$0")/lib.sh"

write_level 1 data/sounds/crypt.mod 0 5 8 "8 8 195 3 0 0"
write_level 3 data/sounds/caves.mod 5 5 8 "8 8 195 0 0 0"
rm -f "$RUN/maps/level2.ppm"

to_first_menu
key Return
wait_page story
save_shot story
key space
wait_page help
save_shot help
key space
wait_page levelstart
save_shot levelstart1
key space
wait_page play
save_shot play1

# The hero walks east onto the exit: the tally of level 1, then the
# level-start page of level 3.
xdotool keydown Right
wait_page tally
xdotool keyup Right
save_shot tally1
key space
wait_page levelstart
[ "$(differs "$WORK/levelstart1.png" "$SHOT")" -gt 20 ] ||
    fail "the level-start page of level 3 looks like that of level 1"
key space
wait_page play
save_shot play3
[ "$(differs "$WORK/play1.png" "$WORK/play3.png")" -gt 5000 ] ||
    fail "level 3 shows the map of level 1"

xdotool keydown Right
wait_page tally
xdotool keyup Right
key space
wait_page victory
save_shot victory
scores=$XDG_STATE_HOME/quendrik/scores
grep -qx '0 2' "$scores" || fail "the scores file does not hold this game (0 points, 2 levels): $(cat "$scores")"
key space
expect_exit 0
[ ! -s "$WORK/game.err" ] || fail "messages on finishing: $(cat "$WORK/game.err")"

# The second game, with a damaged scores file.
printf '5230 seven\n900 3\n' >"$scores"
to_first_play
xdotool keydown Right
wait_page tally
xdotool keyup Right
key space
wait_page levelstart
key space
wait_page play
xdotool keydown Right
wait_page tally
xdotool keyup Right
key space
wait_page victory
save_shot victory-kept
[ "$(grep -c 'scores:1: damaged score line dropped' "$WORK/game.err")" = 1 ] ||
    fail "the damaged line was not reported in one line: $(cat "$WORK/game.err")"
[ "$(grep -vc '^#' "$scores")" = 2 ] && grep -qx '900 3' "$scores" && grep -qx '0 2' "$scores" ||
    fail "the good line and this game's score were not kept: $(cat "$scores")"
key Escape
expect_exit 0
pass
