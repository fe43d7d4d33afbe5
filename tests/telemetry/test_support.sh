# Sourced by the telemetry tests: a temporary folder removed at the end with every process
# listed in `pids` killed, failure with the logs' tails, a free loopback port, bounded waits,
# a mosquitto broker on `broker_port` and the tool's virtual controller on `sim_port`.
#   source test_support.sh NAME    (the folder is /tmp/NAME.XXXXXX)
set -euo pipefail
set +m  # no job reports for the processes the tests kill
folder=$(mktemp -d "/tmp/$1.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$folder"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    for log in "$folder"/*.log; do echo "--- $log" >&2; tail -n 10 "$log" | cut -c1-300 >&2; done
    exit 1
}
free_port() {
    /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
# until CONDITION holds, at most SECONDS
within() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

broker_port=$(free_port)
start_broker() {  # CONFIG-LINES...
    # as this user: run as root, mosquitto would switch to its own user, who cannot read here
    printf '%s\n' "listener $broker_port 127.0.0.1" "user $(id -un)" "$@" >"$folder/mosquitto.conf"
    mosquitto -c "$folder/mosquitto.conf" >>"$folder/broker.log" 2>&1 &
    broker=$!
    pids+=("$broker")
    within 10 bash -c "exec 3<>/dev/tcp/127.0.0.1/$broker_port" 2>/dev/null || fail "no broker"
}
stop_broker() {
    kill "$broker"
    wait "$broker" 2>/dev/null || true
}
start_controller() {  # TOOL
    "$1" sim --listen 127.0.0.1:0 >"$folder/sim.log" 2>&1 &
    pids+=($!)
    within 10 grep -q '^listening on' "$folder/sim.log" || fail "no virtual controller"
    sim_port=$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$folder/sim.log")
}
