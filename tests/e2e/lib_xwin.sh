# shellcheck shell=bash
# Window helpers for the end-to-end scripts: run under a window manager or without one, find
# the windows of one process by caption and size, click at places given relative to a window,
# read what the window manager made of a window, and wait, always with a bound.
# Every function that waits takes its limit in seconds and fails (status 1) when it runs out.

# Runs SCRIPT --inside-xvfb ARGS... under an X server of its own, bounded by SECONDS. The
# server picks a free display itself and tells its number when it is ready (-displayfd):
# choosing a number from the lock files, as xvfb-run -a does, races with every other test
# starting an X server at the same moment, and the loser then runs on the winner's display
# until that one ends under it. A run whose display never answered is tried again, at most
# three times; a run that did get one ends with its own status.
# Usage: run_under_xvfb SECONDS SCRIPT ARGS...
run_under_xvfb() {
    local seconds=$1 script=$2 attempt status marker_dir number xvfb_pid deadline
    shift 2
    command -v Xvfb >/dev/null || { echo "FAIL: Xvfb is not installed" >&2; return 1; }
    marker_dir=$(mktemp -d)
    for attempt in 1 2 3; do
        status=0
        : >"$marker_dir/display"
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
            3>"$marker_dir/display" </dev/null >>"$marker_dir/xvfb.log" 2>&1 &
        xvfb_pid=$!
        deadline=$(($(date +%s) + 15))
        number=
        while [[ -z $number ]] && (($(date +%s) < deadline)) && kill -0 "$xvfb_pid" 2>/dev/null; do
            sleep 0.05
            number=$(tr -dc 0-9 <"$marker_dir/display")
        done
        if [[ -n $number ]]; then
            DISPLAY=:$number BRIVLO_E2E_DISPLAY_MARKER=$marker_dir/ready \
                timeout -k 5 "$seconds" bash "$script" --inside-xvfb "$@" || status=$?
        else
            status=75
        fi
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        if [[ -e $marker_dir/ready || $status -eq 0 ]]; then
            rm -rf "$marker_dir"
            return "$status"
        fi
        echo "no working X display on try $attempt (status $status); trying again" >&2
        tail -n 5 "$marker_dir/xvfb.log" >&2 2>/dev/null || true
        sleep 1
    done
    rm -rf "$marker_dir"
    return 1
}

# First thing under the X server: the display must answer, or the run is tried again.
display_ready() {
    if ! timeout 10 xprop -root >/dev/null 2>&1; then
        echo "the X display $DISPLAY does not answer" >&2
        exit 75
    fi
    if [[ -n ${BRIVLO_E2E_DISPLAY_MARKER:-} ]]; then
        : >"$BRIVLO_E2E_DISPLAY_MARKER"
    fi
}

# With BRIVLO_E2E_WM=openbox a script runs under that window manager, as players have it;
# without it, under the bare X server. ctest runs every script both ways.
with_window_manager() {
    [[ -n ${BRIVLO_E2E_WM:-} ]]
}

# Starts the window manager asked for on $DISPLAY, keeping its files under FOLDER, and waits
# at most SECONDS until it has taken the root window. Sets wm_pid (empty without one).
# Usage: start_window_manager FOLDER SECONDS
start_window_manager() {
    wm_pid=
    with_window_manager || return 0
    if [[ $BRIVLO_E2E_WM != openbox ]]; then
        echo "FAIL: unknown window manager '$BRIVLO_E2E_WM'" >&2
        return 1
    fi
    command -v openbox >/dev/null || { echo "FAIL: openbox is not installed" >&2; return 1; }
    mkdir -p "$1/wm-config" "$1/wm-cache"
    local config=()
    # The shipped configuration, not whatever the user running the tests has set up.
    [[ -f /etc/xdg/openbox/rc.xml ]] && config=(--config-file /etc/xdg/openbox/rc.xml)
    XDG_CONFIG_HOME=$1/wm-config XDG_CACHE_HOME=$1/wm-cache \
        openbox --sm-disable "${config[@]}" >>"$1/wm.log" 2>&1 &
    wm_pid=$!
    local deadline=$(($(date +%s) + $2)) check
    while (($(date +%s) < deadline)); do
        check=$(timeout 2 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |
            awk '/window id/ { print $NF }')
        if [[ -n $check ]] &&
            timeout 2 xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -q '"Openbox"'; then
            return 0
        fi
        sleep 0.1
    done
    echo "FAIL: openbox did not take the root window within $2 s" >&2
    tail -n 20 "$1/wm.log" >&2 2>/dev/null || true
    return 1
}

# The first step of every end-to-end script, given its budget in SECONDS, the TOOLS it needs
# (one word list), its own path and its arguments. Outside Xvfb it checks the usage (one
# GAME_FOLDER) and the tools, runs the script again under an X server of its own
# (run_under_xvfb), bounded by SECONDS, and exits with its status; inside, it checks that the
# display answers and returns.
# Usage: enter_xvfb SECONDS "TOOL..." "$0" "$@"
enter_xvfb() {
    local seconds=$1 tools=$2 script=$3
    shift 3
    if [[ ${1:-} == --inside-xvfb ]]; then
        display_ready
        return 0
    fi
    [[ $# -eq 1 ]] || { echo "usage: $script GAME_FOLDER" >&2; exit 2; }
    local tool
    # shellcheck disable=SC2086  # the tools are one word list
    for tool in Xvfb timeout $tools; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
    done
    local status=0
    run_under_xvfb "$seconds" "$(realpath "$script")" "$1" || status=$?
    exit "$status"
}

# Sets up the session the programs of a run live in, under FOLDER: the real X display rather
# than the offscreen one, private runtime and state folders, and the window manager asked for.
# Usage: start_session FOLDER
start_session() {
    unset QT_QPA_PLATFORM
    export XDG_RUNTIME_DIR=$1/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    export XDG_STATE_HOME=$1/state
    start_window_manager "$1" 30
}

# Ends the window manager that start_window_manager started, by its id.
stop_window_manager() {
    if [[ -n ${wm_pid:-} ]]; then
        kill "$wm_pid" 2>/dev/null || true
        wait "$wm_pid" 2>/dev/null || true
        wm_pid=
    fi
}

# The size of a window as WIDTHxHEIGHT, or nothing when it is gone.
window_size() {
    xdotool getwindowgeometry "$1" 2>/dev/null | awk '/Geometry:/ { print $2 }'
}

# Prints the id of a visible window of process PID whose caption matches REGEX and whose size
# is WIDTHxHEIGHT ("any" for any size); fails when there is none now.
# Usage: find_window PID REGEX SIZE
find_window() {
    local id
    # The caption as the window shows it: xdotool's own --name misses some windows whose
    # caption Qt sets only in the newer property.
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        [[ $(xdotool getwindowname "$id" 2>/dev/null) =~ $2 ]] || continue
        if [[ $3 == any || $(window_size "$id") == "$3" ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# As find_window, waiting at most SECONDS for the window.
# Usage: wait_window PID REGEX SIZE SECONDS
wait_window() {
    local deadline=$(($(date +%s) + $4))
    while (($(date +%s) < deadline)); do
        find_window "$1" "$2" "$3" && return 0
        sleep 0.1
    done
    return 1
}

# As wait_window, saying "no WHAT" on standard error when the window does not come.
# Usage: wait_window_or_say WHAT PID REGEX SIZE SECONDS
wait_window_or_say() {
    wait_window "$2" "$3" "$4" "$5" && return 0
    echo "no $1" >&2
    return 1
}

# Takes the Brivlo of process PID from its title screen into a «TCP/IP сервер» game of the first
# two names of its list, up to the start prompt, and sets game, join and prompt to the game
# screen, the join window and the prompt, and code to the room code. SHOT, when given, is called
# as SHOT WINDOW NAME where a run may keep a screenshot (the rules screen, the join window).
# Fails, saying which window did not come.
# Usage: start_server_game PID [SHOT]
start_server_game() {
    local pid=$1 shot=${2:-} logo form1 form2 row i
    logo=$(wait_window_or_say "title screen" "$pid" '^Знатокус \.ЗЕТ$' 540x388 15) || return 1
    click_at "$logo" 64 364  # «Новая игра»
    form1=$(wait_window_or_say selection "$pid" '^Выберите игроков и базу$' 465x297 10) || return 1
    for row in 0 1; do
        click_at "$form1" 100 14
        for ((i = 0; i < row; i++)); do xdotool key Down; done
        xdotool key space
    done
    click_at "$form1" 420 272  # «Далее»
    form2=$(wait_window_or_say "rules screen" "$pid" '^Правила игры$' 416x295 10) || return 1
    click_at "$form2" 40 64  # «TCP/IP сервер»
    sleep 0.3
    [[ -z $shot ]] || "$shot" "$form2" rules-server
    click_at "$form2" 308 260  # «Далее»
    game=$(wait_window_or_say "game screen" "$pid" '^Знатокус \.ЗЕТ$' 512x383 10) || return 1
    join=$(wait_window_or_say "join window" "$pid" '^Подключение телефонов — код [0-9]{4}$' any 10) ||
        return 1
    prompt=$(wait_window_or_say "start prompt" "$pid" '^Старт$' any 10) || return 1
    code=$(xdotool getwindowname "$join" | sed 's/.* //')
    [[ -z $shot ]] || "$shot" root join-window
}

# True while window ID of process PID is on screen.
# Usage: window_shown PID ID
window_shown() {
    local shown
    shown=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null) || return 1
    grep -qx "$2" <<<"$shown"
}

# Waits at most SECONDS for window ID of process PID to leave the screen.
# Usage: wait_window_gone PID ID SECONDS
wait_window_gone() {
    local deadline=$(($(date +%s) + $3))
    while (($(date +%s) < deadline)); do
        window_shown "$1" "$2" || return 0
        sleep 0.1
    done
    return 1
}

# The top left corner of window ID's own area on the screen: sets X and Y. (xdotool's window
# position is off by the frame when a window manager has framed the window.)
window_origin() {
    eval "$(xwininfo -id "$1" 2>/dev/null |
        awk '/Absolute upper-left X/ { print "X=" $4 } /Absolute upper-left Y/ { print "Y=" $4 }')"
}

# Moves the pointer to X, Y inside window ID.
pointer_to() {
    local X Y
    window_origin "$1"
    # No --sync: it waits for the pointer to move, which never comes when it is there already.
    xdotool mousemove $((X + $2)) $((Y + $3))
}

# Clicks the left button at X, Y inside window ID.
click_at() {
    pointer_to "$1" "$2" "$3"
    xdotool click 1
}

# Makes window ID the active one, as a click on it or the task bar would.
focus_window() {
    if with_window_manager; then
        timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    else
        xdotool windowfocus "$1" 2>/dev/null || true
    fi
}

# Gives window ID the keyboard focus and presses KEYS (xdotool key names) one after another.
keys_to() {
    local id=$1
    shift
    focus_window "$id"
    xdotool key --delay 30 "$@"
}

# Brings window ID back from minimised: the window manager restores it; without one the window
# was never hidden and only comes to the front.
restore_window() {
    if with_window_manager; then
        timeout 5 wmctrl -i -a "$1" 2>/dev/null || return 1
    else
        xdotool windowmap --sync "$1" 2>/dev/null || true
        xdotool windowraise "$1"
    fi
}

# True while window ID is minimised (iconic) by the window manager.
window_minimised() {
    xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'
}

# Prints the id of a minimised window of process PID whose caption matches REGEX and whose
# size is SIZE, waiting at most SECONDS. Only a window manager minimises.
# Usage: wait_minimised_window PID REGEX SIZE SECONDS
wait_minimised_window() {
    local deadline=$(($(date +%s) + $4)) id
    while (($(date +%s) < deadline)); do
        for id in $(xdotool search --pid "$1" 2>/dev/null); do
            [[ $(xdotool getwindowname "$id" 2>/dev/null) =~ $2 ]] || continue
            [[ $3 == any || $(window_size "$id") == "$3" ]] || continue
            if window_minimised "$id"; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

# The actions the window manager offers on window ID (_NET_WM_ALLOWED_ACTIONS), one word each:
# MOVE, CLOSE, MINIMIZE, MAXIMIZE_HORZ, ...
allowed_actions() {
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | sed 's/^[^=]*= *//; s/_NET_WM_ACTION_//g; s/,//g'
}

# The window types window ID asks for (_NET_WM_WINDOW_TYPE), in its order: TOOLBAR DIALOG ...
window_types() {
    xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | sed 's/^[^=]*= *//; s/_NET_WM_WINDOW_TYPE_//g; s/,//g'
}

# The frame the window manager put around window ID: "left right top bottom" in pixels.
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed 's/^[^=]*= *//; s/,//g'
}

# True while process PID runs (an ended child that was not waited for does not count).
process_running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [[ -n $state && $state != Z* ]]
}

# shellcheck disable=SC2034  # ended_status is read by the scripts that source this file
# Waits at most SECONDS for child process PID to end; sets ended_status.
# Usage: wait_process_end PID SECONDS
wait_process_end() {
    local deadline=$(($(date +%s) + $2))
    while (($(date +%s) < deadline)); do
        if ! process_running "$1"; then
            ended_status=0
            wait "$1" || ended_status=$?
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# The ids of the _end processes started from the game folder $work/game of this run (the game
# starts _end detached, so it is no child of the script).
end_screen_pids() {
    local proc
    for proc in /proc/[0-9]*; do
        if [[ $(readlink "$proc/exe" 2>/dev/null) == "$work/game/_end" ]]; then
            echo "${proc#/proc/}"
        fi
    done
}

# For "trap end_game_run EXIT" in a script that plays in $work/game: ends Brivlo ($brivlo_pid),
# every _end of the run and the window manager, shows Brivlo's output when the run failed, and
# removes $work.
end_game_run() {
    local status=$?
    if [[ -n ${brivlo_pid:-} ]] && process_running "$brivlo_pid"; then
        kill "$brivlo_pid" 2>/dev/null || true
    fi
    local pid
    for pid in $(end_screen_pids); do
        kill "$pid" 2>/dev/null || true
    done
    stop_window_manager
    if ((status != 0)) && [[ -f $work/brivlo.log ]]; then
        echo "--- Brivlo's output:" >&2
        tail -n 20 "$work/brivlo.log" >&2
    fi
    rm -rf "$work"
}
