#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds, and either starts the program or runs every test.
#   scripts/build.sh run [FILE...]   build and start the translation editor
#   scripts/build.sh test            check the formatting, build and run all tests, check the
#                                    installed files and the Debian package, then the sanitizer build
set -euo pipefail

cd "$(dirname "$0")/.."
jobs=$(nproc)
packages=(cmake g++ make qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev
    help2man librsvg2-bin gzip clang-format-14 desktop-file-utils shared-mime-info libxml2-utils
    libglib2.0-bin appstream dpkg-dev man-db libgettextpo-dev gettext strace xvfb xauth openbox)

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

configure_and_build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

# CI sets LGB_WERROR=ON; a CI=true from outside does the same.
werror=${LGB_WERROR:-OFF}
[[ ${CI:-} == true ]] && werror=ON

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
    configure_and_build build -DLGB_WERROR="$werror"
    export QT_QPA_PLATFORM=offscreen
    (cd build && ctest --output-on-failure -j "$jobs") || status=1
    echo "== Installed files and the Debian package =="
    scripts/check-install.sh build || status=1
    echo "== Language library and document under AddressSanitizer and UBSan =="
    configure_and_build build-sanitize -DLGB_WERROR="$werror" -DLGB_SANITIZE=ON \
        -DLGB_BUILD_APP=OFF -DLGB_BUILD_BENCH=OFF
    (cd build-sanitize && ctest --output-on-failure -j "$jobs") || status=1
    exit $status
    ;;
*)
    echo "usage: $0 run [FILE...] | test" >&2
    exit 2
    ;;
esac
