#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Quillory and runs it or its tests.
#   ./quillory.sh run     install what is missing, build (Release) and start the program
#   ./quillory.sh test    install what is missing, build and run every test: a Release build
#                         with warnings as errors (run as on a fresh machine: only the fonts
#                         installed here, the C locale, an empty home), then an
#                         AddressSanitizer/UBSan build (its window tests also on a private
#                         Xvfb), then a short run of each fuzz target,
#                         then the Debian package and its checks
#   ./quillory.sh package build the Debian package (build/package/quillory_*.deb)
#   ./quillory.sh bench   build the benchmarks and run them (not part of the tests)
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake ninja-build qt6-base-dev qt6-base-private-dev libgl-dev fonts-wine)
# dpkg-dev and file let CPack work out the package's dependencies.
package_tools=(dpkg-dev file)
case "${1:-}" in
    test) packages+=(clang libclang-rt-14-dev "${package_tools[@]}" desktop-file-utils appstream
                     lintian xvfb) ;;
    package) packages+=("${package_tools[@]}") ;;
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

# Builds the Debian package with Debian's own compiler and linker hardening flags and prints
# its path.
build_package() {
    local dir=build/package
    local -x DEB_BUILD_MAINT_OPTIONS=hardening=+all
    build "$dir" -DCMAKE_BUILD_TYPE=Release -DQUILLORY_TESTS=OFF \
        -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >&2
    rm -f "$dir"/quillory_*.deb
    (cd "$dir" && cpack >&2)
    ls "$dir"/quillory_*.deb
}

# The desktop files validate, the package builds, lintian finds no error in it, and every file a
# desktop and a user look for is where they look.
check_package() {
    desktop-file-validate resources/io.github.quillory.Quillory.desktop
    appstreamcli validate --no-net resources/io.github.quillory.Quillory.metainfo.xml
    local deb
    deb=$(build_package)
    # lintian refuses to run as root unless told that it may.
    local as_root=()
    [ "$(id -u)" -ne 0 ] || as_root=(--allow-root)
    lintian "${as_root[@]}" --fail-on error "$deb"
    local contents missing=0 path
    contents=$(dpkg-deb -c "$deb")
    for path in ./usr/bin/quillory ./usr/share/applications/io.github.quillory.Quillory.desktop \
        ./usr/share/metainfo/io.github.quillory.Quillory.metainfo.xml \
        ./usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/quillory.png \
        ./usr/share/icons/hicolor/scalable/apps/quillory.svg ./usr/share/doc/quillory/copyright \
        ./usr/share/doc/quillory/changelog.gz ./usr/share/man/man1/quillory.1.gz; do
        grep -q " $path\$" <<<"$contents" || {
            echo "missing from the package: $path" >&2
            missing=1
        }
    done
    [ "$missing" -eq 0 ]
    echo "package: $deb checked"
}

# A private X server for the tests that need a real one; stopped by stop_xvfb, which the test
# command also runs on its way out, whatever happened.
xvfb_pid=
start_xvfb() {
    local fifo
    fifo=$(mktemp -u) && mkfifo "$fifo"
    # -displayfd picks a free display and writes its number once the server is ready.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    xvfb_pid=$!
    local display
    read -r -t 30 display <"$fifo" || display=
    rm -f "$fifo"
    if [ -z "$display" ]; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$display"
}
stop_xvfb() {
    [ -n "$xvfb_pid" ] || return 0
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
}

# The sanitizer build's tests: headless first, then on the private X server.
sanitizer_tests() {
    local dir=$1
    local -x ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" -LE x11
    trap stop_xvfb EXIT
    start_xvfb
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" -L x11
    stop_xvfb
    trap - EXIT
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
        -DQUILLORY_SANITIZE=ON -DQUILLORY_X11_TESTS=ON
    sanitizer_tests build/sanitize
    # A short libFuzzer run of each fuzz target (fuzz/); any crash fails the test.
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUILLORY_TESTS=OFF -DQUILLORY_SANITIZE=ON -DQUILLORY_FUZZ=ON >/dev/null
    cmake --build build/fuzz --target run-fuzzers
    # Reached only when every fuzz target ran clean (set -e stops at a crash).
    echo "fuzz: $(ls fuzz/*.cpp | wc -l) passed, 0 failed"
    check_package
    ;;
package)
    install_missing
    build_package
    ;;
bench)
    install_missing
    build build/bench -DCMAKE_BUILD_TYPE=Release -DQUILLORY_TESTS=OFF -DQUILLORY_BENCH=ON
    cmake --build build/bench --target run-benchmarks
    ;;
*)
    echo "usage: $0 run|test|package|bench" >&2
    exit 2
    ;;
esac
