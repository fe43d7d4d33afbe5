# Sourced by the telemetry tests: a temporary folder removed at the end with every process
# listed in `pids` killed, failure with the logs' tails, a free loopback port, bounded waits.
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
