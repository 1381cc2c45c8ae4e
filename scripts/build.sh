#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds, and either starts the program or runs every test.
#   scripts/build.sh run [FILE...]   build and start the translation editor
#   scripts/build.sh test            check the formatting, build and run all tests, check the
#                                    installed files and the Debian package, then the tests under
#                                    AddressSanitizer with UBSan and under ThreadSanitizer
set -euo pipefail

cd "$(dirname "$0")/.."
jobs=$(nproc)
packages=(cmake g++ make qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libgtest-dev libgmock-dev libbenchmark-dev
    help2man librsvg2-bin gzip clang-format-14 desktop-file-utils shared-mime-info libxml2-utils
    libglib2.0-bin appstream dpkg-dev man-db libgettextpo-dev gettext strace xvfb xauth openbox
    libsqlite3-dev translate-toolkit libenchant-2-dev hunspell-en-us hunspell-de-de
    libpq-dev postgresql postgresql-contrib)

install_missing() {
    local missing=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [[ $(id -u) -eq 0 ]] || sudo=sudo
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
    fi
}

configure() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

configure_and_build() {
    configure "$@" && cmake --build "$1" -j "$jobs"
}

# CI sets LGB_WERROR=ON; a CI=true from outside does the same.
werror=${LGB_WERROR:-OFF}
[[ ${CI:-} == true ]] && werror=ON

# Everything, with every test, then the installed files and the Debian package.
test_release_build() {
    local status=0
    configure_and_build build -DLGB_WERROR="$werror" || return 1
    (cd build && ctest --output-on-failure -j "$jobs") || status=1
    echo "== Installed files and the Debian package =="
    scripts/check-install.sh build || status=1
    return $status
}

# The libraries, lgbtool and the window with their tests and the fuzz corpora
# under AddressSanitizer and UBSan; no benchmarks, desktop files or package.
test_address_sanitizer_build() {
    echo "== Libraries, tools and window under AddressSanitizer and UBSan =="
    configure_and_build build-sanitize -DLGB_WERROR="$werror" -DLGB_SANITIZE=ON \
        -DLGB_BUILD_BENCH=OFF -DLGB_BUILD_PACKAGE=OFF || return 1
    (cd build-sanitize && ctest --output-on-failure -j "$jobs")
}

# The tests of the file pair opened on two threads, lgbtool's merge among
# them, under ThreadSanitizer. Its reports end the process with an error.
test_thread_sanitizer_build() {
    echo "== The two-thread open of a file pair under ThreadSanitizer =="
    configure build-tsan -DLGB_WERROR="$werror" -DLGB_TSAN=ON -DLGB_BUILD_APP=OFF \
        -DLGB_BUILD_BENCH=OFF || return 1
    cmake --build build-tsan -j "$jobs" --target document_tests lgbtool || return 1
    (cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j "$jobs" \
        -R 'OpenFilePair|ItemNameSurvey|LgbTool')
}

case "${1:-}" in
run)
    shift
    install_missing
    configure_and_build build -DLGB_WERROR="$werror"
    exec build/app/lgbtranslate "$@"
    ;;
test)
    install_missing
    status=0
    scripts/check-format.sh || status=1
    export QT_QPA_PLATFORM=offscreen
    test_release_build || status=1
    test_address_sanitizer_build || status=1
    test_thread_sanitizer_build || status=1
    exit $status
    ;;
*)
    echo "usage: $0 run [FILE...] | test" >&2
    exit 2
    ;;
esac
