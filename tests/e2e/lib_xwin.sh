# shellcheck shell=bash
# Window helpers for the end-to-end scripts: find the windows of one process by caption and
# size, click at places given relative to a window, and wait, always with a bound.
# Every function that waits takes its limit in seconds and fails (status 1) when it runs out.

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

# Clicks the left button at X, Y inside window ID.
click_at() {
    # shellcheck disable=SC2034  # all set by the eval, only X and Y are needed
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    # No --sync: it waits for the pointer to move, which never comes when it is there already.
    xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}

# Gives window ID the keyboard focus and presses KEYS (xdotool key names) one after another.
keys_to() {
    local id=$1
    shift
    xdotool windowfocus "$id" 2>/dev/null || true
    xdotool key --delay 30 "$@"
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
