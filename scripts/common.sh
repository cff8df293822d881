# Sourced by the scripts beside it: installing what is missing, and building a preset.

set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=${JOBS:-$(nproc)}

# Debian 12 packages. The release preset configures the tests and benchmarks too, so their libraries count as well.
BUILD_PACKAGES=(
    g++ cmake ninja-build ccache pkg-config
    juce-modules-source juce-tools libxsimd-dev fonts-roboto-unhinted fonts-dejavu-core
    libasound2-dev libfreetype-dev libpng-dev libjpeg-dev zlib1g-dev libstb-dev
    libx11-dev libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev libxrender-dev libxtst-dev
    libgtest-dev libgmock-dev libbenchmark-dev
)
TEST_PACKAGES=(xvfb xauth)

fail() {
    echo "$*" >&2
    exit 1
}

# install_packages <package>...: installs those that are missing, through sudo when not root. On a system that is not
# Debian's kin, installing is left to the user.
install_packages() {
    local package missing=() as_root=()
    command -v dpkg-query >/dev/null || return 0

    for package in "$@"; do
        [[ $(dpkg-query -W -f '${Status}' "$package" 2>/dev/null) == *'ok installed'* ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    ((EUID == 0)) || as_root=(sudo)
    echo "Installing ${missing[*]}" >&2
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# quietly <command>...: shows what the command printed only when it fails.
quietly() {
    local output
    output=$("$@" 2>&1) || fail "$output"
}

# build <preset> [target...]: into $ROOT/build/<preset>; everything when no target is named. Only a terminal is shown
# the progress.
build() {
    local preset=$1 runner=(quietly)
    shift
    [[ ! -t 1 ]] || runner=()

    quietly cmake -S "$ROOT" --preset "$preset"
    "${runner[@]}" cmake --build "$ROOT/build/$preset" -j "$JOBS" ${1:+--target} "$@"
}

# run_tests <preset> [ctest option...]
run_tests() {
    (cd "$ROOT" && ctest --preset "$1" -j "$JOBS" "${@:2}")
}

# bundle_of <preset>
bundle_of() {
    echo "$ROOT/build/$1/plugin/Halvern_artefacts/Release/VST3/Q394 Halvern.vst3"
}

DISPLAY_PACKAGES=(xvfb xauth openbox x11-utils)

# with_display <command>...: a private X server with a window manager, for as long as the command runs. A JUCE window
# on a bare server dies with BadAtom.
with_display() (
    local number=$((100 + RANDOM % 800))
    while [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]]; do number=$((number + 1)); done

    Xvfb ":$number" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
    local server=$!
    export DISPLAY=:$number
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
    openbox >/dev/null 2>&1 &
    local manager=$!
    trap 'kill $manager $server 2>/dev/null; wait $manager $server 2>/dev/null' EXIT
    sleep 0.5
    "$@"
)
