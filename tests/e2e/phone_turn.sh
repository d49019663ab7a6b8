#!/usr/bin/env bash
# A «TCP/IP сервер» game with the real Brivlo under a real X server and a phone on loopback (a
# python WebSocket client): the rules screen's server type, the join window before the start
# prompt with the room code, the phone taking seat 1, the question area saying the seat answers
# from its phone, the phone's answer counted once and a second one refused,
# the «Ответ» box of the phone's turn closing by itself, and «Выход» telling the phone.
# Usage: phone_turn.sh GAME_FOLDER; BRIVLO_E2E_WM=openbox runs it under that window manager.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib_xwin.sh
source "$here/lib_xwin.sh"

enter_xvfb 150 "xdotool xwininfo xprop import convert ps /usr/bin/python3" "$0" "$@"
game_dir=$(realpath "$2")
[[ -x $game_dir/Brivlo ]] || { echo "FAIL: no Brivlo in $game_dir" >&2; exit 1; }

work=$(mktemp -d)
brivlo_pid=
phone_pid=
end_run() {
    local status=$?
    if [[ -n $phone_pid ]] && kill -0 "$phone_pid" 2>/dev/null; then
        kill "$phone_pid" 2>/dev/null || true
    fi
    if ((status != 0)) && [[ -f $work/phone.log ]]; then
        echo "--- the phone's output:" >&2
        cat "$work/phone.log" >&2
    fi
    end_game_run
}
trap end_run EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
keep_shot() {
    if [[ -n ${BRIVLO_E2E_SHOTS:-} ]]; then
        import -window "$1" "$BRIVLO_E2E_SHOTS/$2.png"
    fi
}

start_session "$work" || exit 1
mkdir "$work/game"
cp "$game_dir/Brivlo" "$work/game/"
cp -r "$here/../data/setup/base" "$work/game/base"
printf 'Anna\r\nBoris\r\n' >"$work/game/name.txt"

(cd "$work/game" && exec ./Brivlo >>"$work/brivlo.log" 2>&1) &
brivlo_pid=$!
start_server_game "$brivlo_pid" keep_shot || fail "the road to a server game stopped"

/usr/bin/python3 "$here/phone_client.py" "$brivlo_pid" "$code" 1 >"$work/phone.log" 2>&1 &
phone_pid=$!
for ((i = 0; i < 100; i++)); do
    grep -q '^seated 1' "$work/phone.log" && break
    kill -0 "$phone_pid" 2>/dev/null || fail "the phone ended before it took its seat"
    sleep 0.1
done
grep -q '^seated 1' "$work/phone.log" || fail "the phone did not take seat 1"
sleep 0.5
keep_shot root join-seated

# The start prompt, then seat 1's turn runs: answered from the phone only.
keys_to "$prompt" Return
wait_window_gone "$brivlo_pid" "$prompt" 5 || fail "the start prompt stayed"
keep_shot "$game" game-phone-turn
answer_box=
for ((i = 0; i < 100 && ${#answer_box} == 0; i++)); do
    answer_box=$(find_window "$brivlo_pid" '^Ответ$' any) || answer_box=
    [[ -n $answer_box ]] || sleep 0.1
done
[[ -n $answer_box ]] || fail "the phone's answer brought no «Ответ» box"
grep -q '^result right=True score=1' "$work/phone.log" || fail "the phone saw no counted result"
# Nobody at the computer: the box of the phone's turn closes by itself.
wait_window_gone "$brivlo_pid" "$answer_box" 10 || fail "the «Ответ» box of the phone's turn stayed"
sleep 0.3
keep_shot "$game" game-after-phone

# «Выход» from «МЕНЮ» tells the phone the host ended the game.
click_at "$game" 476 360
sleep 0.5
xdotool key Up Return
wait_process_end "$brivlo_pid" 10 || fail "Brivlo did not end on «Выход»"
for ((i = 0; i < 100; i++)); do
    kill -0 "$phone_pid" 2>/dev/null || break
    sleep 0.1
done
wait "$phone_pid" || fail "the phone failed: $(tail -n 3 "$work/phone.log")"
phone_pid=
grep -q '^end host' "$work/phone.log" || fail "the phone was not told the host ended the game"
echo "PASS: a phone played its seat's turn"
