#!/usr/bin/env bash
# Telemetry against a real broker: mosquitto from Debian, started on a free loopback port in a
# temporary folder and stopped at the end, with a virtual controller and the tool.
#   telemetry_test.sh ORVMOTION_TOOL
# Checks: the retained online state and the will that marks the station offline when the
# publisher is killed; a finished run's message with its record id; runs finished while the
# broker is away delivered once each when it is back; a broker refusing the credentials makes
# `publish` end with exit status 3; a publisher started before the broker connects once it is
# there. Every wait is bounded.
set -euo pipefail
tool=$1
source "$(dirname "$0")/test_support.sh" orvmotion-mqtt

start_controller "$tool"
records="$folder/runs.sqlite"
options=(--net-id 127.0.0.1.1.1 --route "127.0.0.1:$sim_port" --records "$records" --station line-3)
echo '{"xAxisID": 1, "yAxisID": 2, "axisParamEX": 20, "axisParamEY": 20}' >"$folder/flat.json"
for axis in 1 2; do "$tool" "${options[@]}" servo on "$axis" >/dev/null; done
record_run() {
    "$tool" "${options[@]}" align flat --unit 1 --params "$folder/flat.json" --wait --record \
        >>"$folder/runs.log" 2>&1 || fail "a recorded search failed"
}
subscribe() {  # TOPIC LOG: every message from now on, with retained ones
    mosquitto_sub -p "$broker_port" -h 127.0.0.1 -t "$1" -v >"$folder/$2" 2>&1 &
    pids+=($!)
}

# The broker keeps its sessions across a restart, so that a subscriber's survives it.
persistent=("allow_anonymous true" "persistence true" "persistence_location $folder/")

# 1. online (retained), a run with its record id, offline by the will when killed
start_broker "${persistent[@]}"
"$tool" "${options[@]}" publish --mqtt "mqtt://127.0.0.1:$broker_port" --rate 5 \
    >"$folder/publish.log" 2>&1 &
publisher=$!
pids+=("$publisher")
subscribe 'orvmotion/line-3/#' first.log
within 10 grep -q '"online":true' "$folder/first.log" || fail "no online state"
within 10 grep -q '^orvmotion/line-3/status {' "$folder/first.log" || fail "no status"
record_run
within 10 grep -q '^orvmotion/line-3/runs .*"recordId":"line-3/1"' "$folder/first.log" ||
    fail "no run message with its record id"
kill -9 "$publisher"
wait "$publisher" 2>/dev/null || true
within 20 grep -q '^orvmotion/line-3/state .*"online":false' "$folder/first.log" ||
    fail "the will did not mark the station offline"
mosquitto_sub -p "$broker_port" -h 127.0.0.1 -t orvmotion/line-3/state -C 1 -W 5 \
    >"$folder/retained.log" 2>&1 || fail "no retained state"
grep -q '"online":false' "$folder/retained.log" || fail "the retained state is not offline"

# 2. runs finished while the broker is away go out once each when it is back
"$tool" "${options[@]}" publish --mqtt "mqtt://127.0.0.1:$broker_port" \
    >"$folder/publish2.log" 2>&1 &
pids+=($!)
# The first publisher's line is there already: the second's is a second one.
within 10 bash -c "[[ \$(grep -c '\"online\":true' '$folder/first.log') -ge 2 ]]" ||
    fail "no second online state"
# Subscribed before the broker goes, in a session it keeps: a publisher that reconnects before
# a new subscriber would subscribe must not lose the runs for the check. The retained state
# arriving shows the subscription is in place.
mosquitto_sub -p "$broker_port" -h 127.0.0.1 -i orvmotion-test-later -c -q 1 \
    -t orvmotion/line-3/runs -t orvmotion/line-3/state -v >"$folder/later.log" 2>&1 &
pids+=($!)
within 10 grep -q '^orvmotion/line-3/state ' "$folder/later.log" || fail "no subscription"
stop_broker
record_run
record_run
start_broker "${persistent[@]}"
within 40 bash -c "[[ \$(grep -c recordId '$folder/later.log') -ge 2 ]]" ||
    fail "the runs queued while the broker was away did not arrive"
sleep 2  # a duplicate would come within the next passes
for id in 2 3; do
    count=$(grep -c "\"recordId\":\"line-3/$id\"" "$folder/later.log" || true)
    [[ $count == 1 ]] || fail "run $id arrived $count times"
done
stop_broker

# 3. a broker that refuses the credentials ends `publish` with exit status 3
printf 'secret-pw\n' >"$folder/pw"
chmod 600 "$folder/pw"
mosquitto_passwd -b -c "$folder/passwd" station right-pw >/dev/null
start_broker "allow_anonymous false" "password_file $folder/passwd"
status=0
timeout 30 "$tool" "${options[@]}" publish --mqtt "mqtt://station@127.0.0.1:$broker_port" \
    --mqtt-password-file "$folder/pw" >"$folder/refused.log" 2>&1 || status=$?
[[ $status == 3 ]] || fail "publish with wrong credentials ended with $status, not 3"
grep -q 'BrokerRefused' "$folder/refused.log" || fail "the refusal is not named"
if grep -q 'secret-pw' "$folder/refused.log"; then fail "the password was printed"; fi
stop_broker

# 4. a publisher started while no broker listens connects once one does (a station of its own:
# step 2's publisher, once connected, comes back by itself)
early=(--net-id 127.0.0.1.1.1 --route "127.0.0.1:$sim_port" --records "$records" --station line-4)
"$tool" "${early[@]}" publish --mqtt "mqtt://127.0.0.1:$broker_port" >"$folder/early.log" 2>&1 &
pids+=($!)
within 10 grep -q '^publishing to' "$folder/early.log" || fail "publish did not start"
sleep 3  # its first attempts find nobody
start_broker "allow_anonymous true"
subscribe orvmotion/line-4/state early-state.log
within 20 grep -q '"online":true' "$folder/early-state.log" ||
    fail "a publisher started before the broker never connected"
echo "telemetry: all checks passed"
