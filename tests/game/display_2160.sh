#!/usr/bin/env bash
# The display on a 3840x2160 screen (tests/game/display/cases.sh): windows at
# scale 4 by default, fullscreen at scale 4 centred on black.
XVFB_SCREEN=3840x2160
DEFAULT_SCALE=4
FULL_SCALE=4
. "$(dirname "$0")/display/cases.sh"
