# Shared by ./play and ./test: install missing Debian packages, then configure
# and build the Release tree in build/. Source it; it defines functions only.

# Packages the game needs to build and run (./play installs these alone).
QUENDRIK_PACKAGES="build-essential cmake pkg-config libsdl1.2-compat-dev libsdl-image1.2-dev
libsdl-mixer1.2-dev libgif-dev libpng-dev libfreetype-dev fonts-dejavu-core"
# Packages the tests and benchmarks need as well: the test libraries, the X
# server and its tools for the whole-game tests, and what checks the
# installed files and the Debian package (file is for cpack's DEB builder).
QUENDRIK_TEST_PACKAGES="googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick
x11-utils valgrind appstream desktop-file-utils lintian man-db file"
# Packages the fuzz targets need (clang with its libFuzzer runtime).
QUENDRIK_FUZZ_PACKAGES="clang libclang-rt-14-dev"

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
    echo "Installing Debian packages: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null &&
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
            "${missing[@]}" >/dev/null || {
        echo "Could not install: ${missing[*]}" >&2
        return 1
    }
}

# build_game DIR [CMAKE OPTION]... : configures the Release tree in DIR (the
# first time, and again when options are given, so a tree that ./play made
# without tests gets them back) and builds everything in it.
build_game() {
    local dir="$1"
    shift
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    # Configured the first time, and again whenever settings are given.
    if [ ! -f "$dir/CMakeCache.txt" ] || [ $# -gt 0 ]; then
        cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null || return 1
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
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        echo "Configuring the build in $dir/"
        mkdir -p "$dir"
        cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DQUENDRIK_TESTS=OFF \
            -DQUENDRIK_BENCH=OFF >"$log" 2>&1 || {
            tail -n 30 "$log" >&2
            echo "Configuring failed; the whole output is in $log" >&2
            return 1
        }
    fi
    echo "Building the game and its data"
    cmake --build "$dir" --target playable -j "$jobs" >"$log" 2>&1 || {
        tail -n 30 "$log" >&2
        echo "The build failed; the whole output is in $log" >&2
        return 1
    }
}
