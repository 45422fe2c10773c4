#!/usr/bin/env bash
# The display on a 1920x1080 screen (tests/game/display/cases.sh): windows at
# scale 2 by default, fullscreen at scale 2 centred on black.
XVFB_SCREEN=1920x1080
DEFAULT_SCALE=2
FULL_SCALE=2
. "$(dirname "$0")/display/cases.sh"
