#!/usr/bin/env bash
# The two set-up commands of the README:
#   tools/dev.sh start   install what is missing, build, start the program
#   tools/dev.sh test    install what is missing, build, run every test headless
# Both can be run again at any time; they only install what is missing.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${MIRUFONE_BUILD_DIR:-$here/build}

runtime_packages=(cmake ninja-build g++ pkg-config ccache qt6-base-dev libgl-dev
                  fonts-ipafont-gothic fonts-ipafont-mincho)
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth libx11-dev clang)

install_missing() {
    local missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    local werror=OFF
    [ -n "${CI:-}" ] && werror=ON
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DMIRUFONE_WERROR=$werror "$@"
    cmake --build "$build"
}

case "${1:-}" in
    start)
        install_missing "${runtime_packages[@]}"
        configure_and_build -DMIRUFONE_TESTS=OFF -DMIRUFONE_BENCHMARKS=OFF
        exec "$build/bin/mirufone"
        ;;
    test)
        install_missing "${runtime_packages[@]}" "${test_packages[@]}"
        configure_and_build -DMIRUFONE_TESTS=ON
        cd "$build"
        ctest --output-on-failure -j "$(nproc)"
        ;;
    *)
        echo "usage: tools/dev.sh start|test" >&2
        exit 2
        ;;
esac
