#!/usr/bin/env bash
# Installs a configured and built tree into a staging folder and checks what a desktop gets from
# it: the installed programs, the desktop entry, the file type, the AppStream metadata and the
# manual pages; then builds the Debian package and checks that it holds the same files.
#   scripts/check-install.sh BUILD_DIR
set -euo pipefail

build=$(realpath "${1:?usage: $0 BUILD_DIR}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Runs a command with its output shown only when it fails.
check() {
    local what=$1
    shift
    if ! "$@" >"$work/out" 2>&1; then
        cat "$work/out" >&2
        fail "$what"
    fi
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

echo "== Installing into a staging folder"
cmake --install "$build" --prefix "$stage" >/dev/null
share=$stage/share
# What the package must hold, before the desktop databases below add their caches.
(cd "$stage" && find . -type f | sed 's|^\./|./usr/|' | sort) >"$work/staged"
desktop=$(ls "$share"/applications/*.desktop)
app_id=$(basename "$desktop" .desktop)

echo "== The installed programs"
# Without a display, as a manual page generator or a terminal over ssh would run them.
for program in lgbtool lgbtranslate; do
    answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$stage/bin/$program" --version)
    [[ $answer == "$program $version" ]] || fail "$program --version said '$answer'"
done
# A small language file: the magic, the language, the header padded to 188 bytes, one section.
{
    printf '\x3d\x25\x0b\x00English'
    head -c $((188 - 11)) /dev/zero
    printf '\xff\xfe\xfd\x05FMain.Caption=Mail\r\nBtnOK.\x01=OK\r\n\x05FMain\xfd\xfe\xff'
} >"$work/sample.lgb"
expected=$(printf 'FMain\t.Caption\tMail\tMail\t.Caption\n\tBtnOK.Caption\tOK\tOK\tBtnOK.\\x01')
dump=$("$stage/bin/lgbtool" dump "$work/sample.lgb") || fail "lgbtool dump exited with $?"
[[ $dump == "$expected" ]] || fail "lgbtool dump printed:"$'\n'"$dump"

echo "== Translations"
[[ -f $share/lgbtranslate/translations/lgbtranslate_de.qm ]] || fail "the German translation is not installed"
# The installed programs find it from the locale; the C locale keeps English.
usage_error() {
    env -u LANGUAGE -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$stage/bin/lgbtool" frob 2>&1 | head -n 1 || true
}
german=$(usage_error LC_ALL=de_DE.UTF-8)
[[ $german == "lgbtool: unbekannter Befehl frob" ]] || fail "lgbtool in German said '$german'"
english=$(usage_error LANG=de_DE.UTF-8 LC_ALL=C)
[[ $english == "lgbtool: unknown command frob" ]] || fail "lgbtool in the C locale said '$english'"

echo "== Desktop entry"
check "desktop-file-validate $desktop" desktop-file-validate "$desktop"
grep -qx 'Exec=lgbtranslate %F' "$desktop" || fail "the desktop entry does not pass files"

echo "== File type"
# The rules that update-mime-database applies, as shipped with freedesktop's own database.
sed -n '/^<!DOCTYPE mime-info \[/,/^\]>/p' /usr/share/mime/packages/freedesktop.org.xml |
    sed '1d;$d' >"$work/mime-info.dtd"
check "MIME XML against the shared-mime-info DTD" \
    xmllint --noout --dtdvalid "$work/mime-info.dtd" "$share/mime/packages/lgbtranslate.xml"
check "update-mime-database" update-mime-database "$share/mime"
check "update-desktop-database" update-desktop-database "$share/applications"
mime_type=$(sed -n 's/^MimeType=\([^;]*\);$/\1/p' "$desktop")
cp "$work/sample.lgb" "$work/no-extension"
printf 'not a language file' >"$work/text-only.lgb"
export XDG_DATA_DIRS=$share:/usr/share XDG_DATA_HOME=$work/home XDG_CONFIG_HOME=$work/home
for file in no-extension text-only.lgb; do
    found=$(gio info --attributes=standard::content-type "$work/$file" | sed -n 's/.*content-type: //p')
    [[ $found == "$mime_type" ]] || fail "$file is seen as '$found', not $mime_type"
done
# The desktop entry hides itself unless its program is on the PATH.
default=$(PATH=$stage/bin:$PATH gio mime "$mime_type" | sed -n 1p)
[[ $default == *"$app_id.desktop"* ]] || fail "no default application: $default"
unset XDG_DATA_DIRS XDG_DATA_HOME XDG_CONFIG_HOME

echo "== AppStream metadata"
check "appstreamcli validate" appstreamcli validate --no-net --pedantic \
    "$share/metainfo/$app_id.metainfo.xml"
grep -q "<release version=\"$version\"" "$share/metainfo/$app_id.metainfo.xml" ||
    fail "the AppStream metadata has no release $version"

echo "== Manual pages"
for program in lgbtool lgbtranslate; do
    page=$share/man/man1/$program.1.gz
    check "man $program renders without warnings" \
        bash -c "! MANWIDTH=80 man --warnings -l '$page' 2>&1 >/dev/null | grep ."
done
# Every command, long option and exit status of lgbtool's help reaches its page.
help=$("$stage/bin/lgbtool" --help)
manual=$(MANWIDTH=200 man -l "$share/man/man1/lgbtool.1.gz" 2>/dev/null)
commands=$(sed -n 's/^\(Usage:\|  or:\) *lgbtool \([a-z-]*\).*/\2/p' <<<"$help")
options=$(grep -o -- '--[a-z-]*' <<<"$help" | sort -u)
statuses=$(sed -n '/^Exit status:/,/^$/s/^ *\([0-9]\+\) .*/\1/p' <<<"$help")
[[ -n $commands && -n $options && -n $statuses ]] || fail "lgbtool --help lost its usage form"
for word in $commands $options; do
    grep -q -- "$word" <<<"$manual" || fail "man lgbtool does not mention $word"
done
for status in $statuses; do
    grep -qE "^ +$status +[a-z]" <<<"$manual" || fail "man lgbtool does not explain exit status $status"
done

echo "== Debian package"
rm -f "$build"/lgbtranslate_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log" >&2
    fail "cpack"
}
package=$(ls "$build"/lgbtranslate_*.deb)
dpkg-deb --field "$package"
dpkg-deb --contents "$package"
dpkg-deb --field "$package" Depends | grep -q 'libqt6widgets6' ||
    fail "the package's dependencies were not read off the linked libraries"
dpkg-deb --contents "$package" | awk '$1 !~ /^d/ {print $6}' | sort >"$work/packaged"
diff -u "$work/staged" "$work/packaged" || fail "the package and cmake --install differ"

if ((failures)); then
    echo "check-install: $failures check(s) failed" >&2
    exit 1
fi
echo "check-install: all checks passed"
