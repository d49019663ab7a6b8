#!/usr/bin/env bash
# The idle CPU of the real Brivlo in a «TCP/IP сервер» game, run by hand (not a test): the game
# of 8 players under Xvfb, its first turn running (nobody answers), CPU time of the Brivlo
# process over 20 s, once with 8 phones seated (network_bench.py --hold: pinging every 2 s,
# getting every tick) and once with none. Goal: at most 1.05 times the CPU with no phone.
# Usage: bench/game_idle_cpu.sh GAME_FOLDER (build/game); BRIVLO_E2E_WM=openbox as for e2e;
# BRIVLO_BENCH_SHOT=FILE.png keeps a screenshot of the ticked players.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../tests/e2e/lib_xwin.sh"

enter_xvfb 200 "xdotool xwininfo xprop ps /usr/bin/python3" "$0" "$@"
game_dir=$(realpath "$2")
seconds=20

cpu_ns() {  # the scheduler's CPU time of every thread of PID, in nanoseconds
    local total=0 task
    for task in /proc/"$1"/task/*/schedstat; do
        total=$((total + $(cut -d' ' -f1 "$task" 2>/dev/null || echo 0)))
    done
    echo "$total"
}

ports_of() {  # the TCP ports PID listens on
    /usr/bin/python3 - "$1" <<'PY'
import os, re, sys
pid = sys.argv[1]
inodes = set()
for fd in os.listdir(f"/proc/{pid}/fd"):
    try:
        m = re.match(r"socket:\[(\d+)\]", os.readlink(f"/proc/{pid}/fd/{fd}"))
    except OSError:
        continue
    if m:
        inodes.add(m.group(1))
for table in ("tcp", "tcp6"):
    with open(f"/proc/{pid}/net/{table}") as lines:
        next(lines)
        for line in lines:
            c = line.split()
            if c[3] == "0A" and c[9] in inodes:
                print(int(c[1].rsplit(":", 1)[1], 16))
PY
}

# One game; sets cpu_ms, its CPU milliseconds over the measured seconds. Usage: one_game PAGES
one_game() {
    local pages=$1 logo form1 form2 join box code port before after
    holder=
    work=$(mktemp -d)
    start_session "$work" || return 1
    mkdir "$work/game"
    cp "$game_dir/Brivlo" "$work/game/"
    cp -r "$here/../tests/data/setup/base" "$work/game/base"
    printf 'Игрок %d\r\n' 1 2 3 4 5 6 7 8 >"$work/game/name.txt"
    (cd "$work/game" && exec ./Brivlo >>"$work/brivlo.log" 2>&1) &
    brivlo_pid=$!
    logo=$(wait_window "$brivlo_pid" '^Знатокус \.ЗЕТ$' 540x388 15) || { echo "no title screen" >&2; return 1; }
    click_at "$logo" 64 364
    form1=$(wait_window "$brivlo_pid" '^Выберите игроков и базу$' 465x297 10) || { echo "no selection" >&2; return 1; }
    for row in 0 1 2 3 4 5 6 7; do  # rows 14 px apart
        click_at "$form1" 100 $((16 + 14 * row))
        sleep 0.15
        xdotool key space
        sleep 0.15
    done
    [[ -n ${BRIVLO_BENCH_SHOT:-} ]] && import -window root "$BRIVLO_BENCH_SHOT"
    click_at "$form1" 420 272
    form2=$(wait_window "$brivlo_pid" '^Правила игры$' 416x295 10) || { echo "no rules screen" >&2; return 1; }
    click_at "$form2" 40 64
    sleep 0.3
    click_at "$form2" 308 260
    join=$(wait_window "$brivlo_pid" '^Подключение телефонов — код [0-9]{4}$' any 10) || { echo "no join window" >&2; return 1; }
    box=$(wait_window "$brivlo_pid" '^Старт$' any 10) || { echo "no start prompt" >&2; return 1; }
    code=$(xdotool getwindowname "$join" | sed 's/.* //')
    port=$(ports_of "$brivlo_pid" | head -n 1)
    if ((pages > 0)); then
        /usr/bin/python3 "$here/network_bench.py" --hold "$port" "$code" $((seconds + 10)) >"$work/pages.log" 2>&1 &
        holder=$!
        for ((i = 0; i < 150; i++)); do
            grep -q '^seated' "$work/pages.log" && break
            sleep 0.1
        done
        grep -q '^seated' "$work/pages.log" || { echo "the pages did not take their seats" >&2; cat "$work/pages.log" >&2; return 1; }
    fi
    keys_to "$box" Return
    wait_window_gone "$brivlo_pid" "$box" 5 || { echo "the start prompt stayed" >&2; return 1; }
    sleep 2
    before=$(cpu_ns "$brivlo_pid")
    sleep "$seconds"
    after=$(cpu_ns "$brivlo_pid")
    if [[ -n $holder ]]; then
        kill "$holder" 2>/dev/null || true
        wait "$holder" 2>/dev/null || true
        holder=
    fi
    end_game_run
    brivlo_pid=
    cpu_ms=$(((after - before) / 1000000))
}

holder=
end_bench() {
    local status=$?
    if [[ -n $holder ]]; then kill "$holder" 2>/dev/null || true; fi
    (exit "$status")
    end_game_run
}
trap end_bench EXIT
one_game 0
alone=$cpu_ms
one_game 8
full=$cpu_ms
trap - EXIT
awk -v a="$alone" -v f="$full" -v s="$seconds" 'BEGIN {
    printf "Brivlo CPU over %d s of an open turn: %d ms with no phone, %d ms with 8 phones (%.2fx; goal <= 1.05x)\n", s, a, f, (a > 0 ? f / a : 0) }'
