# Shared by ./play and ./test: install missing Debian packages, then configure
# and build the Release tree in build/. Source it; it defines functions only.
#
# The package lists are proven on a minimal Debian 12 root by the dist test
# tests/dist/clean_root.sh: a package missing here fails it.

# Packages the game needs to build and run, and cpack to build its Debian
# package (file and dpkg-shlibdeps); ./play installs these alone.
QUENDRIK_PACKAGES="build-essential cmake pkg-config libsdl1.2-compat-dev libsdl-image1.2-dev
libsdl-mixer1.2-dev libsdl2-dev libgif-dev libpng-dev libfreetype-dev libx11-dev fonts-dejavu-core
file"
# Packages the tests and benchmarks need as well: the test libraries, the X
# server and its tools for the whole-game tests, /usr/bin/time for the
# whole-process figures, what checks the installed files and the Debian
# package, and what makes the minimal Debian roots of the clean-root test.
QUENDRIK_TEST_PACKAGES="googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick
x11-utils valgrind time appstream desktop-file-utils lintian man-db git mmdebstrap piuparts libxtst-dev"
# Packages the fuzz targets need (clang with its libFuzzer runtime).
QUENDRIK_FUZZ_PACKAGES="clang libclang-rt-14-dev"

# How long to wait for another package manager (a desktop's daily update,
# say) to let go of the dpkg lock before giving up, in seconds.
QUENDRIK_LOCK_WAIT=${QUENDRIK_LOCK_WAIT:-300}

# apt_get ARG... : apt-get as root (through sudo when not root), quietly and
# without questions. While another package manager holds apt's or dpkg's
# lock it waits, saying so once, for up to QUENDRIK_LOCK_WAIT seconds.
apt_get() {
    local err said="" start=$SECONDS status
    err=$(mktemp "${TMPDIR:-/tmp}/quendrik-apt-XXXXXX")
    while :; do
        ${QUENDRIK_SUDO:-} env DEBIAN_FRONTEND=noninteractive apt-get -q "$@" >/dev/null 2>"$err"
        status=$?
        if [ "$status" = 0 ] || ! grep -qE 'Could not get lock|Unable to (acquire|lock)' "$err"; then
            break
        fi
        if [ $((SECONDS - start)) -ge "$QUENDRIK_LOCK_WAIT" ]; then
            echo "Gave up waiting for the package lock after $((SECONDS - start)) seconds" >&2
            break
        fi
        if [ -z "$said" ]; then
            local holder
            holder=$(grep -om1 'held by process [0-9]* ([^)]*)' "$err")
            echo "Waiting for another package manager to finish${holder:+ (the lock is $holder)}, up to $((QUENDRIK_LOCK_WAIT / 60)) minutes"
            said=1
        fi
        sleep "${QUENDRIK_LOCK_POLL:-5}"
    done
    [ "$status" = 0 ] || tail -n 5 "$err" >&2
    rm -f "$err"
    return "$status"
}

# install_packages PKG... : installs the ones that are missing, saying which.
install_packages() {
    local missing=()
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    QUENDRIK_SUDO=""
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Missing Debian packages; as root, run: apt-get install --no-install-recommends ${missing[*]}" >&2
            return 1
        fi
        QUENDRIK_SUDO=sudo
    fi
    echo "Installing Debian packages: ${missing[*]}"
    apt_get update && apt_get install -y --no-install-recommends "${missing[@]}" || {
        echo "Could not install: ${missing[*]}" >&2
        return 1
    }
}

# configure_tree DIR [CMAKE OPTION]... : configures DIR with cmake, its output
# in DIR/configure.log. A tree whose last configure did not finish (it failed
# or was interrupted) is started afresh, with one line saying so, instead of
# being built from a half-made cache.
configure_tree() {
    local dir="$1"
    shift
    if incomplete_tree "$dir"; then
        echo "The last configure of $dir/ did not finish; configuring it afresh"
        rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    fi
    mkdir -p "$dir"
    # Present while cmake runs: left behind when it fails or is stopped.
    : >"$dir/.configuring"
    cmake -S . -B "$dir" "$@" >"$dir/configure.log" 2>&1 || {
        tail -n 30 "$dir/configure.log" >&2
        echo "Configuring failed; the whole output is in $dir/configure.log" >&2
        return 1
    }
    rm -f "$dir/.configuring"
}

# incomplete_tree DIR : true when DIR has a cache from a configure that did
# not finish: cmake failed or was stopped, or it never wrote the build files.
incomplete_tree() {
    [ -f "$1/CMakeCache.txt" ] || return 1
    [ -f "$1/.configuring" ] && return 0
    [ ! -f "$1/Makefile" ] && [ ! -f "$1/build.ninja" ]
}

# needs_configure DIR : true when DIR has no finished configure.
needs_configure() {
    [ ! -f "$1/CMakeCache.txt" ] || incomplete_tree "$1"
}

# build_game DIR [CMAKE OPTION]... : configures the Release tree in DIR (the
# first time, and again when options are given, so a tree that ./play made
# without tests gets them back) and builds everything in it.
build_game() {
    local dir="$1"
    shift
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    if needs_configure "$dir" || [ $# -gt 0 ]; then
        configure_tree "$dir" -DCMAKE_BUILD_TYPE=Release "$@" || return 1
    fi
    cmake --build "$dir" -j "$jobs"
}

# build_playable DIR : builds only the game and its data in DIR (configured
# without tests and benchmarks the first time), quietly: the build's output
# goes to DIR/play-build.log and is shown only when the build fails.
build_playable() {
    local dir="$1" jobs log
    jobs=$(nproc 2>/dev/null || echo 2)
    log="$dir/play-build.log"
    if needs_configure "$dir"; then
        echo "Configuring the build in $dir/"
        configure_tree "$dir" -DCMAKE_BUILD_TYPE=Release -DQUENDRIK_TESTS=OFF \
            -DQUENDRIK_BENCH=OFF || return 1
    fi
    echo "Building the game and its data"
    cmake --build "$dir" --target playable -j "$jobs" >"$log" 2>&1 || {
        tail -n 30 "$log" >&2
        echo "The build failed; the whole output is in $log" >&2
        return 1
    }
}
