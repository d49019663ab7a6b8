#!/usr/bin/env bash
# The editor as an author uses it, under a real X server: it opens a copy of the shipped base,
# a question is added by the keyboard (Ctrl+N, the texts typed, Alt+digit to each answer,
# Ctrl+3 for the right one), saved with Ctrl+S, and the editor left with Ctrl+Q. Then the saved
# base passes brivlo-base check without a problem, every other byte of the file is as it was,
# and the game's own question reader (read_questions, given by BRIVLO_READ_QUESTIONS) draws the
# new question with its answers and the right one.
# Usage: BRIVLO_E2E_WM=openbox editor_new_question.sh GAME_FOLDER (a desktop has a window
# manager; see CMakeLists.txt).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib_xwin.sh
source "$here/lib_xwin.sh"

enter_xvfb 150 "xdotool xwininfo xprop setxkbmap" "$0" "$@"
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

[[ -x ${BRIVLO_READ_QUESTIONS:-} ]] || fail "BRIVLO_READ_QUESTIONS does not name the reader"
reader=$(realpath "$BRIVLO_READ_QUESTIONS")
start_session "$workdir" || exit 1
# A second keyboard group with the Cyrillic letters, as a Russian author's desktop has: xdotool
# then types them with keys of the map rather than by remapping keys on the fly.
setxkbmap -layout us,ru
mkdir "$workdir/game"
cp -r "$game/base" "$workdir/game/base"
tier_file=$workdir/game/base/obshie1.txt
cp "$tier_file" "$workdir/obshie1.before"

# Its list of recent bases goes to the run's folder, not the user's settings.
XDG_CONFIG_HOME=$workdir/config "$game/brivlo-editor" "$workdir/game" &
editor_pid=$!
window=$(wait_window "$editor_pid" 'Редактор баз вопросов' any 30) ||
    fail "the editor's window did not appear"
[[ $(xdotool getwindowname "$window") != *'*'* ]] || fail "a base just opened is marked changed"

question='Сколько будет дважды два?'
# Types TEXT a character at a time: in one run of xdotool a letter now and then is lost when
# the next one needs the other keyboard group.
type_text() {
    local i
    for ((i = 0; i < ${#1}; i++)); do
        xdotool type "${1:i:1}"
        sleep 0.02
    done
}
answers=('Три' 'Пять' 'Четыре' 'Двадцать два')
# The first tier of the first base is chosen on opening, its first question with it: the new
# question comes after it, as number 2.
keys_to "$window" ctrl+n
sleep 0.3
type_text "$question"
for place in 1 2 3 4; do
    xdotool key alt+$place
    type_text "${answers[place - 1]}"
done
xdotool key ctrl+3
sleep 0.3
[[ $(xdotool getwindowname "$window") == *'*'* ]] || fail "the title does not mark the change"
xdotool key ctrl+s
deadline=$(($(date +%s) + 10))
while [[ $(xdotool getwindowname "$window") == *'*'* ]]; do
    (($(date +%s) < deadline)) || fail "the title still marks changes after Ctrl+S"
    sleep 0.1
done
keys_to "$window" ctrl+q
wait_process_end "$editor_pid" 10 || fail "the editor did not end on Ctrl+Q"
editor_pid=

# brivlo-base finds nothing in the saved base.
check=$("$game/brivlo-base" check "$workdir/game/base") || fail "brivlo-base check: $check"
grep -q 'Ошибок: 0, предупреждений: 0' <<<"$check" || fail "brivlo-base check: $check"

# The file is the old one with the question as number 2, the rest renumbered, in Windows-1251
# as it was, with CR LF.
count_before=$(head -1 "$workdir/obshie1.before" | tr -d '\r')
[[ $(head -1 "$tier_file" | tr -d '\r') == $((count_before + 1)) ]] ||
    fail "the count line does not count the new question"
expected=$(printf '2.%s\r\n%s\r\n%s\r\n>%s\r\n%s\r\n\r\n' "$question" "${answers[@]:0:2}" \
    "${answers[2]}" "${answers[3]}" | iconv -f UTF-8 -t CP1251 | od -An -tx1 | tr -d ' \n')
od -An -tx1 "$tier_file" | tr -d ' \n' | grep -q "$expected" ||
    fail "the new question is not in the file as the game wants it"
renumbered=$(awk 'NR > 1 && /^[0-9]+\./ { sub(/^[0-9]+/, "N") } { print }' "$tier_file" |
    awk 'NR < 8 || NR > 13')
original=$(awk 'NR > 1 && /^[0-9]+\./ { sub(/^[0-9]+/, "N") } { print }' "$workdir/obshie1.before")
[[ $(tail -n +2 <<<"$renumbered") == "$(tail -n +2 <<<"$original")" ]] ||
    fail "other lines of the file changed"

# The game's reader draws it, the right answer being the third.
cd "$workdir/game"
drawn=$("$reader" 'base\obshie1.txt') || fail "the game's reader refused the file"
grep -qxF "$question|${answers[0]}|${answers[1]}|${answers[2]}|${answers[3]}|3" <<<"$drawn" ||
    fail "the game's reader does not give the new question"
[[ $(wc -l <<<"$drawn") == $((count_before + 1)) ]] || fail "the game does not draw every question"
echo "PASS: a question added in the editor is saved, checked clean and drawn by the game"
