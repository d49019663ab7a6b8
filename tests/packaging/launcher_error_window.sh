#!/usr/bin/env bash
# The launcher's error as a player who started the game from the menu sees it: with standard
# error going to a file, not a terminal, the error also comes up in a message box, and the
# launcher ends with status 1 once the box is closed (Alt+F4 under a window manager, Enter on
# the bare server). With a terminal the error is only printed, and the launcher ends at once.
# The error is the one of an install that lost its game ("игра не найдена"): the launcher and
# the error window's program in their places, the game not.
# Usage: launcher_error_window.sh BUILD_FOLDER
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../e2e/lib_xwin.sh
source "$here/../e2e/lib_xwin.sh"

enter_xvfb 90 "xdotool xwininfo xprop script" "$0" "$@"
build=$(realpath "$2")

work=$(mktemp -d)
launcher_pid=
finish() {
    if [[ -n $launcher_pid ]] && process_running "$launcher_pid"; then
        local child
        for child in $(ps -o pid= --ppid "$launcher_pid" 2>/dev/null); do
            kill "$child" 2>/dev/null || true
        done
        kill "$launcher_pid" 2>/dev/null || true
    fi
    stop_window_manager
    rm -rf "$work"
}
trap finish EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start_session "$work" || exit 1
launcher=$(find "$build" -maxdepth 2 -type f -name brivlo -perm -u+x | head -n 1)
[[ -n $launcher ]] || fail "no launcher in $build"
window_program=$(find "$build" -maxdepth 2 -type f -name brivlo-error-window -perm -u+x | head -n 1)
[[ -n $window_program ]] || fail "no brivlo-error-window in $build"
mkdir -p "$work/games" "$work/libexec/brivlo"
cp "$launcher" "$work/games/brivlo"
cp "$window_program" "$work/libexec/brivlo/brivlo-error-window"
export HOME=$work/home
mkdir "$HOME"
message='brivlo: игра не найдена'

# Standard error into a file: the box comes up, shown by a child of the launcher.
"$work/games/brivlo" 2>"$work/err" &
launcher_pid=$!
box=
deadline=$(($(date +%s) + 15))
while [[ -z $box ]] && (($(date +%s) < deadline)); do
    for child in $(ps -o pid= --ppid "$launcher_pid" 2>/dev/null); do
        box=$(find_window "$child" '^Знатокус \.ЗЕТ$' any) && break
    done
    [[ -n $box ]] || sleep 0.1
done
[[ -n $box ]] || fail "no message box came up; stderr: $(cat "$work/err")"
grep -qF "$message" "$work/err" || fail "the error is not on stderr too: $(cat "$work/err")"
sleep 0.5
process_running "$launcher_pid" || fail "the launcher ended while its box was up"
if with_window_manager; then
    keys_to "$box" alt+F4
else
    keys_to "$box" Return
fi
wait_process_end "$launcher_pid" 10 || fail "the launcher did not end when its box was closed"
launcher_pid=
((ended_status == 1)) || fail "the launcher ended with status $ended_status after its box"

# A terminal: printed only, no box to wait for.
status=0
timeout 10 script -qec "$work/games/brivlo" /dev/null >"$work/terminal" </dev/null || status=$?
((status == 1)) || fail "with a terminal the launcher ended with status $status (124: it waited)"
grep -qF "$message" "$work/terminal" || fail "with a terminal the error was not printed"
echo "launcher error window: a box from the menu, none on a terminal: all good"
