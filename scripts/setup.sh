# Shared by ./play and ./test: install missing Debian packages, then configure
# and build the Release tree in build/. Source it; it defines functions only.

# Packages the game needs to build and run.
QUENDRIK_PACKAGES="build-essential cmake pkg-config libsdl1.2-compat-dev libsdl-image1.2-dev
libsdl-mixer1.2-dev libgif-dev libpng-dev libfreetype-dev fonts-dejavu-core
googletest libgtest-dev libbenchmark-dev"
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

# build_game DIR : configures (once) and builds the Release tree in DIR.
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
