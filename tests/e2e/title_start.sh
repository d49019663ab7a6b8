#!/usr/bin/env bash
# The start of the real Brivlo as a player sees it, with what the start-up puts off until the
# title screen's first frame: the title screen opens with the keyboard focus (the window
# manager's active window, under one), its window gets the program's icon at its six sizes,
# and the whole start reads its pictures without loading any of the system's image plugins.
# Usage: title_start.sh GAME_FOLDER; BRIVLO_E2E_WM=openbox runs it under that window manager.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib_xwin.sh
source "$here/lib_xwin.sh"

enter_xvfb 60 "xdotool xprop" "$0" "$@"
game_dir=$(realpath "$2")
[[ -x $game_dir/Brivlo ]] || {
    echo "FAIL: no Brivlo in $game_dir" >&2
    exit 1
}

work=$(mktemp -d)
brivlo_pid=
trap end_game_run EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start_session "$work" || exit 1
mkdir "$work/game"
cp -r "$game_dir/Brivlo" "$game_dir/base" "$work/game/"
(cd "$work/game" && exec ./Brivlo >>"$work/brivlo.log" 2>&1) &
brivlo_pid=$!

title=$(wait_window "$brivlo_pid" '^Знатокус \.ЗЕТ$' 540x388 15) ||
    fail "the title screen did not come up"

# The sizes of the icon on window ID, as "16 32 ..." (xprop prints each as "Icon (W x H):";
# unbounded, since it cuts properties of more than some 200 KB).
icon_sizes() {
    xprop -len 1000000 -id "$1" _NET_WM_ICON 2>/dev/null |
        sed -n 's/.*Icon (\([0-9]*\) x [0-9]*):.*/\1/p' | sort -n | tr '\n' ' '
}

# The window that has the keyboard focus: the window manager's active one, or X's focus.
focused_window() {
    if with_window_manager; then
        xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | awk '/window id/ { print $NF }'
    else
        xdotool getwindowfocus 2>/dev/null
    fi
}

deadline=$(($(date +%s) + 10))
sizes=$(icon_sizes "$title")
while [[ $sizes != "16 32 48 64 128 256 " ]] && (($(date +%s) < deadline)); do
    sleep 0.1
    sizes=$(icon_sizes "$title")
done
[[ $sizes == "16 32 48 64 128 256 " ]] ||
    fail "the title screen's icon has the sizes '$sizes', not 16 to 256"

deadline=$(($(date +%s) + 10))
until focused=$(focused_window) && [[ -n $focused ]] && ((focused == title)); do
    (($(date +%s) < deadline)) || fail "the title screen did not get the keyboard focus"
    sleep 0.1
done

plugins=$(grep -o '/[^ ]*/imageformats/[^ ]*' "/proc/$brivlo_pid/maps" | sort -u || true)
[[ -z $plugins ]] || fail "the start loaded image plugins: $plugins"

echo "PASS: the title screen opens focused, with its icon at six sizes and no image plugin"
