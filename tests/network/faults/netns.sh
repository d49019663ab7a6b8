# A little network of network namespaces for the fault tests, sourced by their scripts (bash,
# as root). One switch namespace of the test's own holds a bridge; the host namespace and each
# phone namespace hang on it by a veth pair. Nothing here touches the machine's own interfaces:
# every device lives in a namespace this script made, and the addresses below exist only there.
#
#   nf_start PHONES          make the namespaces (host 10.226.26.1, phone k 10.226.26.(10+k))
#   nf_in NS CMD...          run a command in a namespace (NS: host, p1, p2, ...)
#   nf_spawn NS LOG CMD...   start a command there in the background; its pid goes to NF_LAST_PID
#   nf_delay K MS JITTER     delay both directions of phone K's link (vde_switch + wirefilter)
#   nf_loss K PCT            drop PCT % of the packets phone K sends and of those it gets (nftables)
#   nf_partition K on|off    drop every packet to and from phone K
#   nf_stop                  end everything started here and remove the namespaces (also on exit)
#   nf_sleep S               a sleep the watchdog's signal interrupts (bash runs a trap only
#                            after the foreground command, so long waits must use this)
#
# Namespaces are named brivlonf-PID-ROLE; a run that was killed before its clean-up leaves its
# namespaces behind, and the next run removes those whose PID is gone.

NF_PREFIX=brivlonf
NF_ID="$NF_PREFIX-$$"
NF_SUBNET=10.226.26
NF_HOST_IP=$NF_SUBNET.1
NF_PHONES=0
NF_PGROUPS=()   # process groups to end on the way out
NF_PIDS=()      # single processes to end on the way out
NF_DIR=""
NF_STOPPED=0
NF_SLEEP_PID=""

nf_ns() { echo "$NF_ID-$1"; }
nf_phone_ip() { echo "$NF_SUBNET.$((10 + $1))"; }
nf_mac() { printf '02:26:26:00:00:%02x\n' "$1"; }   # host 0, phone k

# Skips the test (exit 77, ctest's SKIP_RETURN_CODE) when namespaces cannot be made here.
nf_require() {
    local tool
    if [[ $(id -u) -ne 0 ]]; then
        echo "SKIP: the network fault tests make network namespaces and need root"
        exit 77
    fi
    for tool in ip nft vde_switch wirefilter setsid timeout; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is missing (scripts/setup.sh test installs it)"
            exit 77
        fi
    done
    if ! ip netns add "$NF_ID-probe" 2>/dev/null; then
        echo "SKIP: ip netns is not permitted here"
        exit 77
    fi
    ip netns del "$NF_ID-probe"
}

nf_sleep() {
    sleep "$1" &
    NF_SLEEP_PID=$!
    wait "$NF_SLEEP_PID" 2>/dev/null
    NF_SLEEP_PID=""
}

nf_in() {
    local ns=$1
    shift
    ip netns exec "$(nf_ns "$ns")" "$@"
}

nf_remove_stale() {
    local name pid
    for name in $(ip netns list 2>/dev/null | awk '{print $1}'); do
        [[ $name =~ ^$NF_PREFIX-([0-9]+)- ]] || continue
        pid=${BASH_REMATCH[1]}
        if ! kill -0 "$pid" 2>/dev/null; then
            ip netns pids "$name" 2>/dev/null | while read -r p; do kill -KILL "$p" 2>/dev/null; done
            ip netns del "$name" 2>/dev/null || true
        fi
    done
}

# Runs the clean-up on every way out; a watchdog sends TERM after LIMIT seconds so that even a
# hung step ends with the namespaces removed.
nf_guard() {
    local limit=$1
    trap 'nf_stop' EXIT
    trap 'echo "FAIL: stopped by a signal" >&2; exit 1' INT TERM
    # Its own process group, so that the clean-up ends its sleep with it.
    setsid bash -c "sleep $limit; echo 'FAIL: the test ran past its $limit s' >&2; kill -TERM $$" \
        </dev/null >/dev/null &
    NF_PGROUPS+=($!)
}

nf_start() {
    local phones=$1 k sw
    NF_PHONES=$phones
    NF_DIR=$(mktemp -d /tmp/brivlonf.XXXXXX)
    nf_remove_stale
    sw=$(nf_ns sw)
    ip netns add "$sw"
    ip -n "$sw" link set lo up
    ip -n "$sw" link add br0 type bridge
    ip -n "$sw" link set br0 up
    for k in host $(seq 1 "$phones"); do
        local role=$k idx=$k ip
        [[ $k == host ]] && idx=0
        [[ $k != host ]] && role=p$k
        ip netns add "$(nf_ns "$role")"
        ip -n "$(nf_ns "$role")" link set lo up
        ip -n "$sw" link add "v$role" type veth peer name eth0 netns "$(nf_ns "$role")"
        ip -n "$sw" link set "v$role" master br0 up
        if [[ $idx == 0 ]]; then ip=$NF_HOST_IP; else ip=$(nf_phone_ip "$idx"); fi
        ip -n "$(nf_ns "$role")" link set eth0 address "$(nf_mac "$idx")" up
        ip -n "$(nf_ns "$role")" addr add "$ip/24" dev eth0
    done
    # Static neighbours: no ARP to lose under the faults below.
    for k in host $(seq 1 "$phones"); do
        local role=$k other
        [[ $k != host ]] && role=p$k
        for other in 0 $(seq 1 "$phones"); do
            local oip
            if [[ $other == 0 ]]; then oip=$NF_HOST_IP; else oip=$(nf_phone_ip "$other"); fi
            ip -n "$(nf_ns "$role")" neigh replace "$oip" lladdr "$(nf_mac "$other")" dev eth0 nud permanent
        done
    done
}

nf_spawn() {
    local ns=$1 log=$2
    shift 2
    # setsid: the command and all it starts form one process group, ended by its id in nf_stop.
    ip netns exec "$(nf_ns "$ns")" setsid "$@" </dev/null >"$log" 2>&1 &
    NF_LAST_PID=$!
    NF_PGROUPS+=("$NF_LAST_PID")
}

# The link of phone K goes through a vde hub and a wirefilter that delays both directions:
#   veth vpK - bridge bdK - tap taK = vde hub = wirefilter = tap tbK - bridge br0
nf_delay() {
    local k=$1 ms=$2 jitter=$3 sw dir
    sw=$(nf_ns sw)
    dir=$NF_DIR/vde$k
    ip -n "$sw" link add "bd$k" type bridge
    ip -n "$sw" tuntap add dev "ta$k" mode tap
    ip -n "$sw" tuntap add dev "tb$k" mode tap
    ip -n "$sw" link set "vp$k" nomaster
    ip -n "$sw" link set "vp$k" master "bd$k"
    ip -n "$sw" link set "ta$k" master "bd$k"
    ip -n "$sw" link set "tb$k" master br0
    ip -n "$sw" link set "ta$k" up
    ip -n "$sw" link set "tb$k" up
    ip -n "$sw" link set "bd$k" up
    ip netns exec "$sw" vde_switch --daemon --hub --tap "ta$k" --sock "$dir" \
        --pidfile "$NF_DIR/vde$k.pid" </dev/null >"$NF_DIR/vde$k.log" 2>&1
    local waited=0
    while [[ ! -s $NF_DIR/vde$k.pid ]] && ((waited < 50)); do sleep 0.1; waited=$((waited + 1)); done
    [[ -s $NF_DIR/vde$k.pid ]] || { echo "FAIL: vde_switch did not start" >&2; cat "$NF_DIR/vde$k.log" >&2; return 1; }
    NF_PIDS+=("$(cat "$NF_DIR/vde$k.pid")")
    ip netns exec "$sw" setsid -f sh -c "echo \$\$ >'$NF_DIR/wf$k.pid'; sleep infinity | wirefilter -v '$dir:tap://tb$k' -d $ms+$jitter" \
        </dev/null >"$NF_DIR/wf$k.log" 2>&1
    waited=0
    while [[ ! -s $NF_DIR/wf$k.pid ]] && ((waited < 50)); do sleep 0.1; waited=$((waited + 1)); done
    NF_PGROUPS+=("$(cat "$NF_DIR/wf$k.pid")")
    # The link carries packets once wirefilter has plugged into the hub.
    waited=0
    until nf_in host ping -c1 -W1 "$(nf_phone_ip "$k")" >/dev/null 2>&1; do
        waited=$((waited + 1))
        ((waited < 20)) || { echo "FAIL: the delayed link to phone $k carries nothing" >&2; cat "$NF_DIR/wf$k.log" >&2; return 1; }
    done
}

nf_loss() {
    local k=$1 pct=$2
    nf_in "p$k" nft -f - <<NFT
table inet brivlonf_loss {
    counter seen_in {}
    counter lost_in {}
    counter seen_out {}
    counter lost_out {}
    chain input {
        type filter hook input priority 0; policy accept;
        iifname "lo" accept
        counter name seen_in
        numgen random mod 100 < $pct counter name lost_in drop
    }
    chain output {
        type filter hook output priority 0; policy accept;
        oifname "lo" accept
        counter name seen_out
        numgen random mod 100 < $pct counter name lost_out drop
    }
}
NFT
}

nf_loss_off() { nf_in "p$1" nft delete table inet brivlonf_loss; }

# Packets counted by the loss table of phone K: "seen_in lost_in seen_out lost_out".
nf_loss_counts() {
    local name out=()
    for name in seen_in lost_in seen_out lost_out; do
        out+=("$(nf_in "p$1" nft list counter inet brivlonf_loss "$name" | grep -o 'packets [0-9]*' | awk '{print $2}')")
    done
    echo "${out[*]}"
}

nf_partition() {
    local k=$1 state=$2
    if [[ $state == on ]]; then
        nf_in "p$k" nft -f - <<'NFT'
table inet brivlonf_partition {
    chain input { type filter hook input priority -10; policy accept; iifname "eth0" drop; }
    chain output { type filter hook output priority -10; policy accept; oifname "eth0" drop; }
}
NFT
    else
        nf_in "p$k" nft delete table inet brivlonf_partition
    fi
}

nf_stop() {
    ((NF_STOPPED)) && return 0
    NF_STOPPED=1
    local pid role
    [[ -n $NF_SLEEP_PID ]] && kill -TERM "$NF_SLEEP_PID" 2>/dev/null
    # The leader too: one spawned a moment ago may not have made its group yet.
    for pid in "${NF_PGROUPS[@]}"; do kill -TERM -- "-$pid" "$pid" 2>/dev/null; done
    for pid in "${NF_PIDS[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    sleep 0.3
    for pid in "${NF_PGROUPS[@]}"; do kill -KILL -- "-$pid" "$pid" 2>/dev/null; done
    for pid in "${NF_PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    for role in sw host $(seq 1 "$NF_PHONES" | sed 's/^/p/'); do
        ip netns del "$(nf_ns "$role")" 2>/dev/null
    done
    # BRIVLO_NET_KEEP=FOLDER keeps the run's logs there, for a look after a failure.
    if [[ -n ${BRIVLO_NET_KEEP:-} && -n $NF_DIR && -d $NF_DIR ]]; then
        mkdir -p "$BRIVLO_NET_KEEP" && cp -r "$NF_DIR"/. "$BRIVLO_NET_KEEP"/
    fi
    [[ -n $NF_DIR && -d $NF_DIR ]] && rm -rf "$NF_DIR"
    return 0
}
