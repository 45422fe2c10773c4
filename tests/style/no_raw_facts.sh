#!/bin/bash
# Text colours have one home, src/common/palette.h: a raw 5-6-5 colour number
# (65280 yellow, 3840 green, 61440 red, or the same in hex) anywhere else in
# the source of the game, the font code, the tests or the tools is a second
# copy of that fact and fails this check. Test data files are not source and
# are not searched.
#
#   no_raw_facts.sh [ROOT]   (ROOT defaults to the source tree above tests/)
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root" || { echo "no_raw_facts: cannot enter $root" >&2; exit 2; }
for d in src font tests tools; do
    [ -d "$d" ] || { echo "no_raw_facts: $root/$d is missing" >&2; exit 2; }
done

pattern='\b(65280|3840|61440|0[xX][fF][fF]00|0[xX]0[fF]00|0[xX][fF]000)\b'
hits=$(grep -rnE "$pattern" src font tests tools \
    --include='*.cpp' --include='*.h' --include='*.cc' --include='*.hpp' \
    --include='*.sh' --include='*.cmake' --include='CMakeLists.txt' |
    grep -v -e '^src/common/' -e '^tests/style/no_raw_facts.sh:')
if [ -n "$hits" ]; then
    echo "raw colour numbers outside src/common (use the names of palette.h):" >&2
    echo "$hits" >&2
    exit 1
fi
echo "no raw colour numbers outside src/common"
