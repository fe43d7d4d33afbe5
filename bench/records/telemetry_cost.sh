#!/usr/bin/env bash
# What telemetry costs the station: CPU of `orvmotion publish --rate 10` and the bytes a second
# it sends, against a resting virtual controller and a mosquitto broker on loopback, over 30 s;
# with --push, under status by push (the status on change).
#   bench/records/telemetry_cost.sh BUILD_DIR [--push]
set -euo pipefail
tool=$1/tools/orvmotion
push=${2:-}
folder=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$folder"' EXIT
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
printf 'listener %s 127.0.0.1\nallow_anonymous true\nuser %s\n' "$port" "$(id -un)" >"$folder/m.conf"
mosquitto -c "$folder/m.conf" >/dev/null 2>&1 &
"$tool" sim --listen 127.0.0.1:0 >"$folder/sim.log" 2>&1 &
sleep 1
sim_port=$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$folder/sim.log")
mosquitto_sub -p "$port" -t 'orvmotion/#' >"$folder/sub.log" &
"$tool" --net-id 127.0.0.1.1.1 --route "127.0.0.1:$sim_port" --records "$folder/r.sqlite" \
    --station bench publish --mqtt "mqtt://127.0.0.1:$port" --rate 10 $push >/dev/null 2>&1 &
publisher=$!
sleep 3
ticks() { awk '{print $14 + $15}' "/proc/$publisher/stat"; }
bytes_before=$(stat -c %s "$folder/sub.log")
before=$(ticks)
sleep 30
after=$(ticks)
bytes_after=$(stat -c %s "$folder/sub.log")
hz=$(getconf CLK_TCK)
echo "publish --rate 10 $push: CPU $(awk -v t=$((after - before)) -v hz="$hz" 'BEGIN {printf "%.2f", 100 * t / hz / 30}') % of one core," \
     "$(( (bytes_after - bytes_before) / 30 )) payload bytes/s"
