#!/usr/bin/env bash
# Telemetry with status by push, against a real mosquitto on loopback and a virtual controller:
#   telemetry_push_test.sh ORVMOTION_TOOL
# `publish --push` sends the controller's status when it changed, not at `--rate` while the
# station rests (polling at that rate would send some 30 messages in the quiet window below),
# and a change goes out at once. Every wait is bounded.
set -euo pipefail
tool=$1
source "$(dirname "$0")/test_support.sh" orvmotion-mqtt-push

start_broker "allow_anonymous true"
start_controller "$tool"
options=(--net-id 127.0.0.1.1.1 --route "127.0.0.1:$sim_port" --records "$folder/runs.sqlite"
         --station line-5)
mosquitto_sub -h 127.0.0.1 -p "$broker_port" -t orvmotion/line-5/status >"$folder/status.log" 2>&1 &
pids+=($!)
"$tool" "${options[@]}" publish --mqtt "mqtt://127.0.0.1:$broker_port" --rate 20 --push \
    >"$folder/publish.log" 2>&1 &
pids+=($!)
messages() { wc -l <"$folder/status.log"; }
within 10 bash -c "[[ \$(wc -l <'$folder/status.log') -ge 1 ]]" || fail "no status message"
sleep 1  # the link is pushing by now
resting=$(messages)
sleep 1.5
[[ $(messages) == "$resting" ]] ||
    fail "$(($(messages) - resting)) status messages while the station rested"
"$tool" "${options[@]}" servo on 1 >/dev/null
within 10 bash -c "[[ \$(wc -l <'$folder/status.log') -gt $resting ]]" ||
    fail "no status message after the servo went on"
echo "telemetry with status by push: all checks passed"
