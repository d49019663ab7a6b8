#!/usr/bin/env bash
# The road of new players through the setup, with the real Brivlo (and _end) under a real X
# server: title screen, "Новая игра", names typed, added, removed and ticked, the refusal of a
# single player, "Далее", a mode, a help panel and the removal count, "Далее", a game played
# to the winner, back on the title screen (restored with the winner's panel beside it, hiding
# none of its buttons), a second game with the remembered names, " x"; and
# a last run where "Выход" on the selection ends the program without saving. What lands on disk
# (name.txt, byte for byte) is checked after each step that writes it.
#
# The game folder gets the small base of tests/data/setup: each question has one written
# answer, the right one, and three that are a bare full stop, so after the shuffle the only
# answer button with a caption to speak of is the right answer. The script finds it on a screenshot of the game screen
# (the button whose white caption pixels stand out) and clicks it, as a player reads and clicks.
# Usage: setup_road.sh GAME_FOLDER   (the staged build/game with Brivlo, and _end if built);
# BRIVLO_E2E_WM=openbox runs it under that window manager.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib_xwin.sh
source "$here/lib_xwin.sh"

enter_xvfb 150 "xdotool xwininfo xprop import convert ps" "$0" "$@"
game_dir=$(realpath "$2")
[[ -x $game_dir/Brivlo ]] || { echo "FAIL: no Brivlo in $game_dir" >&2; exit 1; }

work=$(mktemp -d)
brivlo_pid=
trap end_game_run EXIT

fail() {
    echo "FAIL: $*" >&2
    if [[ -n ${BRIVLO_E2E_SHOTS:-} ]]; then
        import -window root "$BRIVLO_E2E_SHOTS/failure.png" 2>/dev/null || true
    fi
    exit 1
}

# Keeps a screenshot of window ID as NAME.png when BRIVLO_E2E_SHOTS names a folder.
keep_shot() {
    if [[ -n ${BRIVLO_E2E_SHOTS:-} ]]; then
        import -window "$1" "$BRIVLO_E2E_SHOTS/$2.png"
    fi
}

start_session "$work" || exit 1
mkdir "$work/game"
cp "$game_dir/Brivlo" "$work/game/"
if [[ -x $game_dir/_end ]]; then
    cp "$game_dir/_end" "$work/game/"
fi
cp -r "$here/../data/setup/base" "$work/game/base"
names=$work/game/name.txt

start_brivlo() {
    (cd "$work/game" && exec ./Brivlo >>"$work/brivlo.log" 2>&1) &
    brivlo_pid=$!
}

# Window finders of the running Brivlo; each sets its variable or fails.
title_screen() {
    logo=$(wait_window "$brivlo_pid" '^Знатокус \.ЗЕТ$' 540x388 "${1:-15}") ||
        fail "the title screen did not come up"
}
selection() {
    form1=$(wait_window "$brivlo_pid" '^Выберите игроков и базу$' 465x297 10) ||
        fail "the player selection did not come up"
}
rules() {
    form2=$(wait_window "$brivlo_pid" '^Правила игры$' 416x295 10) ||
        fail "the rules screen did not come up"
}
game_screen() {
    game=$(wait_window "$brivlo_pid" '^Знатокус \.ЗЕТ$' 512x383 10) ||
        fail "the game screen did not come up"
}
message_panel() {
    panel=$(wait_window "$brivlo_pid" '' 440x375 "${1:-10}") || fail "no message panel"
}
# A message box of the platform, by its caption.
message_box() {
    box=$(wait_window "$brivlo_pid" "$1" any 10) || fail "no message box '$1'"
    [[ $(window_size "$box") != 465x297 ]] || fail "message box '$1' not found apart"
}
dismiss_box() {
    keys_to "$box" Return
    wait_window_gone "$brivlo_pid" "$box" 5 || fail "the message box did not close on Enter"
}

# On the selection: types NAME into the text box and presses "+".
add_name() {
    click_at "$form1" 112 276
    xdotool key --delay 20 ctrl+a BackSpace
    xdotool type --delay 30 "$1"
    click_at "$form1" 180 276
}
# Makes entry ROW (from 0) of the names list the highlighted one, by the keyboard.
highlight_name() {
    click_at "$form1" 100 14
    local i
    for ((i = 0; i < $1; i++)); do
        xdotool key Down
    done
}
tick_name() {
    highlight_name "$1"
    xdotool key space
}

# The number of near-white pixels in the W x H area at X, Y of image FILE.
white_pixels() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -fuzz 12% -fill black +opaque white \
        -colorspace Gray -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Clicks the one answer button that has a caption; waits for the screen to show it.
answer_right() {
    local places=("13 285" "221 285" "13 325" "221 325") shot=$work/game.png attempt i
    for ((attempt = 0; attempt < 40; attempt++)); do
        import -window "$game" "$shot" 2>/dev/null || { sleep 0.1; continue; }
        local counts=() best=-1 second=-1 choice=0
        for i in 0 1 2 3; do
            # shellcheck disable=SC2086
            counts[i]=$(white_pixels "$shot" ${places[i]} 200 32)
        done
        for i in 0 1 2 3; do
            if ((counts[i] > best)); then
                second=$best
                best=${counts[i]}
                choice=$i
            elif ((counts[i] > second)); then
                second=${counts[i]}
            fi
        done
        if ((best - second >= 20)); then
            # shellcheck disable=SC2086
            set -- ${places[choice]}
            click_at "$game" $(($1 + 100)) $(($2 + 16))
            return 0
        fi
        sleep 0.1
    done
    fail "no answer button stands out on the game screen (white pixels: ${counts[*]})"
}

# Plays the open game screen to the winner; the last right answer closes it.
play_to_the_winner() {
    message_box '^Старт$'
    dismiss_box
    local answers=0
    while window_shown "$brivlo_pid" "$game"; do
        ((answers < 40)) || fail "no winner after $answers answers"
        answer_right
        answers=$((answers + 1))
        # Either the result of the answer, or the game is over and the screen goes.
        local deadline=$(($(date +%s) + 10))
        box=
        while (($(date +%s) < deadline)); do
            box=$(find_window "$brivlo_pid" '^Ответ$' any) || box=
            [[ -n $box ]] && break
            window_shown "$brivlo_pid" "$game" || break
            sleep 0.1
        done
        if [[ -n $box ]]; then
            dismiss_box
            # The next question is fetched when the box has closed; let it be drawn.
            sleep 0.3
        elif window_shown "$brivlo_pid" "$game"; then
            fail "answer $answers brought neither a result nor the end of the game"
        fi
    done
    echo "game won after $answers answers"
    ((answers >= 15)) || fail "the game ended after only $answers answers"
}

# The title screen as the won game leaves it: minimised. Without a window manager nothing
# minimises it, and it is simply shown.
minimised_title_screen() {
    if with_window_manager; then
        logo=$(wait_minimised_window "$brivlo_pid" '^Знатокус \.ЗЕТ$' 540x388 10) ||
            fail "the title screen was not shown minimised"
    else
        title_screen 10
    fi
}

# The rectangle window ID takes on the screen with the frame the window manager put around it,
# as "X Y WIDTH HEIGHT".
outer_rect() {
    local X Y size extents left=0 right=0 top=0 bottom=0
    window_origin "$1"
    size=$(window_size "$1")
    extents=$(frame_extents "$1")
    if [[ $extents =~ ^[0-9]+\ [0-9]+\ [0-9]+\ [0-9]+$ ]]; then
        read -r left right top bottom <<<"$extents"
    fi
    echo "$((X - left)) $((Y - top)) $((${size%x*} + left + right)) $((${size#*x} + top + bottom))"
}

# True when rectangles "X Y W H" A and B share a pixel.
rects_meet() {
    local ax ay aw ah bx by bw bh
    read -r ax ay aw ah <<<"$1"
    read -r bx by bw bh <<<"$2"
    ((ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah))
}

# The title screen restored while the winner's panel is still open: both stay on the 1024x768
# screen, the panel hides none of the title screen's buttons («Новая игра», «About», « x»),
# and the title screen does not hide the panel's message (its title line and first lines).
# Keeps a screenshot as SHOT.
restore_beside_winner_panel() {
    restore_window "$logo" || fail "the title screen could not be restored"
    title_screen 10
    window_shown "$brivlo_pid" "$panel" || fail "the winner's panel went when the title came back"
    local X Y panel_rect logo_rect name place
    panel_rect=$(outer_rect "$panel")
    logo_rect=$(outer_rect "$logo")
    for place in "$panel_rect" "$logo_rect"; do
        local x y w h
        read -r x y w h <<<"$place"
        ((x >= 0 && y >= 0 && x + w <= 1024 && y + h <= 768)) ||
            fail "a window lies off the screen at $place"
    done
    window_origin "$logo"
    for name in "Новая игра:8 352 113 25" "About:136 352 113 25" " x:528 0 17 17"; do
        local bx by bw bh
        read -r bx by bw bh <<<"${name#*:}"
        ! rects_meet "$panel_rect" "$((X + bx)) $((Y + by)) $bw $bh" ||
            fail "the winner's panel at $panel_rect hides «${name%%:*}» of the title screen at $X,$Y"
    done
    window_origin "$panel"
    ! rects_meet "$logo_rect" "$X $Y 440 64" ||
        fail "the title screen at $logo_rect hides the winner's message at $X,$Y"
    keep_shot root "$1"
}

# Closes the victory panel with a click and brings the title screen back.
close_winner_panel() {
    xdotool windowraise "$panel"
    click_at "$panel" 200 200
    wait_window_gone "$brivlo_pid" "$panel" 5 || fail "the winner's panel did not close"
    restore_window "$logo" || fail "the title screen could not be restored"
    title_screen 10
}

# Bytes of name.txt as the selection must have saved them (NAMES given without line ends).
expect_names() {
    local expected=$work/expected.txt name
    : >"$expected"
    for name in "$@"; do
        printf '%s\r\n' "$name" >>"$expected"
    done
    printf '\r\n' >>"$expected"
    [[ -f $names ]] || fail "name.txt was not written"
    cmp -s "$expected" "$names" ||
        fail "name.txt holds $(od -c "$names" | head -5), expected $(od -c "$expected" | head -5)"
}

# --- First game: new players, nothing remembered yet.
start_brivlo
title_screen
keep_shot "$logo" title
click_at "$logo" 64 364  # "Новая игра"
selection
wait_window_gone "$brivlo_pid" "$logo" 5 || fail "the title screen stayed after Новая игра"

add_name Anna
add_name Boris
add_name " Vera "
add_name Gleb
highlight_name 3
click_at "$form1" 20 276  # "-" removes Gleb
tick_name 0
click_at "$form1" 420 272  # "Далее" with one player
message_box '^$'           # asked for with an empty title, and shown so
[[ -z $(xprop -id "$box" _NET_WM_NAME | sed -n 's/^[^=]*= *"\(.*\)"$/\1/p') ]] ||
    fail "the refusal shows the title '$(xdotool getwindowname "$box")'"
dismiss_box
window_shown "$brivlo_pid" "$form1" || fail "the selection closed with one player"
[[ ! -e $names ]] || fail "name.txt was written although the selection was refused"

tick_name 1
keep_shot "$form1" selection
click_at "$form1" 420 272  # "Далее"
rules
expect_names Anna Boris " Vera "

click_at "$form2" 384 208  # "?" of the modes
message_panel
keep_shot root rules-help
click_at "$panel" 200 200
wait_window_gone "$brivlo_pid" "$panel" 5 || fail "the help panel did not close on a click"
click_at "$form2" 308 168  # "Мастер сложных"
click_at "$form2" 170 248  # the scroll bar's right arrow: 4 removals
keep_shot "$form2" rules-chosen
click_at "$form2" 308 260  # "Далее"
game_screen
wait_window_gone "$brivlo_pid" "$form2" 5 || fail "the rules screen stayed open"
keep_shot "$game" game
play_to_the_winner

# --- Back on the title screen (shown minimized) with the winner's panel.
message_panel 10
minimised_title_screen
xdotool windowraise "$panel"
keep_shot root winner
expect_names Anna Boris " Vera "
restore_beside_winner_panel winner-restored

# --- Second game: the remembered names come back unticked; one more joins.
# Without a window manager the title screen, never really minimised, is drawn over the panel;
# a player sees the panel in front, so it is brought there before it is clicked away.
close_winner_panel
click_at "$logo" 64 364
selection
tick_name 1
tick_name 2
add_name Dan
tick_name 3
click_at "$form1" 420 272
rules
expect_names Anna Boris " Vera " Dan
click_at "$form2" 308 260  # "Далее" with the defaults
game_screen
play_to_the_winner
message_panel 10
minimised_title_screen
restore_beside_winner_panel winner-restored-again

# --- " x" on the title screen quits: the game ends, the end screen starts.
close_winner_panel
click_at "$logo" 536 8
wait_process_end "$brivlo_pid" 10 || fail "Brivlo did not end on \" x\""
((ended_status == 0)) || fail "Brivlo ended with status $ended_status on \" x\""
expect_names Anna Boris " Vera " Dan
if [[ -x $work/game/_end ]]; then
    end_pid=
    for ((i = 0; i < 100 && ${#end_pid} == 0; i++)); do
        end_pid=$(end_screen_pids | head -n 1)
        [[ -n $end_pid ]] || sleep 0.1
    done
    [[ -n $end_pid ]] || fail "\" x\" did not start the end screen"
    end_window=$(wait_window "$end_pid" '' any 10) || fail "the end screen showed no window"
    click_at "$end_window" 100 100  # a click ends it
    for ((i = 0; i < 100; i++)); do
        [[ -z $(end_screen_pids) ]] && break
        sleep 0.1
    done
    [[ -z $(end_screen_pids) ]] || fail "the end screen did not end on a click"
fi

# --- "Выход" on the selection ends the program at once and saves nothing.
start_brivlo
title_screen
click_at "$logo" 64 364
selection
add_name Zoe
tick_name 4
click_at "$form1" 332 272  # "Выход"
wait_process_end "$brivlo_pid" 10 || fail "Brivlo did not end on Выход"
((ended_status == 0)) || fail "Brivlo ended with status $ended_status on Выход"
expect_names Anna Boris " Vera " Dan
sleep 1
[[ -z $(end_screen_pids) ]] || fail "Выход started the end screen"

echo "PASS: setup road"
