#!/usr/bin/env bash
# Quitting as a player does: " x" on the title screen starts _end beside the game and Brivlo
# ends at once with status 0; _end then ends on a key. With _end gone from the game folder " x"
# still ends Brivlo, silently. "Выход" in the game screen's menu takes the same road.
# Usage: quit_road.sh GAME_FOLDER; BRIVLO_E2E_WM=openbox runs it under that window manager.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib_xwin.sh
source "$here/lib_xwin.sh"

enter_xvfb 90 "" "$0" "$@"
source_game=$(realpath "$2")
work=$(mktemp -d)
game=$work/game
started=()
cleanup() {
    for pid in "${started[@]}" $(pgrep -x -f "$game/_end" || true); do
        kill "$pid" 2>/dev/null || true
    done
    stop_window_manager
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start_session "$work" || exit 1

# A fresh game folder: the two programs, the shipped base and two remembered names.
make_game_folder() {
    rm -rf "$game"
    mkdir -p "$game"
    cp -r "$source_game/Brivlo" "$source_game/_end" "$source_game/base" "$game/"
    printf 'Аня\r\nБорис\r\n\r\n' | iconv -f UTF-8 -t WINDOWS-1251 >"$game/name.txt"
}

start_brivlo() {
    (cd "$game" && exec ./Brivlo >>"$work/brivlo.log" 2>&1) &
    brivlo_pid=$!
    started+=("$brivlo_pid")
}

# The visible window of Brivlo whose caption matches $1 and whose size is $2; sets wid,
# WIDTH and HEIGHT.
window_of_brivlo() {
    wid=$(wait_window "$brivlo_pid" "$1" "$2" 10) || fail "no window '$1' within 10 s"
    IFS=x read -r WIDTH HEIGHT < <(window_size "$wid")
}

expect_brivlo_ended() {
    timeout 5 tail --pid="$brivlo_pid" -f /dev/null -s 0.1 || fail "Brivlo still runs after $1"
    local status=0
    wait "$brivlo_pid" || status=$?
    [[ $status -eq 0 ]] || fail "Brivlo ended with status $status after $1"
}

# _end of this game folder shows its window and ends on a key press.
expect_end_screen_then_key() {
    local wid_end="" end_pid=""
    for _ in $(seq 50); do
        end_pid=$(pgrep -x -f "$game/_end" || true)
        [[ -n $end_pid ]] && break
        sleep 0.1
    done
    [[ -n $end_pid ]] || fail "_end was not started"
    wid_end=$(wait_window "$end_pid" '^Form1$' 640x480 10) || fail "_end shows no window"
    focus_window "$wid_end"
    timeout 5 xdotool windowfocus --sync "$wid_end" || fail "cannot focus _end"
    xdotool key space
    timeout 5 tail --pid="$end_pid" -f /dev/null -s 0.1 || fail "_end still runs after a key"
}

# 1. " x" (the top right corner of the title screen) with _end beside the game.
make_game_folder
start_brivlo
window_of_brivlo '^Знатокус \.ЗЕТ$' 540x388
click_at "$wid" $((WIDTH - 8)) 8
expect_brivlo_ended '" x"'
expect_end_screen_then_key
echo "\" x\" started _end and ended Brivlo"

# 2. " x" with _end removed: Brivlo still ends at once and shows nothing.
make_game_folder
rm "$game/_end"
start_brivlo
window_of_brivlo '^Знатокус \.ЗЕТ$' 540x388
click_at "$wid" $((WIDTH - 8)) 8
expect_brivlo_ended '" x" without _end'
echo "\" x\" without _end ended Brivlo silently"

# 3. "Выход" in the game screen's menu: through the setup to a game first.
make_game_folder
start_brivlo
window_of_brivlo '^Знатокус \.ЗЕТ$' 540x388
click_at "$wid" 60 $((HEIGHT - 24))                               # «Новая игра»
window_of_brivlo '^Выберите игроков' 465x297
click_at "$wid" 18 16                                             # tick Аня
click_at "$wid" 18 30                                             # tick Борис
click_at "$wid" 420 272                                           # «Далее»
window_of_brivlo '^Правила игры$' 416x295
click_at "$wid" 300 260                                           # «Далее»
window_of_brivlo '^Знатокус \.ЗЕТ$' 512x383
game_wid=$wid
prompt=$(wait_window "$brivlo_pid" '^Старт$' any 10) || fail "no start prompt"
keys_to "$prompt" Return
wait_window_gone "$brivlo_pid" "$prompt" 5 || fail "the start prompt stayed"
click_at "$game_wid" 476 360                                      # the menu hot spot
sleep 0.5
xdotool key Up Return                                             # the last item, «Выход»
expect_brivlo_ended '"Выход"'
expect_end_screen_then_key
echo "\"Выход\" started _end and ended Brivlo"
[[ -f $game/name.txt ]] || fail "name.txt is gone"

echo "e2e quit_road: passed"
