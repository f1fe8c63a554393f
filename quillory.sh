#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Quillory and runs it or its tests.
#   ./quillory.sh run     install what is missing, build (Release) and start the program
#   ./quillory.sh test    install what is missing, build and run every test: a Release build
#                         with warnings as errors (run as on a fresh machine: only the fonts
#                         installed here, the C locale, an empty home), then an
#                         AddressSanitizer/UBSan build, then a short run of each fuzz target
#   ./quillory.sh bench   build the benchmarks and run them (not part of the tests)
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake ninja-build qt6-base-dev libgl-dev fonts-wine)
case "${1:-}" in
    test) packages+=(clang libclang-rt-14-dev) ;;
esac

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 2)

build() { # dir, extra cmake args...
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
}

# Runs a command as a fresh machine would: fontconfig sees only the fonts that Debian's base and
# this script install, the locale is C.UTF-8, and HOME and the user's XDG folders are an empty
# temporary folder, removed afterwards. The system's XDG search paths take their defaults, and no
# desktop session (display, session bus) is reachable.
as_fresh_machine() { # command...
    local root status=0
    root=$(mktemp -d "${TMPDIR:-/tmp}/quillory-fresh.XXXXXX")
    mkdir -p "$root"/{home,config,data,cache,state,runtime}
    chmod 700 "$root/runtime"
    cat >"$root/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <dir>/usr/share/wine/fonts</dir>
  <cachedir>$root/cache/fontconfig</cachedir>
</fontconfig>
EOF
    local unset=(-u LANGUAGE -u XDG_CONFIG_DIRS -u XDG_DATA_DIRS -u DISPLAY -u WAYLAND_DISPLAY
        -u DBUS_SESSION_BUS_ADDRESS)
    local var
    for var in $(compgen -e); do
        case "$var" in LC_* | FONTCONFIG_*) unset+=(-u "$var") ;; esac
    done
    env "${unset[@]}" LANG=C.UTF-8 FONTCONFIG_FILE="$root/fonts.conf" HOME="$root/home" \
        XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" XDG_CACHE_HOME="$root/cache" \
        XDG_STATE_HOME="$root/state" XDG_RUNTIME_DIR="$root/runtime" "$@" || status=$?
    rm -rf "$root"
    return "$status"
}

case "${1:-}" in
run)
    install_missing
    build build/release -DCMAKE_BUILD_TYPE=Release -DQUILLORY_TESTS=OFF
    exec ./build/release/app/quillory
    ;;
test)
    install_missing
    build build/release-tests -DCMAKE_BUILD_TYPE=Release -DQUILLORY_WERROR=ON
    as_fresh_machine ctest --test-dir build/release-tests --output-on-failure -j"$jobs"
    build build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORY_WERROR=ON \
        -DQUILLORY_SANITIZE=ON
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build/sanitize --output-on-failure -j"$jobs"
    # A short libFuzzer run of each fuzz target (fuzz/); any crash fails the test.
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUILLORY_TESTS=OFF -DQUILLORY_SANITIZE=ON -DQUILLORY_FUZZ=ON >/dev/null
    cmake --build build/fuzz --target run-fuzzers
    # Reached only when every fuzz target ran clean (set -e stops at a crash).
    echo "fuzz: $(ls fuzz/*.cpp | wc -l) passed, 0 failed"
    ;;
bench)
    install_missing
    build build/bench -DCMAKE_BUILD_TYPE=Release -DQUILLORY_TESTS=OFF -DQUILLORY_BENCH=ON
    cmake --build build/bench --target run-benchmarks
    ;;
*)
    echo "usage: $0 run|test|bench" >&2
    exit 2
    ;;
esac
