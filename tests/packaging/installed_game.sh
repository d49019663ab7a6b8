#!/usr/bin/env bash
# The installed game as a player meets it: `cmake --install` into a temporary prefix, then the
# launcher `brivlo` with a temporary HOME under a real X server. The first start makes the
# player's folder with the shipped base and shows the title screen; names chosen on the
# selection land in the player's name.txt. Then the player adds a base of their own and edits a
# shipped file, a newer install ships one more base, and the install is moved: the next start
# brings in only the new base and changes nothing of the player's. Last, the launcher's errors.
# The authors' tool and the base editor are installed in bin/ (they are not games), with their
# menu entry, icons and manual pages; the tool checks the shipped base there, and the editor
# started from there with a new HOME makes the player's folder from the shipped base.
# Usage: installed_game.sh BUILD_FOLDER
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../e2e/lib_xwin.sh
source "$here/../e2e/lib_xwin.sh"

enter_xvfb 150 "cmake xdotool xwininfo xprop cmp" "$0" "$@"
build=$(realpath "$2")

work=$(mktemp -d)
brivlo_pid=
editor_pid=
end_run() {
    local status=$?
    [[ -z $editor_pid ]] || kill "$editor_pid" 2>/dev/null || true
    (exit "$status")
    end_game_run
}
trap end_run EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start_session "$work" || exit 1
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install failed"
export HOME=$work/home
unset XDG_DATA_HOME
mkdir "$HOME"
folder=$HOME/.local/share/brivlo

start_launcher() {
    "$1/games/brivlo" >>"$work/brivlo.log" 2>&1 &
    brivlo_pid=$!  # the launcher becomes the game: the same process
}
title_screen() {
    logo=$(wait_window "$brivlo_pid" '^Знатокус \.ЗЕТ$' 540x388 20) ||
        fail "the title screen did not come up"
}
quit_game() {
    kill "$brivlo_pid"
    wait "$brivlo_pid" 2>/dev/null || true
    brivlo_pid=
}
same_file() {
    cmp -s "$1" "$2" || fail "$3"
}

# The editor, its menu entry and its icons as drawn, each size in its own folder of the theme.
editor_id=ru.brivlo.Brivlo.Editor
for tool in brivlo-base brivlo-editor; do
    [[ -x $prefix/bin/$tool && -f $prefix/bin/$tool && ! -e $prefix/games/$tool ]] ||
        fail "$tool is not installed in bin/ as a program"
done
for page in share/man/man6/brivlo.6.gz share/man/man1/brivlo-base.1.gz \
    share/man/man1/brivlo-editor.1.gz share/man/ru/man6/brivlo.6.gz \
    share/man/ru/man1/brivlo-base.1.gz share/man/ru/man1/brivlo-editor.1.gz; do
    [[ -f $prefix/$page ]] || fail "the manual page $page is not installed"
done
# The authors' tool checks the installed shipped base, run from any folder: it finds its
# measuring module in libexec/brivlo/ from its own place.
check=$(cd "$work" && timeout 60 "$prefix/bin/brivlo-base" check "$prefix/share/brivlo/base" 2>&1) ||
    fail "the installed brivlo-base check of the shipped base: $check"
grep -q 'Ошибок: 0, предупреждений: 0\.$' <<<"$check" ||
    fail "the installed brivlo-base check of the shipped base: $check"
[[ -f $prefix/share/applications/$editor_id.desktop ]] || fail "the editor has no menu entry"
for size in 16 32 48 64 128 256; do
    same_file "$here/../../resources/icons/brivlo-editor-$size.png" \
        "$prefix/share/icons/hicolor/${size}x$size/apps/$editor_id.png" \
        "the editor's $size-pixel icon is not installed as drawn"
done

# The editor, started from bin/ by a new player, makes their folder from the shipped base.
mkdir "$work/editor-home"
HOME=$work/editor-home "$prefix/bin/brivlo-editor" >"$work/editor.log" 2>&1 &
editor_pid=$!
for _ in $(seq 100); do
    cmp -s "$prefix/share/brivlo/base/list.txt" "$work/editor-home/.local/share/brivlo/base/list.txt" &&
        break
    sleep 0.1
done
same_file "$prefix/share/brivlo/base/list.txt" "$work/editor-home/.local/share/brivlo/base/list.txt" \
    "the editor in bin/ did not make the player's folder: $(cat "$work/editor.log")"
kill "$editor_pid"
wait "$editor_pid" 2>/dev/null || true
editor_pid=

# First start: the folder is made with a copy of the shipped base.
start_launcher "$prefix"
title_screen
shipped=$prefix/share/brivlo/base
for file in "$shipped"/*; do
    same_file "$file" "$folder/base/${file##*/}" "$file was not copied to the player's folder"
done

# Two names and the first base on the selection; "Далее" saves them in the player's folder.
click_at "$logo" 64 364
form1=$(wait_window "$brivlo_pid" '^Выберите игроков и базу$' 465x297 10) ||
    fail "the player selection did not come up"
for name in Anya Borya; do
    click_at "$form1" 112 276
    xdotool key --delay 20 ctrl+a BackSpace
    xdotool type --delay 30 "$name"
    click_at "$form1" 180 276
done
click_at "$form1" 100 14
xdotool key space Down space
click_at "$form1" 300 15
click_at "$form1" 420 272
wait_window "$brivlo_pid" '^Правила игры$' 416x295 10 >/dev/null ||
    fail "the rules screen did not come up after the selection"
grep -q Anya "$folder/name.txt" && grep -q Borya "$folder/name.txt" ||
    fail "the names were not saved in the player's folder"
[[ ! -e $prefix/libexec/brivlo/name.txt ]] || fail "name.txt was written into the install"
quit_game

# The player's own base and an edited shipped file; a newer install ships a base more.
printf 'Mine|mine1.txt:mine2.txt:mine3.txt\r\n' >>"$folder/base/list.txt"
for tier in 1 2 3; do
    cp "$shipped/kino$tier.txt" "$folder/base/mine$tier.txt"
done
printf '\r\n' >>"$folder/base/kino1.txt"
saved=$work/saved
cp -a "$folder" "$saved"
printf 'Novaya|novaya1.txt:novaya2.txt:novaya3.txt\r\n' >>"$shipped/list.txt"
for tier in 1 2 3; do
    cp "$shipped/sport$tier.txt" "$shipped/novaya$tier.txt"
done
mv "$prefix" "$work/moved"

start_launcher "$work/moved"
title_screen
quit_game
for file in name.txt base/kino1.txt base/mine1.txt base/mine2.txt base/mine3.txt; do
    same_file "$saved/$file" "$folder/$file" "the player's $file changed on a later start"
done
cat "$saved/base/list.txt" - <<<$'Novaya|novaya1.txt:novaya2.txt:novaya3.txt\r' >"$work/list"
same_file "$work/list" "$folder/base/list.txt" "list.txt is not the player's list plus the new base"
for tier in 1 2 3; do
    same_file "$work/moved/share/brivlo/base/novaya$tier.txt" "$folder/base/novaya$tier.txt" \
        "the newly shipped novaya$tier.txt was not brought in"
done

# Errors: exit status 1 and the cause on stderr. Offscreen, where no one would see it, the
# launcher shows no error window (launcher_error_window.sh tries that window).
export QT_QPA_PLATFORM=offscreen
status=0
env -u HOME -u XDG_DATA_HOME "$work/moved/games/brivlo" 2>"$work/err" || status=$?
((status == 1)) && grep -q HOME "$work/err" || fail "no HOME: status $status, $(cat "$work/err")"
cp "$work/moved/games/brivlo" "$work/lone-brivlo"
status=0
"$work/lone-brivlo" 2>"$work/err" || status=$?
((status == 1)) && grep -q 'игра не найдена' "$work/err" ||
    fail "no install: status $status, $(cat "$work/err")"
echo "installed game: first start, saved names, later start with a new base, errors: all good"
