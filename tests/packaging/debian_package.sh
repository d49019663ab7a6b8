#!/usr/bin/env bash
# The Debian package of the build: its name, its control fields, its files (exactly the list
# in package_files.txt), its programs built and stripped as Debian's own, its manual pages as man
# shows them in the C locale and in Russian, lintian --pedantic with nothing to say, and the
# package unpacked anywhere: the editor answering --help and --version without a display, the
# authors' tool checking the shipped base with its module, the launcher and the editor finding
# the shipped base from /usr/games and /usr/bin.
# Usage: debian_package.sh BUILD_FOLDER VERSION
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: $0 BUILD_FOLDER VERSION" >&2; exit 2; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(realpath "$1")
version=$2
for tool in cpack dpkg-deb dpkg-shlibdeps lintian readelf man groff; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
game_pid=
editor_pid=
cleanup() {
    [[ -z $game_pid ]] || kill "$game_pid" 2>/dev/null || true
    [[ -z $editor_pid ]] || kill "$editor_pid" 2>/dev/null || true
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

# Lintian, pedantic and with its infos: not one tag. What it mistakes is overridden in the
# package, each with the reason (packaging/debian/lintian-overrides).
lintian --pedantic --display-info --display-experimental --tag-display-limit 0 "$package" \
    >"$work/lintian" 2>&1 || true
if grep -Eq '^[EWIPXO]: ' "$work/lintian"; then
    fail "lintian: $(grep -E '^[EWIPXO]: ' "$work/lintian")"
fi

dpkg-deb -x "$package" "$work/root"
root=$work/root

# The programs are built with Debian's flags (the stack protector is the one every program
# shows) and stripped as dh_strip strips, without the compiler's .comment and .note sections.
for program in usr/games/brivlo usr/bin/brivlo-base usr/bin/brivlo-editor \
    usr/libexec/brivlo/Brivlo usr/libexec/brivlo/_end usr/libexec/brivlo/brivlo-screen-fit.so; do
    symbols=$(readelf --dyn-syms -W "$root/$program")
    grep -q '__stack_chk_fail' <<<"$symbols" ||
        fail "$program is not built with dpkg-buildflags' -fstack-protector-strong"
    sections=$(readelf -S -W "$root/$program" | grep -oE '\] [^ ]+' | cut -c3-)
    if grep -Exq '\.comment|\.note' <<<"$sections"; then
        fail "$program keeps its $(grep -Ex '\.comment|\.note' <<<"$sections" | tr '\n' ' ')section"
    fi
done

# Manual pages: man shows the English page in the C locale and the Russian one in Russian, each
# without one troff warning and with the release's full version in its footer.
man_root=$root/usr/share/man
for page in brivlo.6 brivlo-base.1 brivlo-editor.1; do
    name=${page%.*}
    section=${page##*.}
    for language in "" ru/; do
        file=$man_root/${language}man$section/$page.gz
        locale_option=()
        [[ -z $language ]] || locale_option=(-L ru)
        found=$(MANPATH=$man_root LC_ALL=C man "${locale_option[@]}" -w "$section" "$name" 2>&1) ||
            true
        [[ $found == "$file" ]] || fail "man ${locale_option[*]} $name finds «$found», not $file"
        # groff with every warning, the page read in the encoding it declares.
        warnings=$(zcat "$file" | LC_ALL=C groff -ww -man -Tutf8 -k -z 2>&1)
        [[ -z $warnings ]] || fail "groff -ww on ${language}$page: $warnings"
    done
    english=$man_root/man$section/$page.gz
    LC_ALL=C MANWIDTH=80 man --warnings=all -l "$english" >"$work/page" 2>"$work/page.err" ||
        fail "man -l $english failed: $(cat "$work/page.err")"
    [[ ! -s $work/page.err ]] || fail "man in the C locale warns on $page: $(cat "$work/page.err")"
    ! LC_ALL=C grep -q '[^[:print:][:space:]]' "$work/page" ||
        fail "$page in the C locale shows what it cannot: $(LC_ALL=C grep -m3 '[^[:print:][:space:]]' "$work/page")"
    tail -n 1 "$work/page" | grep -q "Brivlo $version" ||
        fail "the English $page's footer lacks Brivlo $version: $(tail -n 1 "$work/page")"
    russian=$man_root/ru/man$section/$page.gz
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -l "$russian" >"$work/page" 2>"$work/page.err" ||
        fail "man -l $russian failed: $(cat "$work/page.err")"
    [[ ! -s $work/page.err ]] || fail "man warns on the Russian $page: $(cat "$work/page.err")"
    grep -q '^ИМЯ$' "$work/page" || fail "the Russian $page lost its Cyrillic: $(head -n 5 "$work/page")"
    tail -n 1 "$work/page" | grep -q "Brivlo $version" ||
        fail "the Russian $page's footer lacks Brivlo $version: $(tail -n 1 "$work/page")"
done

# The editor answers --help and --version without a display (over ssh, say), and refuses an
# option it does not know rather than opening a file of that name.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
status=0
"${no_display[@]}" timeout 10 "$root/usr/bin/brivlo-editor" --help >"$work/answer" 2>&1 || status=$?
((status == 0)) && grep -q '^Использование: brivlo-editor' "$work/answer" ||
    fail "brivlo-editor --help without a display: status $status, $(cat "$work/answer")"
status=0
"${no_display[@]}" timeout 10 "$root/usr/bin/brivlo-editor" --version >"$work/answer" 2>&1 || status=$?
((status == 0)) && [[ $(cat "$work/answer") == "brivlo-editor $version" ]] ||
    fail "brivlo-editor --version without a display: status $status, $(cat "$work/answer")"
status=0
QT_QPA_PLATFORM=offscreen timeout 10 "$root/usr/bin/brivlo-editor" --no-such-option \
    >"$work/answer" 2>&1 || status=$?
((status == 2)) && grep -q 'неизвестный параметр «--no-such-option»' "$work/answer" ||
    fail "brivlo-editor --no-such-option: status $status, $(cat "$work/answer")"

# Unpacked into any folder, brivlo-base in /usr/bin checks the shipped base with its stripped
# measuring module, which it finds in /usr/libexec/brivlo from its own place.
check=$(cd "$work" && timeout 60 "$root/usr/bin/brivlo-base" check "$root/usr/share/brivlo/base" 2>&1) ||
    fail "the unpacked brivlo-base check of the shipped base: $check"
grep -q 'Ошибок: 0, предупреждений: 0\.$' <<<"$check" ||
    fail "the unpacked brivlo-base check of the shipped base: $check"

# Unpacked into any folder, the editor in /usr/bin makes a new player's folder from the shipped
# base it finds from its own place.
mkdir "$work/editor-home"
HOME=$work/editor-home QT_QPA_PLATFORM=offscreen "$root/usr/bin/brivlo-editor" \
    >"$work/editor.log" 2>&1 &
editor_pid=$!
editor_folder=$work/editor-home/.local/share/brivlo
for _ in $(seq 100); do
    cmp -s "$root/usr/share/brivlo/base/list.txt" "$editor_folder/base/list.txt" && break
    sleep 0.1
done
cmp -s "$root/usr/share/brivlo/base/list.txt" "$editor_folder/base/list.txt" ||
    fail "the unpacked editor did not make the player's folder: $(cat "$work/editor.log")"
kill "$editor_pid"
wait "$editor_pid" 2>/dev/null || true
editor_pid=

# Unpacked into any folder, the launcher finds its game and starts it in the player's folder.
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
echo "Debian package $(basename "$package"): fields, files, build, manual pages, lintian, the editor's options and the unpacked programs are right"
