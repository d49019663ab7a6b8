#!/usr/bin/env bash
# Quitting as a player does: " x" on the title screen starts _end beside the game and Brivlo
# ends at once with status 0; _end then ends on a key. With _end gone from the game folder " x"
# still ends Brivlo, silently. "Выход" in the game screen's menu takes the same road.
# Usage: quit_road.sh GAME_FOLDER
set -euo pipefail

if [[ "${1:-}" != --inside-xvfb ]]; then
    [[ $# -eq 1 ]] || { echo "usage: $0 GAME_FOLDER" >&2; exit 2; }
    exec timeout -k 5 150 xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside-xvfb "$1"
fi

source_game=$(realpath "$2")
work=$(mktemp -d)
game=$work/game
started=()
cleanup() {
    for pid in "${started[@]}" $(pgrep -x -f "$game/_end" || true); do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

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

# The first visible window of Brivlo whose name matches $1; sets wid, X, Y, WIDTH, HEIGHT.
window_of_brivlo() {
    wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$brivlo_pid" --name "$1" |
        head -n 1) || true
    [[ -n "$wid" ]] || fail "no window '$1' within 10 s"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
}

click_at() { xdotool mousemove --sync "$1" "$2" click 1; }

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
    wid_end=$(timeout 10 xdotool search --sync --onlyvisible --pid "$end_pid" --name '^Form1$' |
        head -n 1) || true
    [[ -n $wid_end ]] || fail "_end shows no window"
    timeout 5 xdotool windowfocus --sync "$wid_end" || fail "cannot focus _end"
    xdotool key space
    timeout 5 tail --pid="$end_pid" -f /dev/null -s 0.1 || fail "_end still runs after a key"
}

# 1. " x" (the top right corner of the title screen) with _end beside the game.
make_game_folder
start_brivlo
window_of_brivlo 'Знатокус'
click_at $((X + WIDTH - 8)) $((Y + 8))
expect_brivlo_ended '" x"'
expect_end_screen_then_key
echo "\" x\" started _end and ended Brivlo"

# 2. " x" with _end removed: Brivlo still ends at once and shows nothing.
make_game_folder
rm "$game/_end"
start_brivlo
window_of_brivlo 'Знатокус'
click_at $((X + WIDTH - 8)) $((Y + 8))
expect_brivlo_ended '" x" without _end'
echo "\" x\" without _end ended Brivlo silently"

# 3. "Выход" in the game screen's menu: through the setup to a game first.
make_game_folder
start_brivlo
window_of_brivlo 'Знатокус'
click_at $((X + 60)) $((Y + HEIGHT - 24))                         # «Новая игра»
window_of_brivlo 'Выберите игроков'
click_at $((X + 18)) $((Y + 16))                                  # tick Аня
click_at $((X + 18)) $((Y + 30))                                  # tick Борис
click_at $((X + 420)) $((Y + 272))                                # «Далее»
window_of_brivlo 'Правила игры'
click_at $((X + 300)) $((Y + 260))                                # «Далее»
window_of_brivlo '^Знатокус .ЗЕТ$'
game_wid=$wid
sleep 1
xdotool key Return                                                # the start prompt
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$game_wid")"
click_at $((X + 476)) $((Y + 360))                                # the menu hot spot
sleep 0.5
xdotool key Up Return                                             # the last item, «Выход»
expect_brivlo_ended '"Выход"'
expect_end_screen_then_key
echo "\"Выход\" started _end and ended Brivlo"
[[ -f $game/name.txt ]] || fail "name.txt is gone"

echo "e2e quit_road: passed"
