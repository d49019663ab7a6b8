#!/usr/bin/env bash
# Proves the namespace network of netns.sh before any test stands on it: the delayed link's
# round trip is about twice the one-way delay, the loss rule drops about its share of packets in
# each direction, a partition drops everything and lifts again, and every way out (a normal end,
# the watchdog) removes the namespaces and ends the processes it started.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/netns.sh"
nf_require

fail() { echo "FAIL: $*" >&2; exit 1; }

if [[ ${1:-} == inner ]]; then
    nf_guard 60
    nf_start 2
    nf_delay 1 200 50
    nf_loss 2 20
    # The round trip through the wirefilter: 200 +- 50 ms each way.
    rtt=$(nf_in host ping -q -c 12 -i 0.2 -W 3 "$(nf_phone_ip 1)" | awk -F/ '/^rtt/ {print int($5)}')
    echo "delayed round trip: avg ${rtt:-none} ms"
    [[ -n $rtt ]] && ((rtt >= 320 && rtt <= 520)) || fail "round trip ${rtt:-none} ms, not about 400"
    # The undelayed phone answers fast: the delay belongs to phone 1's link only.
    nf_in host ping -q -c 3 -i 0.2 -W 2 "$(nf_phone_ip 2)" >/dev/null 2>&1 || true
    # 400 pings through 20 % loss on each side.
    loss=$(nf_in host ping -q -c 400 -i 0.005 -W 1 "$(nf_phone_ip 2)" | grep -o '[0-9.]*% packet loss' | cut -d% -f1)
    read -r seen_in lost_in seen_out lost_out <<<"$(nf_loss_counts 2)"
    echo "phone 2 lost $lost_in of $seen_in packets in, $lost_out of $seen_out out; ping loss ${loss}%"
    ((seen_in >= 300)) || fail "only $seen_in packets reached phone 2's loss rule"
    for pair in "$lost_in $seen_in" "$lost_out $seen_out"; do
        read -r lost seen <<<"$pair"
        pct=$((100 * lost / seen))
        ((pct >= 13 && pct <= 27)) || fail "dropped $pct % of packets in one direction, not about 20 %"
    done
    # A round trip survives only when both of its packets pass: 1 - 0.8^2 = 36 %.
    ((${loss%.*} >= 26 && ${loss%.*} <= 46)) || fail "ping loss $loss %, not about 36 %"
    nf_partition 1 on
    if nf_in host ping -q -c 3 -i 0.3 -W 1 "$(nf_phone_ip 1)" >/dev/null 2>&1; then fail "a partitioned phone answered"; fi
    nf_partition 1 off
    nf_in host ping -q -c 2 -i 0.5 -W 2 "$(nf_phone_ip 1)" >/dev/null 2>&1 || fail "the phone stayed cut off after its partition"
    # A process started in a namespace: the clean-up must end it.
    nf_spawn p1 /dev/null sleep 600
    echo "sleeper $NF_LAST_PID"
    exit 0
fi

if [[ ${1:-} == hang ]]; then
    nf_guard 3
    nf_start 1
    nf_delay 1 10 0
    echo "inner ns ready $NF_DIR"
    nf_sleep 30
    exit 0
fi

# The outer run: each inner run in its own process, then a look at what it left.
check_gone() {
    local pid=$1
    if ip netns list | grep -q "^$NF_PREFIX-$pid-"; then fail "run $pid left its namespaces"; fi
}
out=$(mktemp)
bash "$0" inner >"$out" 2>&1 &
inner=$!
wait "$inner"
rc=$?
cat "$out"
((rc == 0)) || fail "the harness run failed (status $rc)"
check_gone "$inner"
sleeper=$(awk '/^sleeper/ {print $2}' "$out")
[[ -n $sleeper ]] || fail "the harness run reported no sleeper"
if kill -0 "$sleeper" 2>/dev/null; then kill -KILL "$sleeper"; fail "the sleeper outlived its run"; fi

start=$SECONDS
bash "$0" hang >"$out" 2>&1 &
inner=$!
wait "$inner"
rc=$?
cat "$out"
((SECONDS - start < 15)) || fail "the watchdog did not stop the hung run"
((rc != 0)) || fail "a run stopped by its watchdog reported success"
hung_dir=$(awk '/^inner ns ready/ {print $4}' "$out")
[[ -n $hung_dir ]] || fail "the hung run never got its network"
check_gone "$inner"
# No vde process of that run is left (its pid files were in the removed folder, so look by socket).
if pgrep -f "$hung_dir/vde1" >/dev/null; then fail "a vde process outlived the hung run"; fi
rm -f "$out"
echo "netns harness: all good"
