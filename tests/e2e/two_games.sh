#!/usr/bin/env bash
# Two games in one folder, with the real Brivlo under a real X server: both open the player
# selection on the same name.txt; the first adds a name and goes on to the rules; the second,
# still showing the list as it read it, removes a name, adds one of its own and goes on. The
# saved name.txt must hold both games' changes: the name the first added is not lost by the
# second's save, and the name the second removed stays out.
# Usage: two_games.sh GAME_FOLDER   (the staged build/game with Brivlo);
# BRIVLO_E2E_WM=openbox runs it under that window manager.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib_xwin.sh
source "$here/lib_xwin.sh"

enter_xvfb 120 "xdotool xwininfo xprop import ps" "$0" "$@"
game_dir=$(realpath "$2")
[[ -x $game_dir/Brivlo ]] || { echo "FAIL: no Brivlo in $game_dir" >&2; exit 1; }

work=$(mktemp -d)
first_pid=
second_pid=

end_run() {
    local status=$? pid
    for pid in $first_pid $second_pid; do
        if process_running "$pid"; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    stop_window_manager
    if ((status != 0)); then
        for log in "$work"/brivlo-*.log; do
            [[ -s $log ]] && { echo "--- $log:" >&2; tail -n 20 "$log" >&2; }
        done
    fi
    rm -rf "$work"
}
trap end_run EXIT

fail() {
    echo "FAIL: $*" >&2
    if [[ -n ${BRIVLO_E2E_SHOTS:-} ]]; then
        import -window root "$BRIVLO_E2E_SHOTS/two-games-failure.png" 2>/dev/null || true
    fi
    exit 1
}

start_session "$work" || exit 1
mkdir "$work/game"
cp "$game_dir/Brivlo" "$work/game/"
cp -r "$here/../data/setup/base" "$work/game/base"
names=$work/game/name.txt
printf 'Anna\r\nBoris\r\nVera\r\n' >"$names"

# Starts a game in the shared folder and opens its player selection.
# Usage: open_selection NAME   (sets NAME_pid to the game and NAME to its selection window)
open_selection() {
    (cd "$work/game" && exec ./Brivlo >>"$work/brivlo-$1.log" 2>&1) &
    local pid=$! logo form1
    printf -v "$1_pid" '%s' "$pid"
    logo=$(wait_window "$pid" '^Знатокус \.ЗЕТ$' 540x388 15) || fail "no title screen for $1"
    click_at "$logo" 64 364  # "Новая игра"
    form1=$(wait_window "$pid" '^Выберите игроков и базу$' 465x297 10) ||
        fail "no player selection for $1"
    printf -v "$1" '%s' "$form1"
}

# On selection ID: brings it to the front, types NAME into the text box and presses "+".
add_name() {
    xdotool windowraise "$1"
    click_at "$1" 112 276
    xdotool key --delay 20 ctrl+a BackSpace
    xdotool type --delay 30 "$2"
    click_at "$1" 180 276
}
# On selection ID: makes entry ROW (from 0) of the names the highlighted one, by the keyboard.
highlight_name() {
    xdotool windowraise "$1"
    click_at "$1" 100 14
    local i
    for ((i = 0; i < $2; i++)); do
        xdotool key Down
    done
}
tick_name() {
    highlight_name "$1" "$2"
    xdotool key space
}
# Presses "Далее" on selection ID of process PID and waits for that game's rules screen.
next_to_rules() {
    xdotool windowraise "$2"
    click_at "$2" 420 272
    wait_window "$1" '^Правила игры$' 416x295 10 >/dev/null || fail "no rules screen after Далее"
}

expect_names() {
    local expected=$work/expected.txt name
    : >"$expected"
    for name in "$@"; do
        printf '%s\r\n' "$name" >>"$expected"
    done
    printf '\r\n' >>"$expected"
    cmp -s "$expected" "$names" ||
        fail "name.txt holds $(od -c "$names" | head -5), expected $(od -c "$expected" | head -5)"
}

first=
second=
open_selection first
open_selection second
# Side by side, so that every click lands on the window it is meant for.
xdotool windowmove "$first" 20 20
xdotool windowmove "$second" 520 20
sleep 0.5

add_name "$first" Carl
tick_name "$first" 0
tick_name "$first" 3
next_to_rules "$first_pid" "$first"
expect_names Anna Boris Vera Carl

# The second selection still lists Anna, Boris and Vera, as it read them.
highlight_name "$second" 1
click_at "$second" 20 276  # "-" removes Boris
add_name "$second" Dora
tick_name "$second" 0
tick_name "$second" 2
next_to_rules "$second_pid" "$second"
expect_names Anna Vera Carl Dora
[[ -z $(find "$work/game" -maxdepth 1 -name 'name.txt.tmp-*') ]] ||
    fail "a temporary file was left: $(ls "$work/game")"

echo "PASS: two games in one folder"
