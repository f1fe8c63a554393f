#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Quillory and runs it or its tests.
#   ./quillory.sh run     install what is missing, build (Release) and start the program
#   ./quillory.sh test    install what is missing, build and run every test: a Release build
#                         with warnings as errors, then an AddressSanitizer/UBSan build, then
#                         a short run of each fuzz target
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

case "${1:-}" in
run)
    install_missing
    build build/release -DCMAKE_BUILD_TYPE=Release -DQUILLORY_TESTS=OFF
    exec ./build/release/app/quillory
    ;;
test)
    install_missing
    build build/release-tests -DCMAKE_BUILD_TYPE=Release -DQUILLORY_WERROR=ON
    ctest --test-dir build/release-tests --output-on-failure -j"$jobs"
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
