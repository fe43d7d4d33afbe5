#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tools need. Safe to run again:
# it asks apt only for what is missing.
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
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
