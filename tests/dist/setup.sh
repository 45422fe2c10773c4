#!/usr/bin/env bash
# scripts/setup.sh, the shared part of ./play and ./test, on small fixtures:
#   - a configure that failed, or was stopped halfway, is started afresh the
#     next time with one line saying so, and the tree then builds;
#   - apt-get finding the package lock taken waits, saying so in one line,
#     and goes on when the lock comes free; it gives up after the wait;
#   - without root and without sudo, one line names the command to run as root.
#
# Environment: SOURCE_DIR.
set -u
: "${SOURCE_DIR:?SOURCE_DIR must name the source tree}"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quendrik-setup-XXXXXX")
PASSED=0
cleanup() {
    if [ "$PASSED" = 1 ] && [ -z "${QUENDRIK_KEEP:-}" ]; then rm -rf "$WORK"; else echo "[setup] kept $WORK" >&2; fi
}
trap cleanup EXIT
log() { echo "[setup] $*"; }
fail() {
    echo "[setup] FAIL: $*" >&2
    exit 1
}
. "$SOURCE_DIR/scripts/setup.sh"

# ---------------------------------------------------------------- configure
# A project whose configure fails while BREAK is on, or sleeps while SLOW is.
mkdir -p "$WORK/proj"
cat >"$WORK/proj/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.13)
project(fixture NONE)
if(BREAK)
  message(FATAL_ERROR "broken on purpose")
endif()
if(SLOW)
  execute_process(COMMAND sleep 30)
endif()
add_custom_target(hello ALL COMMAND ${CMAKE_COMMAND} -E touch made)
EOF
cd "$WORK/proj" || fail "no fixture project"

configure_tree b -DBREAK=ON >"$WORK/out" 2>&1 && fail "the broken configure succeeded"
grep -q 'Configuring failed; the whole output is in b/configure.log' "$WORK/out" ||
    fail "a failed configure did not say where its output is: $(tail -n 2 "$WORK/out")"
[ -f b/CMakeCache.txt ] || fail "the fixture's failed configure left no cache to recover from"
needs_configure b || fail "a tree whose configure failed counts as configured"

# The next build, with the fault mended, configures afresh and builds.
build_game b -DBREAK=OFF >"$WORK/out" 2>&1 || fail "the build after a failed configure failed: $(tail -n 3 "$WORK/out")"
[ "$(grep -c 'did not finish; configuring it afresh' "$WORK/out")" = 1 ] ||
    fail "no one line about the unfinished configure: $(head -n 3 "$WORK/out")"
[ -f b/made ] || fail "the tree configured afresh did not build"
needs_configure b && fail "a configured tree counts as unconfigured"
build_game b >"$WORK/out" 2>&1 || fail "building a configured tree again failed"
grep -q 'afresh' "$WORK/out" && fail "a finished configure was started afresh"

# A configure stopped halfway (SIGTERM while cmake runs) leaves a cache that
# the next run does not trust, even though an older Makefile is there.
(configure_tree b -DSLOW=ON >/dev/null 2>&1) &
pid=$!
for _ in $(seq 100); do
    [ -f b/.configuring ] && pgrep -P "$pid" >/dev/null && break
    sleep 0.1
done
sleep 1
cmake_pid=$(pgrep -P "$pid" cmake)
pkill -TERM -P "$cmake_pid" # the sleep
kill -TERM "$cmake_pid"
wait "$pid" 2>/dev/null
needs_configure b || fail "a tree whose configure was stopped counts as configured"
build_game b -DSLOW=OFF >"$WORK/out" 2>&1 || fail "the build after a stopped configure failed: $(tail -n 3 "$WORK/out")"
grep -q 'did not finish; configuring it afresh' "$WORK/out" || fail "a stopped configure was not started afresh"
log "a failed and a stopped configure are each started afresh the next time"

# ---------------------------------------------------------------- the lock
# A stand-in apt-get finds the lock taken for its first N calls.
mkdir -p "$WORK/bin"
cat >"$WORK/bin/apt-get" <<EOF
#!/bin/bash
n=\$(cat "$WORK/calls" 2>/dev/null || echo 0)
echo \$((n + 1)) >"$WORK/calls"
if [ "\$n" -lt "\$(cat "$WORK/busy")" ]; then
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2
    echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
    exit 100
fi
echo "\$*" >>"$WORK/apt-ran"
EOF
chmod +x "$WORK/bin/apt-get"
echo 3 >"$WORK/busy"
(PATH=$WORK/bin:$PATH QUENDRIK_LOCK_POLL=0.1 apt_get install -y foo) >"$WORK/out" 2>&1 ||
    fail "apt-get did not go on once the lock came free: $(cat "$WORK/out")"
[ "$(wc -l <"$WORK/out")" = 1 ] && grep -q '^Waiting for another package manager to finish (the lock is held by process 4242 (unattended-upgr))' "$WORK/out" ||
    fail "waiting for the lock was not one line naming its holder: $(cat "$WORK/out")"
grep -qx -- '-q install -y foo' "$WORK/apt-ran" || fail "apt-get did not run its command after the wait"

rm -f "$WORK/calls"
echo 1000 >"$WORK/busy"
(PATH=$WORK/bin:$PATH QUENDRIK_LOCK_POLL=0.1 QUENDRIK_LOCK_WAIT=1 apt_get install -y foo) >"$WORK/out" 2>&1 &&
    fail "apt-get succeeded while the lock stayed taken"
grep -q 'Gave up waiting for the package lock' "$WORK/out" || fail "no line about giving up: $(cat "$WORK/out")"
grep -q 'Could not get lock' "$WORK/out" || fail "apt's own reason was not shown after giving up"
log "a taken lock is waited for with one line, and given up on after the wait"

# ---------------------------------------------------------------- no root
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    # PATH has the tools install_packages uses, and no sudo.
    mkdir -p "$WORK/nosudo"
    for t in dpkg-query grep id env mktemp rm cat; do ln -s "$(command -v "$t")" "$WORK/nosudo/$t"; done
    chmod -R a+rX "$WORK"
    setpriv --reuid=65534 --regid=65534 --clear-groups env PATH="$WORK/nosudo" HOME="$WORK" \
        /bin/bash -c ". '$SOURCE_DIR/scripts/setup.sh'; install_packages dpkg quendrik-no-such-package" \
        >"$WORK/out" 2>&1 && fail "installing without root or sudo succeeded"
    [ "$(wc -l <"$WORK/out")" = 1 ] &&
        grep -qx 'Missing Debian packages; as root, run: apt-get install --no-install-recommends quendrik-no-such-package' "$WORK/out" ||
        fail "without root or sudo: not one line naming the command: $(cat "$WORK/out")"
    log "without root or sudo, one line names the command to run as root"
else
    log "not root: the case without root or sudo is not tried"
fi
PASSED=1
log "passed"
