#!/usr/bin/env bash
# The two set-up commands of the README:
#   tools/dev.sh start   install what is missing, build, start the program
#   tools/dev.sh test    install what is missing, build, run every test headless
# Both can be run again at any time; they only install what is missing.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${MIRUFONE_BUILD_DIR:-$here/build}

runtime_packages=(cmake ninja-build g++ pkg-config ccache qt6-base-dev libgl-dev libicu-dev libxcb1-dev libfontconfig-dev
                  libsystemd-dev libqrencode-dev libqt6sql6-sqlite libqt6sql6-psql
                  fonts-ipafont-gothic fonts-ipafont-mincho)
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth libx11-dev xdotool x11-utils desktop-file-utils systemd
               clang libclang-rt-dev cage xwayland grim qt6-wayland iproute2 dbus-daemon zbar-tools postgresql sqlite3 poppler-utils
               at-spi2-core python3-pyatspi)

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

# configure_and_build BUILD_DIR BUILD_TYPE [cmake options]
configure_and_build() {
    local dir=$1 type=$2 werror=OFF
    shift 2
    [ -n "${CI:-}" ] && werror=ON
    cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DMIRUFONE_WERROR=$werror "$@"
    cmake --build "$dir"
}

case "${1:-}" in
    start)
        install_missing "${runtime_packages[@]}"
        configure_and_build "$build" RelWithDebInfo -DMIRUFONE_TESTS=OFF -DMIRUFONE_BENCHMARKS=OFF
        exec "$build/bin/mirufone"
        ;;
    test)
        install_missing "${runtime_packages[@]}" "${test_packages[@]}"
        configure_and_build "$build" RelWithDebInfo -DMIRUFONE_TESTS=ON
        ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

        # Each fuzzer for a short while from its seed corpus; the long runs are
        # made by hand (README.md says how).
        CC=clang CXX=clang++ cmake -S "$here" -B "$build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DMIRUFONE_FUZZ=ON -DMIRUFONE_TESTS=OFF -DMIRUFONE_BENCHMARKS=OFF
        cmake --build "$build-fuzz" --target fuzzers
        for fuzzer in "$build-fuzz"/fuzz-bin/*_fuzzer; do
            name=$(basename "$fuzzer" _fuzzer)
            work=$(mktemp -d)
            echo "fuzzing $name for ${MIRUFONE_FUZZ_SECONDS:-30} s"
            if ! "$fuzzer" -max_total_time="${MIRUFONE_FUZZ_SECONDS:-30}" -max_len=4096 -print_final_stats=1 \
                    -artifact_prefix="$work/" "$work" "$here"/fuzz/*/corpus/"$name" > "$work/log" 2>&1; then
                tail -n 40 "$work/log"
                echo "fuzzer $name found a fault; the input is in $work" >&2
                exit 1
            fi
            grep -E "^(Done|stat::number_of_executed_units)" "$work/log"
            rm -rf "$work"
        done

        # The whole suite again under AddressSanitizer, LeakSanitizer and UBSan.
        # intercept_tls_get_addr=0: to find the thread-local block of a library
        # loaded later (the JPEG reader behind Qt's image plugin), the runtime
        # guesses a header in front of it whenever the block happens to start
        # 16 bytes into a page; in our heap that "header" is an allocator chunk
        # header, and the leak scan then reads a bogus range and crashes. Where
        # the block lands depends on every allocation before it, so on the
        # fonts and packages installed. Without the guess those blocks are
        # still scanned, as allocations of the dynamic loader, and leaks are
        # found as before.
        configure_and_build "$build-sanitize" Debug -DMIRUFONE_TESTS=ON -DMIRUFONE_BENCHMARKS=OFF \
            -DMIRUFONE_SANITIZE=ON
        # The comparisons with real displays are left out here: they look at
        # pixels, and the program's memory on a display is watched by the
        # smoke tests.
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0 \
        LSAN_OPTIONS=suppressions=$here/tests/lsan.supp:print_suppressions=0 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            ctest --test-dir "$build-sanitize" --output-on-failure -j "$(nproc)" -LE display
        ;;
    *)
        echo "usage: tools/dev.sh start|test" >&2
        exit 2
        ;;
esac
