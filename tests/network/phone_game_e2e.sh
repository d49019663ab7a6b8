#!/usr/bin/env bash
# A whole «TCP/IP сервер» game of the real Brivlo under a real X server, with two phones as
# headless Chromium on loopback: seat 1 answers from its phone, seat 2 at the computer, the other
# phone watches. This script sets the game up (title, two players, the server type) and leaves
# the join window and the start prompt to phone_game_browsers.py, which plays to the winner.
# Usage: phone_game_e2e.sh GAME_FOLDER [SHOT_DIR]; BRIVLO_E2E_WM=openbox runs it under that
# window manager. The screenshots (the join window, the game screen, the page at phone and
# tablet sizes) land in SHOT_DIR, by default a fresh temporary folder. Exit 77: no Chromium.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/lib_xwin.sh
source "$here/../e2e/lib_xwin.sh"

if [[ ${1:-} != --inside-xvfb ]]; then
    if ! /usr/bin/python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import phone_browser, selenium
sys.exit(0 if phone_browser.have_chromium() else 1)' "$here" 2>/dev/null; then
        echo "SKIP: needs Debian's chromium, chromium-driver and python3-selenium (scripts/setup.sh test)"
        exit 77
    fi
    shots=${2:-$(mktemp -d -t phone-game-shots.XXXXXX)}
    mkdir -p "$shots"
    export BRIVLO_PHONE_SHOTS
    BRIVLO_PHONE_SHOTS=$(realpath "$shots")
    set -- "$1"
fi
enter_xvfb 200 "xdotool xwininfo xprop import ps iconv /usr/bin/python3" "$0" "$@"
game_dir=$(realpath "$2")
[[ -x $game_dir/Brivlo ]] || { echo "FAIL: no Brivlo in $game_dir" >&2; exit 1; }

work=$(mktemp -d)
brivlo_pid=
browsers_pid=
end_run() {
    local status=$?
    if [[ -n $browsers_pid ]] && kill -0 "$browsers_pid" 2>/dev/null; then
        kill "$browsers_pid" 2>/dev/null || true  # it quits its browsers on SIGTERM
        for ((i = 0; i < 100; i++)); do
            kill -0 "$browsers_pid" 2>/dev/null || break
            sleep 0.1
        done
    fi
    end_game_run
    exit "$status"
}
trap end_run EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start_session "$work" || exit 1
mkdir -p "$work/game/base"
cp "$game_dir/Brivlo" "$work/game/"
# One real base with Russian questions: the phones read them, and the test knows the right
# answers from the same files.
cp "$game_dir"/base/geografiya[123].txt "$work/game/base/"
grep -a 'geografiya1\.txt' "$game_dir/base/list.txt" >"$work/game/base/list.txt" ||
    fail "no geography base in $game_dir/base/list.txt"
printf 'Аня\r\nБорис\r\n' | iconv -f UTF-8 -t WINDOWS-1251 >"$work/game/name.txt"

(cd "$work/game" && exec ./Brivlo >>"$work/brivlo.log" 2>&1) &
brivlo_pid=$!
start_server_game "$brivlo_pid" || fail "the road to a server game stopped"

/usr/bin/python3 "$here/phone_game_browsers.py" --pid "$brivlo_pid" --code "$code" \
    --game-window "$game" --join-window "$join" --prompt-window "$prompt" \
    --base "$work/game/base" --shots "$BRIVLO_PHONE_SHOTS" &
browsers_pid=$!
status=0
wait "$browsers_pid" || status=$?
browsers_pid=
((status == 0)) || fail "the game with the phones failed (status $status)"
process_running "$brivlo_pid" || fail "Brivlo ended by itself after the game"
echo "PASS: a whole server game with two phones; screenshots in $BRIVLO_PHONE_SHOTS"
