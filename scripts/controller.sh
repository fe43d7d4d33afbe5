# Sourced: starts a virtual controller on a free loopback port and stops it again.
#   start_controller LOG COMMAND...  runs COMMAND... --listen 127.0.0.1:0 in the background,
#                                    waits up to 10 s for it to listen and sets
#                                    controller_route (HOST:PORT); fails when it does not
#   stop_controller                  ends it, when one runs
controller_pid=
controller_route=

start_controller() {
    local log=$1
    shift
    "$@" --listen 127.0.0.1:0 >"$log" 2>&1 &
    controller_pid=$!
    controller_route=
    for _ in $(seq 100); do
        controller_route=$(sed -n 's/.*listening on \([0-9.]*:[0-9]*\).*/\1/p' "$log" | head -n 1)
        [ -n "$controller_route" ] && return 0
        sleep 0.1
    done
    echo "the virtual controller did not start ($*):"
    cat "$log"
    return 1
}

stop_controller() {
    [ -n "$controller_pid" ] || return 0
    kill "$controller_pid" 2>/dev/null || true
    wait "$controller_pid" 2>/dev/null || true
    controller_pid=
}
