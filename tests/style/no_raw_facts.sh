#!/bin/bash
# Shared facts have one home each, in src/common: a second copy of one
# elsewhere fails this check.
# - Text colours (palette.h): a raw 5-6-5 colour number (65280 yellow, 3840
#   green, 61440 red, or the same in hex) anywhere in the source of the game,
#   the font code, the tests or the tools.
# - The window's size and depth (geometry.h): 640 or 480 in the game's code,
#   or a depth of 16 handed to the display or the renderer.
# - The tile size (geometry.h): a 32 in the code of play and display, or a
#   tile size of its own anywhere in the game or the tools.
# - Direction codes (directions.h): a direction compared with a raw number.
# - The scales (geometry.h): a smallest or largest scale of its own.
# - The tile kinds' ranges (tile_kinds.h): an index compared with a range's
#   first or last number in the code of play and display.
# Comments are not searched (they may say "a 640 by 480 picture"), nor are
# test data files.
#
#   no_raw_facts.sh [ROOT]   (ROOT defaults to the source tree above tests/)
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root" || { echo "no_raw_facts: cannot enter $root" >&2; exit 2; }
for d in src font tests tools; do
    [ -d "$d" ] || { echo "no_raw_facts: $root/$d is missing" >&2; exit 2; }
done

failed=0

# code PATTERN WHERE...: the lines of C++ source below WHERE (outside
# src/common) whose code, without its // comment, matches the extended
# regular expression PATTERN; as FILE:LINE:TEXT.
code() {
    local pattern=$1
    shift
    find "$@" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \) |
        grep -v '^src/common/' | sort |
        xargs awk -v re="$pattern" '{
            line = $0
            sub(/\/\/.*/, "", line)
            if (line ~ re) print FILENAME ":" FNR ":" $0
        }'
}

# report WHAT HITS: fails the check with the hits, if there are any.
report() {
    local hits
    hits=$(printf '%s\n' "$2" | sed '/^$/d')
    if [ -n "$hits" ]; then
        echo "$1:" >&2
        echo "$hits" >&2
        failed=1
    fi
}

colour='\b(65280|3840|61440|0[xX][fF][fF]00|0[xX]0[fF]00|0[xX][fF]000)\b'
hits=$(grep -rnE "$colour" src font tests tools \
    --include='*.cpp' --include='*.h' --include='*.cc' --include='*.hpp' \
    --include='*.sh' --include='*.cmake' --include='CMakeLists.txt' |
    grep -v -e '^src/common/' -e '^tests/style/no_raw_facts.sh:')
report "raw colour numbers outside src/common (use the names of palette.h)" "$hits"

# awk's regular expressions have no \b: a number stands between non-digits.
num() { echo "(^|[^0-9A-Za-z_.])($1)([^0-9A-Za-z_.]|$)"; }

report "the window's size outside src/common (use window_width and window_height of geometry.h)" \
    "$(code "$(num '640|480')" src)"
report "the window's depth outside src/common (use window_depth of geometry.h)" \
    "$(code '(configure|set_background)\(.*[ ,(]16[,)]' src)"
report "the tile size outside src/common (use tile_size of geometry.h)" \
    "$(code "$(num 32)" src/play src/display)
$(code '(tile_size|TileSize|TILE_SIZE)[A-Za-z_]* *= *[0-9]' src tools)"
report "raw direction codes outside src/common (use the names of directions.h)" \
    "$(code '(^|[^A-Za-z_])([a-z_]*_)?(dir|direction|facing) *(==|!=|<=|>=|<|>) *-?[0-9]([^0-9]|$)' src)"
report "a scale range outside src/common (use min_scale and max_scale of geometry.h)" \
    "$(code '(min|max|smallest|largest)_[a-z_]*scale[a-z_]* *= *[0-9]' src tools)"
report "raw tile kind ranges outside src/common (use the names of tile_kinds.h)" \
    "$(code "(==|!=|<=|>=|<|>) *$(num '176|177|192|193|194|195|196|197|200|201|207|208|215|216|217|220|221|250|254|255')" src/play src/display)"

[ "$failed" = 0 ] || exit 1
echo "no raw colours, window or tile sizes, directions, scales or kind ranges outside src/common"
