#!/usr/bin/env bash
# Data files that vanish or change while the game runs: the next level's
# file deleted or overwritten with garbage, or its music deleted, before the
# exit that leads there. Walking onto the exit ends the game as a bad file
# does at start-up: one line naming the file, status 1, no crash, and the
# recording closed with its end line. (Between the two, the tally page.)
. "$(dirname "$0")/lib.sh"

write_level 1 data/sounds/crypt.mod 0 5 8 "6 8 195 2 0 0"
write_level 2 data/sounds/caves.mod 0 5 8
cp "$RUN/maps/level2.ppm" "$WORK/level2.ppm"
cp "$RUN/data/sounds/caves.mod" "$WORK/caves.mod"

# case name | what is done to the data | the file the line must name
cases=(
    "level file deleted|rm $RUN/maps/level2.ppm|maps/level2.ppm"
    "level file garbage|head -c 3000 /dev/urandom >$RUN/maps/level2.ppm|maps/level2.ppm"
    "music deleted|rm $RUN/data/sounds/caves.mod|data/sounds/caves.mod"
)
for c in "${cases[@]}"; do
    IFS='|' read -r name change file <<<"$c"
    cp "$WORK/level2.ppm" "$RUN/maps/level2.ppm"
    cp "$WORK/caves.mod" "$RUN/data/sounds/caves.mod"
    rec=$WORK/vanish.rec
    to_first_play --record "$rec"
    eval "$change"
    # Onto the exit: the tally page, and Space there loads the next level.
    hold Right 0.6
    wait_page tally
    since=$(now_ms)
    key space
    ends_within 1 5000 "$since"
    [ "$(wc -l <"$WORK/game.err")" = 1 ] || fail "$name: not one line: $(cat "$WORK/game.err")"
    grep -qF "$file" "$WORK/game.err" || fail "$name: the line does not name $file: $(cat "$WORK/game.err")"
    last_line_is "$rec" "end 1"
    log "$name: $(cat "$WORK/game.err")"
done
pass
