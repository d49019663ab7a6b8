#!/usr/bin/env bash
# The windows of a game as players handle them, with the real Brivlo under a real X server (and,
# with BRIVLO_E2E_WM=openbox, under that window manager):
# - Enter presses the focused button; Delete and Insert leave the message panel open, a letter
#   closes it; the panel has the window manager's plain border and no title bar.
# - On the player selection «-» removes only the name chosen, also after a removal and after a
#   click on a check box (name.txt tells which names are left); a refusal asked for with an
#   empty title shows an empty title.
# - The selection, the rules screen and every message box offer close and nothing else: no
#   minimise, no maximise.
# - A double-click on УБРАТЬ uses one removal; a quick click on the background leaves the game
#   screen in place, a drag moves it by the distance dragged.
# - Under the window manager: minimising stops the turn and the restore brings one start
#   prompt, after which the turn starts from 45 seconds; Alt+F4 asks before the game is lost,
#   «Нет» plays on, «Да» quits as «Выход» does.
# The game folder gets the small base of tests/data/setup (one written answer per question).
# Usage: game_windows.sh GAME_FOLDER   (the staged build/game with Brivlo and _end)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib_xwin.sh
source "$here/lib_xwin.sh"

enter_xvfb 90 "xdotool xwininfo xprop import convert md5sum ps" "$0" "$@"
game_dir=$(realpath "$2")
[[ -x $game_dir/Brivlo && -x $game_dir/_end ]] || {
    echo "FAIL: no Brivlo and _end in $game_dir" >&2
    exit 1
}

work=$(mktemp -d)
brivlo_pid=
trap end_game_run EXIT

fail() {
    echo "FAIL: $*" >&2
    if [[ -n ${BRIVLO_E2E_SHOTS:-} ]]; then
        import -window root "$BRIVLO_E2E_SHOTS/windows-failure.png" 2>/dev/null || true
    fi
    exit 1
}

# Keeps a screenshot of the screen as NAME.png when BRIVLO_E2E_SHOTS names a folder.
keep_shot() {
    if [[ -n ${BRIVLO_E2E_SHOTS:-} ]]; then
        import -window root "$BRIVLO_E2E_SHOTS/windows${BRIVLO_E2E_WM:+-$BRIVLO_E2E_WM}-$1.png"
    fi
}

start_session "$work" || exit 1
mkdir "$work/game"
cp "$game_dir/Brivlo" "$game_dir/_end" "$work/game/"
cp -r "$here/../data/setup/base" "$work/game/base"
printf 'Аня\r\nБорис\r\nВера\r\nГлеб\r\n\r\n' | iconv -f UTF-8 -t WINDOWS-1251 >"$work/game/name.txt"

(cd "$work/game" && exec ./Brivlo >>"$work/brivlo.log" 2>&1) &
brivlo_pid=$!

# A fingerprint of what the screen shows in the W x H area at X, Y of window ID.
# Usage: area_print ID X Y W H
area_print() {
    local X Y
    window_origin "$1"
    import -window root png:- 2>/dev/null |
        convert - -crop "$4x$5+$((X + $2))+$((Y + $3))" +repage rgb:- | md5sum | cut -d' ' -f1
}

# Waits at most SECONDS until the area's fingerprint differs from PRINT; prints the new one.
# Usage: wait_area_change PRINT SECONDS ID X Y W H
wait_area_change() {
    local before=$1 deadline=$(($(date +%s) + $2)) now
    shift 2
    while (($(date +%s) < deadline)); do
        now=$(area_print "$@")
        if [[ $now != "$before" ]]; then
            echo "$now"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Under the window manager: the window offers close and neither minimise nor maximise.
# Without one: it asks for the toolbar type, which is what keeps openbox from adding them.
expect_close_only() {
    local id=$1 what=$2 actions
    [[ $(window_types "$id") == TOOLBAR* ]] || fail "$what asks for the types $(window_types "$id")"
    with_window_manager || return 0
    actions=" $(allowed_actions "$id") "
    [[ $actions == *" CLOSE "* ]] || fail "$what cannot be closed: $actions"
    [[ $actions != *MINIMIZE* && $actions != *MAXIMIZE* ]] ||
        fail "$what offers minimise or maximise: $actions"
}

# The visible window of Brivlo with that caption and size, or failure after SECONDS.
window_of() {
    wait_window "$brivlo_pid" "$1" "$2" "${3:-10}" || fail "no window '$1' of size $2"
}

# --- The title screen: Enter presses the focused button; the About panel and its keys.
logo=$(window_of '^Знатокус \.ЗЕТ$' 540x388 15)
keys_to "$logo" Tab Return  # from «Новая игра» to «About», and Enter presses it
panel=$(window_of '' 440x375)
# The panel offers nothing at all: a plain border, no title bar, no buttons.
[[ $(window_types "$panel") == TOOLBAR* ]] || fail "the panel asks for $(window_types "$panel")"
[[ $(xprop -id "$panel" _MOTIF_WM_HINTS) == *"= 0x3, 0x6, 0x2, 0x0, 0x0" ]] ||
    fail "the panel asks for $(xprop -id "$panel" _MOTIF_WM_HINTS), not a plain border"
if with_window_manager; then
    read -r left right top bottom < <(frame_extents "$panel")
    ((top == bottom && left == right && top > 0 && top <= 4)) ||
        fail "the panel's frame is $left $right $top $bottom, not a plain border"
    actions=" $(allowed_actions "$panel") "
    [[ $actions == *" RESIZE "* && $actions != *MINIMIZE* && $actions != *MAXIMIZE* ]] ||
        fail "the panel offers $actions"
fi
keep_shot panel
keys_to "$panel" Delete Insert
sleep 1
window_shown "$brivlo_pid" "$panel" || fail "Delete or Insert closed the message panel"
keys_to "$panel" a
wait_window_gone "$brivlo_pid" "$panel" 5 || fail "a letter did not close the message panel"
echo "title screen: Enter pressed «About»; Delete and Insert kept the panel, a letter closed it"

keys_to "$logo" shift+Tab Return  # back to «Новая игра»
form1=$(window_of '^Выберите игроков и базу$' 465x297)
expect_close_only "$form1" "the player selection"
keep_shot selection

# --- The names list: rows of 14 pixels from y 15; check boxes at x 19, names from x 40.
row_y() { echo $((15 + 14 * $1)); }
click_at "$form1" 60 "$(row_y 1)"   # Борис
click_at "$form1" 20 276            # «-»
sleep 0.3
click_at "$form1" 20 276            # «-» again: no name is current now
sleep 0.3
click_at "$form1" 60 "$(row_y 0)"   # Аня highlighted,
click_at "$form1" 19 "$(row_y 2)"   # then Глеб ticked: he is the current one now
click_at "$form1" 20 276            # «-»
sleep 0.3
click_at "$form1" 420 272           # «Далее» with nobody ticked
box=$(window_of '^$' any)
[[ $(window_size "$box") != 465x297 ]] || fail "the refusal was not found apart"
[[ -z $(xprop -id "$box" _NET_WM_NAME | sed -n 's/^[^=]*= *"\(.*\)"$/\1/p') ]] ||
    fail "the refusal shows a title: $(xprop -id "$box" _NET_WM_NAME)"
expect_close_only "$box" "the refusal"
keep_shot refusal
keys_to "$box" Return
wait_window_gone "$brivlo_pid" "$box" 5 || fail "the refusal did not close on Enter"
click_at "$form1" 19 "$(row_y 0)"   # tick Аня
click_at "$form1" 19 "$(row_y 1)"   # tick Вера
click_at "$form1" 420 272           # «Далее»
form2=$(window_of '^Правила игры$' 416x295)
expected=$(printf 'Аня\r\nВера\r\n\r\n' | iconv -f UTF-8 -t WINDOWS-1251 | od -An -tx1)
saved=$(od -An -tx1 "$work/game/name.txt")
[[ $saved == "$expected" ]] || fail "name.txt holds $saved, not Аня and Вера"
echo "selection: «-» removed Борис and Глеб only; the refusal had an empty title"

expect_close_only "$form2" "the rules screen"
click_at "$form2" 308 260           # «Далее»
game=$(window_of '^Знатокус \.ЗЕТ$' 512x383)
prompt=$(window_of '^Старт$' any)
expect_close_only "$prompt" "the start prompt"
keep_shot start-prompt
blank_countdown=$(area_print "$game" 17 362 400 17)
keys_to "$prompt" Return
wait_window_gone "$brivlo_pid" "$prompt" 5 || fail "the start prompt stayed"
# The countdown's first line: 44 seconds left.
countdown_44=$(wait_area_change "$blank_countdown" 4 "$game" 17 362 400 17) ||
    fail "the countdown did not start"

# --- A double-click on УБРАТЬ is one removal. Three removals: after the double-click and two
# clicks the field shows 0, and only the next click shows "-" (a double-click counted twice
# would show "-" one click earlier).
field() { area_print "$game" 448 320 57 17; }
pointer_to "$game" 476 328
xdotool click --repeat 2 --delay 80 1
sleep 0.4
xdotool click 1
sleep 0.4
xdotool click 1
sleep 0.4
at_zero=$(field)
xdotool click 1
at_none=$(wait_area_change "$at_zero" 3 "$game" 448 320 57 17) ||
    fail "the removals ran out before the fourth click: the double-click counted twice"
xdotool click 1
sleep 0.5
[[ $(field) == "$at_none" ]] || fail "the field changed after the removals ran out"
echo "game: a double-click on УБРАТЬ used one removal"

# --- A quick click on the background leaves the window where it is; a drag moves it.
window_origin "$game"
start_x=$X start_y=$Y
click_at "$game" 365 140
sleep 0.3
xdotool mousemove 30 30
sleep 0.2
xdotool mousemove 700 600
sleep 0.5
window_origin "$game"
[[ $X == "$start_x" && $Y == "$start_y" ]] ||
    fail "a click left the window following the pointer: it moved to $X,$Y from $start_x,$start_y"
pointer_to "$game" 365 140
xdotool mousedown 1
for step in $(seq 1 12); do
    xdotool mousemove $((start_x + 365 + 5 * step)) $((start_y + 140 + 3 * step))
    sleep 0.05
done
xdotool mouseup 1
sleep 0.5
window_origin "$game"
((X == start_x + 60 && Y == start_y + 36)) ||
    fail "a drag of 60,36 moved the window to $X,$Y from $start_x,$start_y"
xdotool mousemove 100 100
sleep 0.5
window_origin "$game"
((X == start_x + 60 && Y == start_y + 36)) || fail "the window moved on after the drag"
keep_shot dragged
echo "game: a click left the window in place, a drag moved it by 60,36"

if with_window_manager; then
    # --- Minimised, the turn stops; restored, one prompt, then a fresh 45 seconds. Right
    # after a tick there is most of a second to minimise in, so no tick slips in between.
    now=$(area_print "$game" 17 362 400 17)
    before=$(wait_area_change "$now" 3 "$game" 17 362 400 17) || fail "the countdown stands still"
    timeout 5 xdotool windowminimize --sync "$game" || fail "the game screen did not minimise"
    sleep 2.5
    ! find_window "$brivlo_pid" '^Старт$' any >/dev/null || fail "a prompt opened while minimised"
    restore_window "$game" || fail "the game screen could not be restored"
    prompt=$(window_of '^Старт$' any)
    [[ $(area_print "$game" 17 362 400 17) == "$before" ]] ||
        fail "the countdown ran on while the game screen was minimised"
    keep_shot restored
    keys_to "$prompt" Return
    wait_window_gone "$brivlo_pid" "$prompt" 5 || fail "the start prompt stayed"
    sleep 0.5
    ! find_window "$brivlo_pid" '^Старт$' any >/dev/null || fail "a second start prompt came"
    deadline=$(($(date +%s) + 4))
    while [[ $(area_print "$game" 17 362 400 17) != "$countdown_44" ]]; do
        (($(date +%s) < deadline)) || fail "the turn did not start again from 45 seconds"
        sleep 0.1
    done
    echo "game: minimising stopped the turn; the restore brought one prompt and 45 seconds"
fi

# --- The result box offers close only, too.
click_at "$game" 113 301            # the first answer
box=$(window_of '^Ответ$' any)
expect_close_only "$box" "the result box"
keys_to "$box" Return
wait_window_gone "$brivlo_pid" "$box" 5 || fail "the result box did not close on Enter"
echo "boxes and setup windows offer close and nothing else"

if with_window_manager; then
    # --- Alt+F4 asks first: «Нет» plays on, «Да» quits as «Выход» does.
    sleep 0.5
    focus_window "$game"
    xdotool key alt+F4
    box=$(window_of '^Brivlo$' any)
    expect_close_only "$box" "the question before quitting"
    keep_shot quit-question
    running=$(area_print "$game" 17 362 400 17)
    sleep 1.5
    [[ $(area_print "$game" 17 362 400 17) == "$running" ]] ||
        fail "the turn ran on while the question was open"
    keys_to "$box" Tab Return       # «Нет»
    wait_window_gone "$brivlo_pid" "$box" 5 || fail "the question stayed after «Нет»"
    window_shown "$brivlo_pid" "$game" || fail "«Нет» closed the game screen"
    wait_area_change "$running" 3 "$game" 17 362 400 17 >/dev/null ||
        fail "the turn did not go on after «Нет»"
    focus_window "$game"
    xdotool key alt+F4
    box=$(window_of '^Brivlo$' any)
    keys_to "$box" Return           # «Да»
    wait_process_end "$brivlo_pid" 10 || fail "Brivlo did not end on «Да»"
    ((ended_status == 0)) || fail "Brivlo ended with status $ended_status"
    for ((i = 0; i < 100; i++)); do
        [[ -n $(end_screen_pids) ]] && break
        sleep 0.1
    done
    [[ -n $(end_screen_pids) ]] || fail "«Да» did not start the end screen"
    echo "game: Alt+F4 asked; «Нет» played on, «Да» quit and started the end screen"
fi

echo "PASS: game windows"
