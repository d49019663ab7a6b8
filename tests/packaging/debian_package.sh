#!/usr/bin/env bash
# The Debian package of the build: its name, its control fields, its files (exactly the list
# in package_files.txt), lintian without errors or warnings, and the package unpacked anywhere
# starting the game in a new player's folder.
# Usage: debian_package.sh BUILD_FOLDER VERSION
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: $0 BUILD_FOLDER VERSION" >&2; exit 2; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(realpath "$1")
version=$2
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
game_pid=
cleanup() {
    [[ -z $game_pid ]] || kill "$game_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
    fail "cpack failed: $(tail -n 20 "$work/cpack.log")"
arch=$(dpkg --print-architecture)
package=$work/out/brivlo_${version}_${arch}.deb
[[ -f $package ]] || fail "no $package; cpack made: $(ls "$work/out")"

field() {
    dpkg-deb -f "$package" "$1"
}
[[ $(field Package) == brivlo ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version)"
[[ $(field Section) == games ]] || fail "Section: $(field Section)"
depends=$(field Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for library in libc6 libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6; do
    grep -Fqx "$library" <<<"$names" || fail "Depends lacks $library: $depends"
done
recommends=$(field Recommends)
for font in fonts-dejavu-core fonts-liberation2 fonts-noto-color-emoji; do
    tr ',' '\n' <<<"$recommends" | sed 's/^ *//; s/[ (].*//' | grep -Fqx "$font" ||
        fail "Recommends lacks $font: $recommends"
done
[[ -n $(field Description) ]] || fail "no Description"

# In byte order, as package_files.txt is, whatever the locale.
dpkg-deb -c "$package" | awk '{ print $6 }' | sed 's|^\./|/|' | grep -v '/$' | LC_ALL=C sort >"$work/files"
if ! diff -u "$here/package_files.txt" "$work/files" >"$work/files.diff"; then
    fail "the package's files differ from package_files.txt:
$(cat "$work/files.diff")"
fi

# Lintian's errors and warnings; its infos are advice.
lintian --no-tag-display-limit "$package" >"$work/lintian" 2>&1 || true
if grep -Eq '^[EW]:' "$work/lintian"; then
    fail "lintian: $(grep -E '^[EW]:' "$work/lintian")"
fi

# Unpacked into any folder, the launcher finds its game and starts it in the player's folder.
dpkg-deb -x "$package" "$work/root"
mkdir "$work/home"
HOME=$work/home QT_QPA_PLATFORM=offscreen "$work/root/usr/games/brivlo" >"$work/game.log" 2>&1 &
game_pid=$!
folder=$work/home/.local/share/brivlo
for _ in $(seq 100); do
    [[ -f $folder/base/list.txt ]] && break
    sleep 0.1
done
cmp -s "$work/root/usr/share/brivlo/base/list.txt" "$folder/base/list.txt" ||
    fail "the unpacked package did not make the player's folder: $(cat "$work/game.log")"
[[ $(readlink "/proc/$game_pid/exe") == "$work/root/usr/libexec/brivlo/Brivlo" ]] ||
    fail "the launcher did not become the game: $(cat "$work/game.log")"
echo "Debian package $(basename "$package"): fields, files, lintian and the unpacked game are right"
