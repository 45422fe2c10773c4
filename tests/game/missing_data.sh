#!/usr/bin/env bash
# A missing level file, tile image, sample or music module ends the game with
# one message naming the file and a nonzero status, before the first menu.
. "$(dirname "$0")/lib.sh"

ORIG=$WORK/orig
cp -r "$RUN" "$ORIG"

# expect_failure FILE STATUS TEXT: with FILE gone, the game ends with STATUS
# and a line on standard error holding TEXT.
expect_failure() {
    rm -rf "$RUN"
    cp -r "$ORIG" "$RUN"
    rm -f "$RUN/$1"
    start_game
    expect_exit "$2"
    grep -qF "$3" "$WORK/game.err" || fail "without $1: no message with '$3': $(head -c 300 "$WORK/game.err")"
    [ "$(grep -c . "$WORK/game.err")" -le 3 ] || fail "without $1: more than a line or so: $(cat "$WORK/game.err")"
    log "without $1: status $2, $(grep -F "$3" "$WORK/game.err" | head -n 1)"
}

write_level 1 data/sounds/crypt.mod 0 5 8 "7 8 195 0 0 0"
cp "$RUN/maps/level1.ppm" "$ORIG/maps/level1.ppm"

expect_failure maps/level1.ppm 1 "maps/level1.ppm"
tile=$(awk '$1 == "0" { print $2 ".gif" }' "$ORIG/tilefile")
expect_failure "$tile" 1 "Couldn't load tile $tile"
sample=$(grep -v '^#' "$ORIG/data/sounds/samples/samplelist" | grep . | sed -n 2p)
expect_failure "data/sounds/samples/$sample" 1 "Couldn't load sample data/sounds/samples/$sample"
expect_failure data/sounds/back2.mod 1 "Couldn't load bgm data/sounds/back2.mod"
expect_failure data/sounds/crypt.mod 1 "Couldn't load bgm data/sounds/crypt.mod"

# A missing menu picture is only reported: the menu still works.
rm -rf "$RUN"
cp -r "$ORIG" "$RUN"
rm -f "$RUN/data/menu/title.gif"
to_first_menu
grep -qF "Couldn't load tile data/menu/title.gif" "$WORK/game.err" || fail "no message for the missing title picture"
key Down Down Return
expect_exit 0
pass
