#!/usr/bin/env bash
# A whole server game with two phones over a bad network, in namespaces of the test's own:
# the headless host in one, each phone simulator in its own, every link delayed 200 +- 50 ms
# each way. Then check_game.py reads the logs.
#   loss       20 % of the packets lost each way on both phones' links: every answer counted
#              once (one of them sent twice), a removal
#   partition  phone 1 cut off for 20 s on its own turn, its answer sent into the cut: marked
#              away within 5 s, the turn runs out and counts as wrong, the phone comes back to
#              its seat with its score, and the answer it sends again then is not counted
#   drop       phone 1's program ends on its own turn: marked away within 5 s, a new one with
#              its token gets the seat and the score back and answers the turn still running
# Usage: fault_game.sh SCENARIO HEADLESS_HOST GAME_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/netns.sh"
nf_require

scenario=$1
host_bin=$2
game_dir=$3
python=/usr/bin/python3
if ! "$python" -c 'import websockets' 2>/dev/null; then
    echo "SKIP: python3-websockets is missing (scripts/setup.sh test installs it)"
    exit 77
fi
# linger: the host keeps its server this long after the end, as the game does while its
# victory message is up; a phone stalled by the loss comes back in that time and is told the end.
case $scenario in
    loss) turn_seconds=20 linger=12 ;;
    partition | drop) turn_seconds=12 linger=5 ;;
    *) echo "unknown scenario $scenario" >&2; exit 2 ;;
esac

fail() {
    echo "FAIL: $*" >&2
    for f in "$NF_DIR"/*.log "$NF_DIR"/*.out; do
        [[ -f $f ]] || continue
        echo "--- $(basename "$f") (last lines)" >&2
        tail -n 15 "$f" >&2
    done
    exit 1
}

# Waits up to LIMIT seconds for a command to succeed.
wait_for() {
    local limit=$1 start=$SECONDS
    shift
    until "$@"; do
        ((SECONDS - start < limit)) || return 1
        nf_sleep 0.2
    done
}

nf_guard 170
nf_start 2
nf_delay 1 200 50
nf_delay 2 200 50
if [[ $scenario == loss ]]; then
    nf_loss 1 20
    nf_loss 2 20
fi

nf_spawn host "$NF_DIR/host.out" "$host_bin" --game-dir "$game_dir" --players "Аня,Борис" \
    --info "$NF_DIR/info.json" --log "$NF_DIR/host.log" --turn-seconds "$turn_seconds" \
    --removals 1 --wait-seats 2 --wait-max 30 --linger "$linger" --max-seconds 150
host_pid=$NF_LAST_PID
wait_for 10 test -s "$NF_DIR/info.json" || fail "the host did not start its server"
port=$("$python" -c 'import json,sys; print(json.load(open(sys.argv[1]))["port"])' "$NF_DIR/info.json")
url="ws://$NF_HOST_IP:$port/ws"

phone() {  # phone K [options...]
    local k=$1
    shift
    nf_spawn "p$k" "$NF_DIR/p$k.out" "$python" "$here/phone_sim.py" --url "$url" \
        --code-file "$NF_DIR/info.json" --seat "$k" --token-file "$NF_DIR/p$k.token" \
        --log "$NF_DIR/p$k.log" --random-seed "$k" --right-rate 0.75 --max-seconds 150 "$@"
}

extra=()
case $scenario in
    loss) phone 1 --remove-at-own-turn 2 --twice-at-own-turn 3 ;;
    partition) phone 1 --late-at-own-turn 2 --late-seconds 2 ;;
    drop) phone 1 --die-at-own-turn 2 ;;
esac
phone1_pid=$NF_LAST_PID
phone 2

now() { date +%s.%N; }
# A child that ended stays a zombie until waited for, and kill -0 still finds it.
gone() { [[ ! -e /proc/$1/stat ]] || [[ $(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) == Z ]]; }
case $scenario in
    partition)
        wait_for 90 grep -qs '"ev": "answering late"' "$NF_DIR/p1.log" ||
            fail "phone 1 never had its second turn"
        cut_at=$(now)
        nf_partition 1 on
        nf_sleep 20
        nf_partition 1 off
        back_at=$(now)
        extra=(--cut-at "$cut_at" --back-at "$back_at")
        ;;
    drop)
        wait_for 90 grep -qs '"ev": "dying"' "$NF_DIR/p1.log" || fail "phone 1 never had its second turn"
        cut_at=$("$python" -c 'import json,sys
for line in open(sys.argv[1]):
    e = json.loads(line)
    if e["ev"] == "dying": print(e["at"])' "$NF_DIR/p1.log")
        wait_for 5 gone "$phone1_pid" || fail "phone 1 did not end"
        nf_sleep 3
        back_at=$(now)
        phone 1
        extra=(--cut-at "$cut_at" --back-at "$back_at")
        ;;
esac

wait_for 150 gone "$host_pid" || fail "the game did not end in time"
wait "$host_pid"
status=$?
((status == 0)) || fail "the host ended with status $status"

phones=(--phone "1:$NF_DIR/p1.log" --phone "2:$NF_DIR/p2.log")
"$python" "$here/check_game.py" --host-log "$NF_DIR/host.log" "${phones[@]}" \
    --turn-seconds "$turn_seconds" --scenario "$scenario" "${extra[@]}" ||
    fail "the game's logs show faults"
echo "fault game ($scenario): all good"
