#!/usr/bin/env bash
# Telemetry over TLS to a real broker: mosquitto from Debian with a TLS listener on a free
# loopback port, its certificates made here by openssl, with a virtual controller and the tool.
#   telemetry_tls_test.sh ORVMOTION_TOOL
# Checks: `publish --mqtt mqtts://USER@...` with the CA and the password from a file puts the
# station's retained state on the broker, where a subscriber over TLS reads it, and marks it
# offline when it ends; a broker whose certificate the given CA did not sign is refused, with
# a message that says so, before any password could go out. Every wait is bounded.
set -euo pipefail
tool=$1
source "$(dirname "$0")/test_support.sh" orvmotion-mqtts

# A CA that signs the broker's certificate (for 127.0.0.1, the name the tool connects to), and
# another one that signed nothing here.
certificates() {
    local quiet=(-newkey rsa:2048 -nodes -days 1 -batch)
    openssl req -x509 "${quiet[@]}" -subj /CN=orvmotion-test-ca -keyout ca.key -out ca.pem
    openssl req -x509 "${quiet[@]}" -subj /CN=orvmotion-other-ca -keyout other.key -out other.pem
    openssl req -x509 "${quiet[@]}" -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
        -addext basicConstraints=critical,CA:FALSE -CA ca.pem -CAkey ca.key \
        -keyout broker.key -out broker.pem
    chmod 600 ./*.key
}
(cd "$folder" && certificates) >"$folder/openssl.log" 2>&1 || fail "openssl could not make certificates"

printf 'station-pw\n' >"$folder/pw"
chmod 600 "$folder/pw"
mosquitto_passwd -b -c "$folder/passwd" station station-pw >/dev/null
start_broker "cafile $folder/ca.pem" "certfile $folder/broker.pem" "keyfile $folder/broker.key" \
    "allow_anonymous false" "password_file $folder/passwd"
start_controller "$tool"
options=(--net-id 127.0.0.1.1.1 --route "127.0.0.1:$sim_port" --records "$folder/runs.sqlite"
         --station line-7)
url="mqtts://station@127.0.0.1:$broker_port"
# the state as a TLS subscriber reads it from the broker: the retained message, at once
retained_state() {
    mosquitto_sub -h 127.0.0.1 -p "$broker_port" --cafile "$folder/ca.pem" -u station \
        -P station-pw -t orvmotion/line-7/state -C 1 -W 5 >"$folder/state.log" 2>&1 &&
        grep -q "$1" "$folder/state.log"
}

# 1. the station's state reaches a subscriber over TLS; offline when the publisher ends
"$tool" "${options[@]}" publish --mqtt "$url" --mqtt-ca "$folder/ca.pem" \
    --mqtt-password-file "$folder/pw" >"$folder/publish.log" 2>&1 &
publisher=$!
pids+=("$publisher")
within 20 retained_state '"online":true' || fail "no online state over TLS"
grep -q '"station":"line-7"' "$folder/state.log" || fail "the state does not name the station"
kill -TERM "$publisher"
within 10 bash -c "! kill -0 $publisher 2>/dev/null" || fail "publish did not end on SIGTERM"
within 10 retained_state '"online":false' || fail "the station was not marked offline"

# 2. refused, and said so: a CA that did not sign the broker's certificate, and a host name
# that the certificate is not made out for (it names 127.0.0.1 only)
untrusted() {  # CASE URL CA REASON
    local status=0
    timeout 30 "$tool" "${options[@]}" publish --mqtt "$2" --mqtt-ca "$3" \
        --mqtt-password-file "$folder/pw" >"$folder/$1.log" 2>&1 || status=$?
    [[ $status == 3 ]] || fail "$1: publish ended with $status, not 3"
    grep -q 'BrokerUntrusted: .*certificate.*'"$4" "$folder/$1.log" ||
        fail "$1: the refusal does not say '$4'"
    if grep -q 'station-pw' "$folder/$1.log"; then fail "$1: the password was printed"; fi
}
untrusted other-ca "$url" "$folder/other.pem" 'certificate verify failed'
untrusted other-host "mqtts://station@localhost:$broker_port" "$folder/ca.pem" 'verify failed'
echo "telemetry over TLS: all checks passed"
