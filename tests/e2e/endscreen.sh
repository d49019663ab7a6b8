#!/usr/bin/env bash
# The staged _end under a real X server, as a player sees it: its window appears centred at
# 640 x 480 with the credits in black and white, keys without a character (Delete and Insert
# among them, although X gives Delete a text) leave it running, a key or a click ends it at once
# with status 0, and left alone it ends by itself after about 25.5 s.
# Usage: endscreen.sh GAME_FOLDER (or the path of _end itself); BRIVLO_E2E_WM=openbox runs it
# under that window manager.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib_xwin.sh
source "$here/lib_xwin.sh"

enter_xvfb 90 "xdotool xwininfo xprop import convert" "$0" "$@"
end_program=$(realpath "$2")
[[ -d $end_program ]] && end_program=$end_program/_end
workdir=$(mktemp -d)
started=()
cleanup() {
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    stop_window_manager
    rm -rf "$workdir"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start_session "$workdir" || exit 1
# _end reads and writes no files: an empty current folder is all it gets.
cd "$workdir"

now() { date +%s.%N; }
seconds_since() { awk -v from="$1" -v to="$(now)" 'BEGIN { printf "%.2f", to - from }'; }

# Starts _end in the background; sets end_pid.
start_end() {
    "$end_program" >>"$workdir/end.log" 2>&1 &
    end_pid=$!
    started+=("$end_pid")
}

# Waits for the window of end_pid; sets wid.
wait_for_window() {
    wid=$(timeout 10 xdotool search --sync --all --onlyvisible --pid "$end_pid" --name '^Form1$' |
        head -n 1) || true
    [[ -n "$wid" ]] || fail "no window Form1 within 10 s"
}

# Waits at most $1 seconds for end_pid to end and checks that its status is 0.
expect_exit_zero_within() {
    timeout "$1" tail --pid="$end_pid" -f /dev/null -s 0.1 ||
        fail "_end still running after $1 s"
    local status=0
    wait "$end_pid" || status=$?
    [[ $status -eq 0 ]] || fail "_end ended with status $status"
}

still_running() { kill -0 "$end_pid" 2>/dev/null; }

# 1. The window: centred, 640 x 480, black with white credits rising; then the keys.
start_end
wait_for_window
window_origin "$wid"
IFS=x read -r WIDTH HEIGHT < <(window_size "$wid")
read -r screen_width screen_height < <(xdotool getdisplaygeometry)
echo "window at $X,$Y size ${WIDTH}x$HEIGHT on a ${screen_width}x$screen_height screen"
[[ $WIDTH -eq 640 && $HEIGHT -eq 480 ]] || fail "window is ${WIDTH}x$HEIGHT, not 640x480"
[[ $X -eq $(((screen_width - 640) / 2)) && $Y -eq $(((screen_height - 480) / 2)) ]] ||
    fail "window at $X,$Y is not centred"

# The picture's first white rows rise into view within about a second.
shot=$workdir/window.png
white=0
for _ in $(seq 20); do
    import -window "$wid" "$shot"
    white=$(convert "$shot" -format '%[fx:mean]' info:)
    [[ $white != 0 ]] && break
    sleep 0.5
done
[[ $white != 0 ]] || fail "no credits visible in the window within 10 s"
other=$(convert "$shot" -fill black -opaque white -format '%[max]' info:)
[[ $other == 0 ]] || fail "the window shows colours other than black and white"

focus_window "$wid"
timeout 5 xdotool windowfocus --sync "$wid" || fail "cannot give the window the keyboard focus"
xdotool key Left F1 Shift_L Delete Insert
sleep 1
still_running || fail "a key without a character ended _end"

pressed=$(now)
xdotool key a
expect_exit_zero_within 3
echo "ended $(seconds_since "$pressed") s after the key press"

# 2. A click on the window outside the picture.
start_end
wait_for_window
clicked=$(now)
click_at "$wid" 40 40
expect_exit_zero_within 3
echo "ended $(seconds_since "$clicked") s after the click"

# 3. Left alone it runs out by itself: 510 ticks of 50 ms.
launched=$(now)
start_end
wait_for_window
expect_exit_zero_within 45
elapsed=$(seconds_since "$launched")
echo "ended by itself $elapsed s after the start"
awk -v s="$elapsed" 'BEGIN { exit !(s >= 20 && s <= 40) }' ||
    fail "ended by itself after $elapsed s, not about 25.5 s"

echo "e2e_endscreen: passed"
