#!/usr/bin/env bash
# Installs the Debian package into a fresh, minimal Debian 12 as a user would, runs the programs
# there, purges the package and checks that none of its files stay behind. Needs root, debootstrap
# and the network, so CI does not run it.
#   scripts/check-package-fresh.sh PACKAGE.deb [MIRROR]
set -euo pipefail

package=$(realpath "${1:?usage: $0 PACKAGE.deb [MIRROR]}")
mirror=${2:-http://deb.debian.org/debian}
[[ $(id -u) == 0 ]] || {
    echo "check-package-fresh: needs root (debootstrap, chroot)" >&2
    exit 2
}
# Only this check needs it, so the build does not install it.
command -v debootstrap >/dev/null || apt-get install -y -q debootstrap >/dev/null
work=$(mktemp -d /var/tmp/lgb-fresh-XXXXXX)
root=$work/root
failures=0

cleanup() {
    umount "$root/proc" 2>/dev/null || true
    # Never remove through a mount that is still there.
    if findmnt -rn -o TARGET | grep -q "^$root/"; then
        echo "check-package-fresh: $root still has mounts; left in place" >&2
    else
        rm -rf --one-file-system "$work"
    fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Runs a command inside the fresh system, without a display and without the loops' input.
inside() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 HOME=/root \
        DEBIAN_FRONTEND=noninteractive "$@" </dev/null
}

echo "== A minimal Debian 12 from $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 || {
    tail -20 "$work/debootstrap.log" >&2
    echo "check-package-fresh: debootstrap failed" >&2
    exit 1
}
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
cp "$package" "$root/tmp/"
deb=/tmp/$(basename "$package")

echo "== apt-get install $(basename "$package")"
inside apt-get update -q >/dev/null
inside apt-get install -y -q --no-install-recommends "$deb" >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    fail "apt-get install"
}
inside dpkg -L lgbtranslate | sort >"$work/files"

echo "== The programs"
version=$(dpkg-deb --field "$package" Version)
for program in lgbtool lgbtranslate; do
    answer=$(inside env QT_QPA_PLATFORM=offscreen "$program" --version 2>&1) ||
        fail "$program --version exited with $?"
    [[ $answer == "$program $version" ]] || fail "$program --version said '$answer'"
done
while read -r file; do
    missing=$(inside ldd "$file" | grep 'not found' || true)
    [[ -z $missing ]] || fail "$file misses libraries:"$'\n'"$missing"
done < <(grep -E '^/usr/bin/.' "$work/files")
# A small language file: the magic, the language, the header padded to 188 bytes, one section.
{
    printf '\x3d\x25\x0b\x00English'
    head -c $((188 - 11)) /dev/zero
    printf '\xff\xfe\xfd\x05FMain.Caption=Mail\r\nBtnOK.\x01=OK\r\n\x05FMain\xfd\xfe\xff'
} >"$root/tmp/sample.lgb"
expected=$(printf 'FMain\t.Caption\tMail\tMail\t.Caption\n\tBtnOK.Caption\tOK\tOK\tBtnOK.\\x01')
dump=$(inside lgbtool dump /tmp/sample.lgb) || fail "lgbtool dump exited with $?"
[[ $dump == "$expected" ]] || fail "lgbtool dump printed:"$'\n'"$dump"
# Enchant's package brings its Hunspell back end and a dictionary along.
inside lgbtool check /tmp/sample.lgb --spell en_US --codepage 1252 ||
    fail "lgbtool check --spell en_US exited with $?"
# --version answers before the window system starts: open the window itself, on the sample,
# and let it run until it is stopped.
mkdir -m 700 "$root/tmp/runtime"
status=0
inside env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/runtime timeout 10 lgbtranslate \
    /tmp/sample.lgb >"$work/window.log" 2>&1 || status=$?
if [[ $status != 124 ]]; then
    cat "$work/window.log" >&2
    fail "the window did not keep running (exit status $status)"
fi

echo "== File type and manual pages"
# The Qt libraries bring shared-mime-info, whose trigger registers the file type.
mime_type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' \
    "$root/usr/share/mime/packages/lgbtranslate.xml")
[[ -f $root/usr/share/mime/$mime_type.xml ]] || fail "the file type $mime_type is not registered"
# A minimal system has no man-db; a desktop has, and indexes the pages already installed.
inside apt-get install -y -q --no-install-recommends man-db >"$work/man-db.log" 2>&1 ||
    fail "apt-get install man-db"
for program in lgbtool lgbtranslate; do
    inside man -w "$program" >/dev/null || fail "man -w $program finds no page"
done

echo "== apt-get remove --purge lgbtranslate"
inside apt-get remove --purge -y -q lgbtranslate >"$work/remove.log" 2>&1 || {
    cat "$work/remove.log" >&2
    fail "apt-get remove --purge"
}
# A folder may stay when another package owns it too; the root, listed as "/.", always stays.
while read -r path; do
    [[ $path != /. ]] || continue
    [[ -e $root$path || -L $root$path ]] || continue
    if [[ -d $root$path && ! -L $root$path ]] && inside dpkg -S "$path" >/dev/null 2>&1; then
        continue
    fi
    fail "left behind: $path"
done <"$work/files"
# Nor may the caches that the triggers rebuilt still name the file type.
leftovers=$(grep -rlF "$mime_type" "$root/usr/share/mime" || true)
[[ -z $leftovers ]] || fail "the file type stays registered in:"$'\n'"$leftovers"

if ((failures)); then
    echo "check-package-fresh: $failures check(s) failed" >&2
    exit 1
fi
echo "check-package-fresh: all checks passed"
