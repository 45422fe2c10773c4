#!/usr/bin/env bash
# Escape on any page ends the game at once with status 0: the first menu,
# the story, help and level-start pages, the menu during play, the scroll
# reader, the tally page and the death page.
. "$(dirname "$0")/lib.sh"

write_level 1 data/sounds/crypt.mod 0 5 8 "7 8 196 0 0 0" "5 10 195 2 0 0"
write_level 2 data/sounds/caves.mod 5 5 8 "6 8 181 0 1000 250"

escape_on() {
    key Escape
    expect_exit 0
    log "Escape on the $1 ended the game"
}

to_first_menu
escape_on "first menu"

to_story
escape_on "story page"

to_first_help
escape_on "help page"

to_first_level_start
escape_on "level-start page"

to_first_play
tap_until Escape menu
escape_on "menu during play"

to_first_play
xdotool keydown Right
wait_page scroll
xdotool keyup Right
escape_on "scroll reader"

to_first_play
xdotool keydown Down
wait_page tally
xdotool keyup Down
escape_on "tally page"

to_first_play
xdotool keydown Down
wait_page tally
xdotool keyup Down
key space
wait_page levelstart
key space
wait_page death
escape_on "death page"
pass
