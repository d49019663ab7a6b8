#!/usr/bin/env bash
# The title screen's start-up against its floor, run by hand (never by ctest): the time from
# exec to the first frame on the X server of the real Brivlo and of bare_title_window, a bare
# Qt program with the title's two labels, in alternating rounds under a fresh Xvfb. Each round
# runs both, the order swapped every round (A B, B A, ...), and its ratio is Brivlo / bare.
# Each run starts a pause after the one before has ended: back to back, a run meets the X
# server and the kernel still tearing the last program down, which slows either program by
# half again and widens every ratio.
#
# Usage: bench/startup_ratio.sh [-r ROUNDS] [-b BUILD_DIR] [-g GAME] [-p SECONDS] [--wm]
#                               [--keep FILE]
#   -r ROUNDS   counted rounds (default 40, at least 30), after 2 rounds not counted
#   -b DIR      the build folder (default build beside bench/)
#   -g GAME     another game program to time in BUILD_DIR/game (e.g. an older build's Brivlo)
#   -p SECONDS  the pause before each run (default 0.2)
#   --wm        run openbox, as a desktop would, instead of a bare X server
#   --keep FILE write every round's two times and ratio there
# Prints the min / median / max of the ratio and each program's median time.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
rounds=40
build="$here/../build"
game=""
pause=0.2
wm=0
keep=""
while [[ $# -gt 0 ]]; do
    case "$1" in
    -r) rounds=$2; shift 2 ;;
    -b) build=$2; shift 2 ;;
    -g) game=$(realpath "$2"); shift 2 ;;
    -p) pause=$2; shift 2 ;;
    --wm) wm=1; shift ;;
    --keep) keep=$2; shift 2 ;;
    *) echo "usage: $0 [-r ROUNDS] [-b BUILD_DIR] [-g GAME] [-p SECONDS] [--wm] [--keep FILE]" >&2; exit 2 ;;
    esac
done
if (( rounds < 30 )); then
    echo "$0: at least 30 rounds" >&2
    exit 2
fi
build=$(cd "$build" && pwd)
watch="$build/bench/first_frame_watch"
bare="$build/bench/bare_title_window"
game=${game:-$build/game/Brivlo}
for program in "$watch" "$bare" "$game"; do
    if [[ ! -x $program ]]; then
        echo "$0: $program is not built (configure with -DBRIVLO_BUILD_BENCH=ON;" \
            "first_frame_watch needs libxcb-damage0-dev)" >&2
        exit 2
    fi
done

# Inside a server of our own, so that no other client draws while a round is timed; kept from
# resetting when a round's last client leaves, so that every run meets the same server.
if [[ -z ${STARTUP_RATIO_IN_XVFB:-} ]]; then
    args=(-r "$rounds" -b "$build" -g "$game" -p "$pause")
    (( wm )) && args+=(--wm)
    [[ -n $keep ]] && args+=(--keep "$keep")
    STARTUP_RATIO_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
        "$0" "${args[@]}"
fi

wm_pid=""
cleanup() {
    if [[ -n $wm_pid ]]; then
        kill "$wm_pid" 2>/dev/null || true
        wait "$wm_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT
if (( wm )); then
    openbox >/dev/null 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
fi

# The game runs in its folder, as it is started; the floor runs there too.
cd "$build/game"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

errors=$(mktemp)
one() {
    sleep "$pause"
    if ! "$watch" -- "$1" 2>"$errors" | awk '/^first_frame_ms/ {print $2}'; then
        echo "$0: $1 could not be timed:" >&2
        grep -v '^QStandardPaths' "$errors" >&2 || true
    fi
}

results=$(mktemp)
for (( round = -2; round < rounds; round++ )); do
    if (( round % 2 == 0 )); then
        a=$(one "$game"); b=$(one "$bare")
    else
        b=$(one "$bare"); a=$(one "$game")
    fi
    if [[ -z $a || -z $b ]]; then
        echo "$0: a run showed no frame" >&2
        exit 1
    fi
    (( round >= 0 )) && echo "$a $b" >>"$results"
done
if [[ -n $keep ]]; then
    awk '{printf "%s %s %.4f\n", $1, $2, $1 / $2}' "$results" >"$keep"
fi

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ratios=$(awk '{printf "%.4f\n", $1 / $2}' "$results")
printf 'rounds %d%s\n' "$rounds" "$( (( wm )) && echo ', under openbox' || echo ', bare Xvfb')"
printf 'first frame, ratio Brivlo/bare: min %.3f  median %.3f  max %.3f\n' \
    "$(sort -g <<<"$ratios" | head -1)" "$(median <<<"$ratios")" "$(sort -g <<<"$ratios" | tail -1)"
printf 'first frame, ms: Brivlo median %.1f  bare median %.1f\n' \
    "$(awk '{print $1}' "$results" | median)" "$(awk '{print $2}' "$results" | median)"
rm -f "$results" "$errors"
