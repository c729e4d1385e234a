# A home network behind a router, for the tests of a copy that asks its router to forward
# port 4567. Sourced after lib.sh; needs root, as the namespaces of two computers do.
#
#   home (ns_home, $home_net.2) --lan-- ($home_net.1) router ($OUTER_NET.1) --wan-- outside
#                                                                          ($OUTER_NET.2)
#
# The router translates the home network's addresses to its own outer one, as a home router
# does, and runs Debian's miniupnpd (start_router) or a stand-in for a bad router. Its home
# side is a bridge, as a home router's switch is: further hosts plugged into it (home_host)
# share one local network with home and the router, multicast and broadcast included.

# miniupnpd lends no port to a router whose outer address is private or kept for documentation:
# the outer side is an ordinary public /24, which exists only between the test's namespaces.
OUTER_NET=11.45.67
ROUTER_HTTP_PORT=2869  # miniupnpd's HTTP port, fixed so that start_router can wait for it

# make_router_world: the namespaces ns_home, ns_router and ns_outside joined as above, the home
# side on a /24 of 10.215.0.0/16 picked for this test (home_net, its first three parts). Home
# reaches everything through the router; outside knows nothing of the home network.
make_router_world() {
    home_net="10.215.$(($$ % 250 + 1))"
    ns_home="ostrelvale-$$-home" ns_router="ostrelvale-$$-router" ns_outside="ostrelvale-$$-outside"
    NETNS_NAMES+=("$ns_home" "$ns_router" "$ns_outside")
    local ns
    for ns in "$ns_home" "$ns_router" "$ns_outside"; do
        ip netns add "$ns" && ip -n "$ns" link set lo up || fail "could not make $ns"
    done
    # Without snooping the switch floods multicast to every port, as a small home switch does.
    ip -n "$ns_router" link add lan type bridge mcast_snooping 0 &&
        ip -n "$ns_router" addr add "$home_net.1/24" dev lan &&
        ip -n "$ns_router" link set lan up &&
        ip link add wan netns "$ns_router" type veth peer name wan netns "$ns_outside" &&
        ip -n "$ns_router" addr add "$OUTER_NET.1/24" dev wan &&
        ip -n "$ns_outside" addr add "$OUTER_NET.2/24" dev wan &&
        ip -n "$ns_router" link set wan up && ip -n "$ns_outside" link set wan up ||
        fail "could not wire the router"
    # Where br_netfilter is loaded, what the switch passes between two home hosts would meet the
    # router's forward chain, which drops all but the way out.
    if [ -e "/proc/sys/net/bridge/bridge-nf-call-iptables" ]; then
        ip netns exec "$ns_router" sysctl -qw net.bridge.bridge-nf-call-iptables=0 ||
            fail "the router's switch filters"
    fi
    plug_into_home "$ns_home" home 2
    ip netns exec "$ns_router" sysctl -qw net.ipv4.ip_forward=1 || fail "no forwarding in the router"
    # The table and chains miniupnpd fills (its default names, given again in start_router's
    # configuration): Debian's nft_init.sh for them sources a file the package lacks.
    ip netns exec "$ns_router" nft -f - <<'EOF' || fail "could not set the router's tables"
table inet filter {
    chain forward {
        type filter hook forward priority 0; policy drop;
        ct state established,related accept
        iifname "lan" oifname "wan" accept
        jump miniupnpd
    }
    chain miniupnpd {
    }
    chain prerouting {
        type nat hook prerouting priority -100; policy accept;
        jump prerouting_miniupnpd
    }
    chain postrouting {
        type nat hook postrouting priority 100; policy accept;
        jump postrouting_miniupnpd
        oifname "wan" masquerade
    }
    chain prerouting_miniupnpd {
    }
    chain postrouting_miniupnpd {
    }
}
EOF
}

# plug_into_home NS NAME LAST: the namespace NS on the home network at $home_net.LAST, through
# its interface lan, plugged into the router's switch at the port NAME, and going out through
# the router.
plug_into_home() {
    ip link add lan netns "$1" type veth peer name "$2" netns "$ns_router" &&
        ip -n "$ns_router" link set "$2" master lan && ip -n "$ns_router" link set "$2" up &&
        ip -n "$1" addr add "$home_net.$3/24" dev lan && ip -n "$1" link set lan up &&
        ip -n "$1" route add default via "$home_net.1" || fail "could not plug $1 into the home network"
}

# home_host VAR NAME LAST: another computer on the home network, a namespace of its own at
# $home_net.LAST (plug_into_home); its name goes to VAR.
home_host() {
    local _ns="ostrelvale-$$-$2"
    NETNS_NAMES+=("$_ns")
    ip netns add "$_ns" && ip -n "$_ns" link set lo up || fail "could not make $_ns"
    plug_into_home "$_ns" "$2" "$3"
    printf -v "$1" '%s' "$_ns"
}

# router_test OTHER: the namespaces of make_router_world, or the test skipped where they cannot
# be made; a display for the copy at home (display_h) and one for the other copy (into the
# variable OTHER); the working directory (dir, with start; game_dir).
router_test() {
    netns_require
    make_router_world
    start_display display_h
    start_display "$1"
    game_dir
}

# start_router MODE: miniupnpd in the router, in the foreground and tracked in PIDS and in
# router_pid, once it listens; its messages go to $WORK/router.err. MODE upnp: UPnP and
# NAT-PMP; natpmp: NAT-PMP alone; refusing: UPnP alone, and its permission rules deny every
# forwarding. (A NAT-PMP request it must refuse sets miniupnpd looking through every other
# port, a table dump each, for a minute and more of a core: no answer in time, and a machine
# too busy for the test.)
start_router() {
    local upnp=yes natpmp=yes rules
    rules="allow 1024-65535 $home_net.0/24 1024-65535"
    case $1 in
        upnp) ;;
        natpmp) upnp=no ;;
        refusing) natpmp=no rules='' ;;
        *) fail "no router mode $1" ;;
    esac
    cat >"$WORK/router.conf" <<EOF
ext_ifname=wan
listening_ip=lan
http_port=$ROUTER_HTTP_PORT
enable_upnp=$upnp
enable_natpmp=$natpmp
ipv6_disable=yes
secure_mode=yes
system_uptime=yes
uuid=0c9e8a3e-4f2b-4d7e-9b1a-0000000004d7
lease_file=$WORK/router.leases
minissdpdsocket=$WORK/no-minissdpd.sock
upnp_table_name=filter
upnp_nat_table_name=filter
upnp_forward_chain=miniupnpd
upnp_nat_chain=prerouting_miniupnpd
upnp_nat_postrouting_chain=postrouting_miniupnpd
$rules
deny 0-65535 0.0.0.0/0 0-65535
EOF
    ip netns exec "$ns_router" miniupnpd -d -f "$WORK/router.conf" -P "$WORK/router.pid" \
        >"$WORK/router.out" 2>"$WORK/router.err" &
    router_pid=$!
    PIDS+=("$router_pid")
    [ "$natpmp" = no ] ||
        wait_for 10 "miniupnpd answering NAT-PMP" router_port -Hunl "sport = :5351"
    [ "$upnp" = no ] ||
        wait_for 10 "miniupnpd's HTTP port" router_port -Htln "sport = :$ROUTER_HTTP_PORT"
}

# router_port SS_ARGUMENT...: ss, in the router, lists a socket.
router_port() { ip netns exec "$ns_router" ss "$@" | grep -q .; }

# router_forwards PORT: the router forwards TCP PORT on its outer side into the home network:
# its table holds the rule miniupnpd adds for it (nft shows its match on the IP header's
# protocol field, 6 for TCP, as raw bytes).
# (grep reads all of it: nft, cut short, would fail the pipe.)
router_forwards() {
    router_rules | grep -E "(@nh,72,8 0x6|tcp) th dport $1 dnat ip to $home_net\.[0-9]+:" >/dev/null
}
router_rules() { ip netns exec "$ns_router" nft list chain inet filter prerouting_miniupnpd; }

# start_fake_router MODE: in the router's place, a bad router (FAKE_ROUTER, MODE slow, garbage
# or private) answering on the home side, tracked in PIDS and in fake_router_pid, once it
# listens; what it is asked goes to $WORK/fake-router.log.
start_fake_router() { fake_router_in "$ns_router" fake-router "$1" "$home_net.1" "$ROUTER_HTTP_PORT"; }

# fake_router_in NS NAME MODE ADDRESS PORT [LOCATION]: FAKE_ROUTER in the namespace NS, in MODE,
# on ADDRESS with its HTTP port PORT and answering the search with LOCATION when given; tracked
# in PIDS and in fake_router_pid once it listens; what it is asked goes to $WORK/NAME.log.
fake_router_in() {
    : "${FAKE_ROUTER:?}"
    local ns=$1 name=$2
    shift 2
    ip netns exec "$ns" "$FAKE_ROUTER" "$@" >"$WORK/$name.log" 2>"$WORK/$name.err" &
    fake_router_pid=$!
    PIDS+=("$fake_router_pid")
    wait_for 5 "$name listening as a router would" grep -q ready "$WORK/$name.log"
}

# router_lease PORT: the seconds left of the router's forwarding of TCP PORT, as miniupnpd's
# lease file has it; nothing when the file holds none.
router_lease() {
    local expiry
    expiry=$(awk -F: -v port="$1" '$1 == "TCP" && $2 == port { print $5 }' \
        "$WORK/router.leases" 2>/dev/null)
    [ -z "$expiry" ] || echo $((expiry - $(date +%s)))
}

forwarding_gone() { ! router_forwards 4567; }

# serve_from_home NAME DISPLAY [ARGUMENT...]: copy NAME in the home namespace, started in dir
# with --serve --internet and the arguments, as start_game_in starts a copy, once it listens on
# port 4567; its window goes to window_NAME, and the time it was first seen listening (now_ms)
# to listening_since. bash starts what it runs in the background with SIGINT ignored: the copy
# gets it back as a terminal would give it.
serve_from_home() {
    local name=$1 display=$2 pid
    shift 2
    (cd "$dir" && DISPLAY=$display exec ip netns exec "$ns_home" env --default-signal=INT \
        "$GAME" --serve --internet "$@" >"$WORK/$name.out" 2>"$WORK/$name.err") &
    pid=$!
    PIDS+=("$pid")
    printf -v "GAME_PID_$name" '%s' "$pid"
    find_window "window_$name" "$display"
    wait_for 10 "$name listening on port 4567" listening_in "$ns_home"
    listening_since=$(now_ms)
}

# closes_at_once NAME DISPLAY: the window of copy NAME (window_NAME), asked to close, is gone
# within a second, and the copy ends with status 0 within five, whatever the router still holds.
closes_at_once() {
    local window="window_$1" pid="GAME_PID_$1"
    DISPLAY=$2 "$SEND_CLOSE" "${!window}"
    wait_for 1 "$1's window gone" no_window "$2"
    exits_within 5 "${!pid}"
}
no_window() { ! DISPLAY=$1 xdotool search --name '^Ostrelvale$' >/dev/null; }

# OPENED: what a copy at home says once the router forwards port 4567 to it.
OPENED="Ostrelvale: waiting for the other player at $OUTER_NET.1 port 4567 (opened on your router)"

# opened NAME: copy NAME waits at home on display_h, says once that the router opened port 4567, and the
# router forwards it.
opened() {
    serve_from_home "$1" "$display_h"
    said_within 5 "$1" "$OPENED"
    said_once "$1" -xF "$OPENED"
    router_forwards 4567 ||
        fail "$1 said the port is open; the router forwards: $(router_rules)"
}

# ended_by SIGNAL: copy hSIGNAL waits at home (opened) and gets the signal: it removes the
# forwarding first and then dies of the signal, in ten seconds at most.
ended_by() {
    local pid="GAME_PID_h$1" status=0
    opened "h$1"
    kill -s "$1" "${!pid}"
    wait_for 10 "the copy to end on SIG$1" gone "${!pid}"
    wait "${!pid}" || status=$?
    [ "$status" -eq $((128 + $(kill -l "$1"))) ] ||
        fail "on SIG$1 the copy ended with status $status: $(cat "$WORK/h$1.err")"
    forwarding_gone || fail "the forwarding outlived SIG$1"
}

# said_within SECONDS NAME TEXT: a line of NAME's standard error holds TEXT (a fixed string)
# within SECONDS of listening_since; says how long it took.
said_within() {
    local seconds=$1 name=$2 text=$3 deadline
    deadline=$((listening_since + $(awk -v s="$seconds" 'BEGIN { printf "%d", s * 1000 }')))
    within "$seconds" grep -qF -- "$text" "$WORK/$name.err" &&
        [ "$(now_ms)" -le "$deadline" ] || fail "$name did not say '$text' within $seconds s"
    echo "$name said '$text' $(($(now_ms) - listening_since)) ms after it listened"
}

# said_once NAME GREP_OPTIONS TEXT: exactly one line of NAME's standard error matches TEXT
# as grep takes it with the options (-xF: the whole line, -E: an extended expression).
said_once() {
    local count
    count=$(grep -c "$2" -- "$3" "$WORK/$1.err") || true
    [ "$count" -eq 1 ] || fail "$1 said '$3' $count times: $(cat "$WORK/$1.err")"
}

# no_forwarding_said NAME REASON: within three seconds of listening, NAME said once why the
# router forwards nothing, and which address to forward port 4567 to by hand, its own at home.
no_forwarding_said() {
    said_within 3.5 "$1" "$2"
    said_once "$1" -E "^Ostrelvale: .*$2.*forward TCP port 4567 to ${home_net//./\\.}\\.2 by hand\$"
}
