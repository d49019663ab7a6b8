#!/usr/bin/env bash
# The editor's recovery after a crash, under a real X server: an answer is typed into a copy
# of the shipped base and not saved, the editor is killed with SIGKILL once its recovery file
# is written, and started again on the same base. It offers the edits back («Восстановить
# несохранённые правки?»); taken with Enter, the answer is back, the title marks it unsaved,
# and Ctrl+S writes it to the tier file and removes the recovery file.
# Usage: BRIVLO_E2E_WM=openbox editor_recovery.sh GAME_FOLDER
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib_xwin.sh
source "$here/lib_xwin.sh"

enter_xvfb 150 "xdotool xwininfo xprop" "$0" "$@"
game=$(realpath "$2")
workdir=$(mktemp -d)
editor_pid=
cleanup() {
    [[ -n $editor_pid ]] && kill "$editor_pid" 2>/dev/null || true
    stop_window_manager
    rm -rf "$workdir"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start_session "$workdir" || exit 1
mkdir "$workdir/game"
cp -r "$game/base" "$workdir/game/base"
tier_file=$workdir/game/base/obshie1.txt
cp "$tier_file" "$workdir/obshie1.before"
recovery_files() {
    find "$XDG_STATE_HOME/brivlo" -name '*.recovery' 2>/dev/null
}

"$game/brivlo-editor" "$workdir/game" &
editor_pid=$!
window=$(wait_window "$editor_pid" 'Редактор баз вопросов' any 30) ||
    fail "the editor's window did not appear"
# The first answer of the first question: Alt+1 goes to it; End, then the typed mark.
keys_to "$window" alt+1
xdotool key End
xdotool type 'QQQ'
sleep 0.3
[[ $(xdotool getwindowname "$window") == *'*'* ]] || fail "the title does not mark the edit"
deadline=$(($(date +%s) + 10))
until [[ -n $(recovery_files) ]]; do
    (($(date +%s) < deadline)) || fail "no recovery file within 10 s of the edit"
    sleep 0.2
done
kill -9 "$editor_pid"
wait "$editor_pid" 2>/dev/null || true
editor_pid=
cmp -s "$tier_file" "$workdir/obshie1.before" || fail "the tier file changed without a save"

"$game/brivlo-editor" "$workdir/game" &
editor_pid=$!
offer=$(wait_window "$editor_pid" 'Редактор баз вопросов' any 30) ||
    fail "the editor did not start again"
# The offer is a dialog of its own over the main window.
deadline=$(($(date +%s) + 20))
while :; do
    offer=$(xdotool search --all --onlyvisible --pid "$editor_pid" --name 'Редактор' 2>/dev/null |
        while read -r id; do
            [[ $(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null) == *DIALOG* ]] && echo "$id"
        done | head -1)
    [[ -n $offer ]] && break
    (($(date +%s) < deadline)) || fail "no recovery offered at the start"
    sleep 0.2
done
[[ -n ${BRIVLO_E2E_SHOTS:-} ]] && import -window root "$BRIVLO_E2E_SHOTS/recovery-offer.png"
keys_to "$offer" Return
window=
deadline=$(($(date +%s) + 10))
until [[ -n $window ]]; do
    window=$(xdotool search --onlyvisible --pid "$editor_pid" --name '\*' 2>/dev/null | head -1) ||
        true
    (($(date +%s) < deadline)) || fail "the recovered edits are not marked unsaved"
    sleep 0.2
done
keys_to "$window" ctrl+s
deadline=$(($(date +%s) + 10))
until grep -q 'QQQ' "$tier_file"; do
    (($(date +%s) < deadline)) || fail "the recovered edit was not saved"
    sleep 0.2
done
deadline=$(($(date +%s) + 10))
while [[ -n $(recovery_files) ]]; do
    (($(date +%s) < deadline)) || fail "the recovery file stays after the save"
    sleep 0.2
done
keys_to "$window" ctrl+q
wait_process_end "$editor_pid" 10 || fail "the editor did not end on Ctrl+Q"
editor_pid=
echo "PASS: edits of an editor killed with SIGKILL are offered at the next start, taken back and saved"
