#!/usr/bin/env bash
# Builds the three Debian packages, installs them on this machine, uses them as a user
# would (an example built against liborvmotion-dev with CMake and with pkg-config, run
# against orvmotion-sim from orvmotion-tools; orvmotion --version, its man page and its
# completion), then removes them and checks that none of their files is left behind.
# Needs root (or sudo) for dpkg; the build tree build/package is kept for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
packages=(liborvmotion0 liborvmotion-dev orvmotion-tools)
version=$(sed -n 's/^#define ORVMOTION_VERSION_STRING "\(.*\)"$/\1/p' include/orvmotion/Version.h)

work=$(mktemp -d)
sim_pid=
cleanup() {
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
    "${sudo_cmd[@]}" dpkg --purge "${packages[@]}" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

installed_already=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" &&
        installed_already+=("$package")
done
if [ ${#installed_already[@]} -gt 0 ]; then
    echo "refusing to replace installed packages: ${installed_already[*]}" >&2
    trap - EXIT
    rm -rf "$work"
    exit 1
fi

echo "== build the packages ($version)"
bash scripts/build-package-tree.sh
(cd build/package && cpack -G DEB -B "$work/debs" >/dev/null)
debs=()
for package in "${packages[@]}"; do
    deb=$(ls "$work"/debs/"${package}"_"${version}"_*.deb 2>/dev/null | head -n 1)
    [ -n "$deb" ] || { echo "no $package package for $version"; ls "$work/debs"; exit 1; }
    debs+=("$deb")
done

echo "== their control fields"
field() { dpkg-deb -f "$1" "$2"; }
for deb in "${debs[@]}"; do
    printf '  %-18s %s\n' "$(field "$deb" Package)" "$(field "$deb" Depends)"
    [ -n "$(field "$deb" Description)" ] || { echo "$deb has no description"; exit 1; }
done
field "${debs[0]}" Depends | grep -q 'libstdc++6' || { echo "liborvmotion0 lacks its shlibdeps"; exit 1; }
for deb in "${debs[1]}" "${debs[2]}"; do
    field "$deb" Depends | grep -q "liborvmotion0 (= $version)" ||
        { echo "$(field "$deb" Package) does not depend on liborvmotion0 (= $version)"; exit 1; }
done
contents=$(dpkg-deb -c "${debs[0]}")
grep -q "liborvmotion\.so\.0 -> " <<<"$contents" ||
    { echo "liborvmotion0 does not carry the link liborvmotion.so.0"; exit 1; }
grep -q "include/orvmotion" <<<"$contents" && { echo "liborvmotion0 carries headers"; exit 1; }

echo "== install them"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${debs[@]}" >/dev/null
for package in "${packages[@]}"; do
    dpkg-query -L "$package" >>"$work/files"
done

echo "== use them"
orvmotion --version | grep -q "$version" || { echo "orvmotion --version does not say $version"; exit 1; }
orvmotion-sim --help >/dev/null 2>&1 || true
[ -f /usr/share/man/man1/orvmotion.1.gz ] && [ -f /usr/share/man/man1/orvmotion-sim.1.gz ] ||
    { echo "man pages missing"; exit 1; }
if command -v man >/dev/null; then
    man -P cat orvmotion 2>/dev/null | grep -q "orvmotion" || { echo "man orvmotion shows nothing"; exit 1; }
fi
completion=/usr/share/bash-completion/completions/orvmotion
offered=$(bash -c "source $completion; COMP_WORDS=(orvmotion sta); COMP_CWORD=1; _orvmotion; echo \${COMPREPLY[*]}")
[[ " $offered " == *" status "* ]] || { echo "completion of 'orvmotion sta' offers '$offered'"; exit 1; }

cmake -S examples -B "$work/examples" >/dev/null
cmake --build "$work/examples" -j "$jobs" >/dev/null
c++ -std=c++20 examples/ReadIo.cpp -o "$work/read-io" $(pkg-config --cflags --libs orvmotion)

orvmotion-sim --listen 127.0.0.1:0 --net-id 127.0.0.1.1.1 >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 100); do
    grep -q "listening on" "$work/sim.log" && break
    sleep 0.1
done
address=$(sed -n 's/.*listening on \([0-9.]*:[0-9]*\).*/\1/p' "$work/sim.log" | head -n 1)
[ -n "$address" ] || { echo "orvmotion-sim did not start:"; cat "$work/sim.log"; exit 1; }
"$work/examples/orvmotion-example-move" 127.0.0.1.1.1 "$address" 1 5.0 >/dev/null ||
    { echo "the CMake-built example failed against orvmotion-sim"; exit 1; }
"$work/read-io" 127.0.0.1.1.1 "$address" >/dev/null ||
    { echo "the pkg-config-built example failed against orvmotion-sim"; exit 1; }
orvmotion --net-id 127.0.0.1.1.1 --route "$address" --json status >/dev/null ||
    { echo "orvmotion status failed against orvmotion-sim"; exit 1; }
kill "$sim_pid"
wait "$sim_pid" 2>/dev/null || true
sim_pid=

echo "== remove them"
"${sudo_cmd[@]}" dpkg --purge "${packages[@]}" >/dev/null
left=()
while read -r path; do
    [ -f "$path" ] || [ -L "$path" ] && left+=("$path")
done <"$work/files"
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "installed" && left+=("package $package")
done
[ -d /usr/include/orvmotion ] && left+=(/usr/include/orvmotion)
if [ ${#left[@]} -gt 0 ]; then
    echo "left behind after removal:"
    printf '  %s\n' "${left[@]}"
    exit 1
fi
echo "package check passed: ${packages[*]} $version"
