#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tools need. Safe to run again:
# it asks apt only for what is missing, and while another package manager holds apt's lock it
# waits for it, up to ORVMOTION_APT_LOCK_WAIT seconds (default 600).
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libasio-dev libgtest-dev libgmock-dev libbenchmark-dev
    libcli11-dev libfmt-dev nlohmann-json3-dev
    clang-14 libclang-rt-14-dev doxygen
    help2man dpkg-dev file man-db
    libcpp-httplib-dev chromium chromium-driver python3-selenium
    pybind11-dev python3-dev python3-numpy python3-pytest python3-matplotlib python3-venv
    python3-wheel python3-setuptools
    g++-mingw-w64-x86-64-posix wine wine64 googletest
    libsqlite3-dev zlib1g-dev libpq-dev postgresql libmosquitto-dev mosquitto mosquitto-clients
    mono-mcs libnunit-cil-dev nunit-console
)

# Installed, also while its triggers wait to run (they run at the next dpkg call); anything
# else (not installed, unpacked, half-configured, config files left) is asked for again.
installed() {
    case $(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null) in
        installed | triggers-pending | triggers-awaited) return 0 ;;
        *) return 1 ;;
    esac
}

missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
lock_wait=${ORVMOTION_APT_LOCK_WAIT:-600}
lock_poll=5

# apt ARGS...: apt-get, waiting while another package manager holds its lock, up to
# ORVMOTION_APT_LOCK_WAIT seconds (default 600); any other failure ends at once.
apt() {
    local output status waited=0 holder
    output=$(mktemp)
    while :; do
        status=0
        "${sudo_cmd[@]}" env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get "$@" >"$output" 2>&1 ||
            status=$?
        if ((status == 0)) ||
            ! grep -Eq 'Could not get lock|Unable to acquire the dpkg frontend lock' "$output"; then
            cat "$output"
            break
        fi
        if ((waited >= lock_wait)); then
            cat "$output"
            echo "another package manager still holds the lock after ${lock_wait} s; run this" \
                "again once it has finished" >&2
            break
        fi
        if ((waited == 0)); then
            holder=$(grep -Eo 'held by process [0-9]+( \([^)]*\))?' "$output" | head -n 1) || true
            echo "another package manager holds the lock${holder:+ ($holder)}; waiting up to" \
                "${lock_wait} s for it to finish"
        fi
        sleep "$lock_poll"
        waited=$((waited + lock_poll))
    done
    rm -f "$output"
    return "$status"
}

echo "installing: ${missing[*]}"
apt update -qq
apt install -y -qq --no-install-recommends "${missing[@]}"
