#!/usr/bin/env bash
# The direct way of presenting, in an X server: the unit test of SDL 2's
# window surface (tests/test_sdl2_window.cpp), which skips itself on the
# dummy driver the unit tests run on, runs here in a private Xvfb.
XVFB_SCREEN=1920x1080
. "$(dirname "$0")/lib.sh"
bin=${UNIT_TEST_DIR:-}/test_sdl2_window
[ -x "$bin" ] || fail "no $bin"
(cd "$WORK" && SDL_AUDIODRIVER=dummy "$bin" --gtest_brief=1) >"$WORK/test.out" 2>&1 ||
    fail "the test of SDL 2's window surface failed: $(tail -n 20 "$WORK/test.out")"
grep -q "SKIPPED" "$WORK/test.out" && fail "the test skipped itself in the X server: $(cat "$WORK/test.out")"
log "$(grep -E 'PASSED' "$WORK/test.out")"
pass
