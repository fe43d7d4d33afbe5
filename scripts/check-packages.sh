#!/usr/bin/env bash
# Builds the Debian packages (scripts/build-debs.sh) and checks them as a maintainer and a user
# would, without touching the system: lintian with no error and no warning; then dpkg installs
# them into a root and a package database of their own in a temporary folder, an example is
# built against that liborvmotion-dev with CMake and with pkg-config and run against
# orvmotion-sim from that orvmotion-tools (as are orvmotion --version, its man page and its
# completion), the run log's example is built against liborvmotion-records-dev the same two
# ways and lists a run that orvmotion recorded, python3 imports that python3-orvmotion, the
# API reference of liborvmotion-doc is there, and dpkg purges them again, leaving no file
# behind. An installed copy of the
# packages is neither used nor disturbed, and no root rights are needed.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ORVMOTION_JOBS:-$(nproc)}
[ "$jobs" -gt 6 ] && jobs=6
export ORVMOTION_JOBS=$jobs

packages=(liborvmotion0 liborvmotion-dev orvmotion-tools python3-orvmotion liborvmotion-doc
          liborvmotion-records0 liborvmotion-records-dev)
version=$(sed -n 's/^#define ORVMOTION_VERSION_STRING "\(.*\)"$/\1/p' include/orvmotion/Version.h)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

source scripts/controller.sh
work=$(mktemp -d)
trap 'stop_controller; rm -rf "$work"' EXIT

echo "== build the packages ($version)"
bash scripts/build-debs.sh "$work/debs" >/dev/null
debs=()
for package in "${packages[@]}"; do
    deb=$(ls "$work"/debs/"${package}"_"${version}"-*_*.deb 2>/dev/null | head -n 1)
    [ -n "$deb" ] || { echo "no $package package for $version"; ls "$work/debs"; exit 1; }
    debs+=("$deb")
done
revision=$(dpkg-deb -f "${debs[0]}" Version)

echo "== their control fields"
field() { dpkg-deb -f "$1" "$2"; }
synopses=()
for deb in "${debs[@]}"; do
    printf '  %-18s %s\n' "$(field "$deb" Package)" "$(field "$deb" Depends)"
    synopses+=("$(field "$deb" Description | head -n 1)")
done
[ "$(printf '%s\n' "${synopses[@]}" | sort -u | wc -l)" -eq ${#debs[@]} ] ||
    { echo "packages share a synopsis:"; printf '  %s\n' "${synopses[@]}"; exit 1; }
field "${debs[0]}" Depends | grep -q 'libstdc++6' || { echo "liborvmotion0 lacks its shlibdeps"; exit 1; }
# PACKAGE-INDEX LIBRARY-PACKAGE: the package depends on that library package of this revision
depends_on() {
    grep -q "$2 (= $revision)" <<<"$(field "${debs[$1]}" Depends)" ||
        { echo "$(field "${debs[$1]}" Package) does not depend on $2 (= $revision)"; exit 1; }
}
depends_on 1 liborvmotion0
depends_on 2 liborvmotion0
depends_on 2 liborvmotion-records0
depends_on 6 liborvmotion-records0
grep -q 'libsqlite3-0' <<<"$(field "${debs[5]}" Depends)" ||
    { echo "liborvmotion-records0 lacks its shlibdeps"; exit 1; }
grep -Eq 'libsqlite3|libpq' <<<"$(field "${debs[0]}" Depends)" &&
    { echo "liborvmotion0 depends on a database library"; exit 1; }
for deb in "${debs[0]}" "${debs[1]}" "${debs[5]}" "${debs[6]}"; do
    [ "$(field "$deb" Multi-Arch)" = same ] || { echo "$(field "$deb" Package) is not Multi-Arch: same"; exit 1; }
done
# PACKAGE-INDEX LINK: a library package carries its SONAME link and no headers
library_package() {
    local contents
    contents=$(dpkg-deb -c "${debs[$1]}")
    grep -q "$2 -> " <<<"$contents" ||
        { echo "$(field "${debs[$1]}" Package) does not carry the link $2"; exit 1; }
    grep -q "include/orvmotion" <<<"$contents" &&
        { echo "$(field "${debs[$1]}" Package) carries headers"; exit 1; }
    return 0
}
library_package 0 liborvmotion.so.0
library_package 5 liborvmotion-records.so.0
grep -q 'include/orvmotion/RunLog.h' <<<"$(dpkg-deb -c "${debs[6]}")" ||
    { echo "liborvmotion-records-dev lacks orvmotion/RunLog.h"; exit 1; }
grep -q 'include/orvmotion/RunLog.h' <<<"$(dpkg-deb -c "${debs[1]}")" &&
    { echo "liborvmotion-dev carries the run log's header"; exit 1; }
# What the packages need from the system must be there in the versions they ask for.
while IFS= read -r dependency; do
    [ -n "$dependency" ] || continue
    name=${dependency%% *}
    [[ " ${packages[*]} " == *" $name "* ]] && continue
    have=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null) ||
        { echo "dependency $name is not installed"; exit 1; }
    if [[ $dependency =~ \((.*)\ (.*)\) ]]; then
        dpkg --compare-versions "$have" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" ||
            { echo "dependency $dependency: $have installed"; exit 1; }
    fi
done < <(for deb in "${debs[@]}"; do field "$deb" Depends | tr ',' '\n' | sed 's/^ *//'; done | sort -u)

echo "== lintian"
lintian --fail-on error,warning --tag-display-limit 0 "${debs[@]}" 2>/dev/null ||
    { echo "lintian finds errors or warnings (above)"; exit 1; }

echo "== install them into a root of their own"
root=$work/root
admin=$work/dpkg
mkdir -p "$root" "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/status" "$admin/available"
# The system's libraries satisfy the dependencies (checked above), not this database.
private_dpkg=(dpkg --admindir="$admin" --instdir="$root" --force-not-root
              --force-depends --force-script-chrootless --log=/dev/null)
"${private_dpkg[@]}" -i "${debs[@]}" >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log"; echo "dpkg could not install them"; exit 1; }

echo "== use them"
libdir=$root/usr/lib/$multiarch
export LD_LIBRARY_PATH=$libdir
for library in liborvmotion.so.0 liborvmotion-records.so.0; do
    loaded=$(ldd "$root/usr/bin/orvmotion" | awk -v name="$library" '$1 == name {print $3}')
    [ "$loaded" = "$libdir/$library" ] ||
        { echo "orvmotion loads '$loaded', not the $library of the packages"; exit 1; }
done
"$root/usr/bin/orvmotion" --version | grep -q "$version" ||
    { echo "orvmotion --version does not say $version"; exit 1; }
for page in orvmotion orvmotion-sim; do
    [ -f "$root/usr/share/man/man1/$page.1.gz" ] || { echo "man page $page(1) missing"; exit 1; }
done
if command -v man >/dev/null; then
    LC_ALL=C.UTF-8 MANWIDTH=100 man -l "$root/usr/share/man/man1/orvmotion.1.gz" 2>/dev/null |
        grep -q "orvmotion" || { echo "man orvmotion shows nothing"; exit 1; }
fi
# The Python module from that package, with the library inside it.
found=$(PYTHONPATH=$root/usr/lib/python3/dist-packages /usr/bin/python3 -c \
    'import orvmotion; print(orvmotion.__version__, orvmotion.__file__)')
[ "$found" = "$version $root/usr/lib/python3/dist-packages/orvmotion/__init__.py" ] ||
    { echo "python3 imports '$found'"; exit 1; }
[ -f "$root/usr/share/doc/liborvmotion-doc/html/classOrvane_1_1Motion_1_1Axis2D.html" ] ||
    { echo "the API reference lacks Orvane::Motion::Axis2D"; exit 1; }
completion=$root/usr/share/bash-completion/completions/orvmotion
offered=$(bash -c "source $completion; COMP_WORDS=(orvmotion sta); COMP_CWORD=1; _orvmotion; echo \${COMPREPLY[*]}")
[[ " $offered " == *" status "* ]] || { echo "completion of 'orvmotion sta' offers '$offered'"; exit 1; }

cmake -S examples -B "$work/examples" -Dorvmotion_DIR="$libdir/cmake/orvmotion" \
    -Dorvmotion-records_DIR="$libdir/cmake/orvmotion-records" >/dev/null
cmake --build "$work/examples" -j "$jobs" >/dev/null
for package in orvmotion orvmotion-records; do
    found=$(sed -n "s/^${package}_DIR:[A-Z]*=//p" "$work/examples/CMakeCache.txt")
    [ "$found" = "$libdir/cmake/$package" ] || { echo "CMake found $package in '$found'"; exit 1; }
done
[ -x "$work/examples/orvmotion-example-runs" ] || { echo "the run log's example was not built"; exit 1; }
pc_flags() {  # MODULE
    PKG_CONFIG_LIBDIR="$libdir/pkgconfig" PKG_CONFIG_SYSROOT_DIR="$root" pkg-config --cflags --libs "$1"
}
flags=$(pc_flags orvmotion)
[[ " $flags " == *" -I$root/usr/include "* ]] || { echo "pkg-config gives '$flags'"; exit 1; }
# shellcheck disable=SC2086 # the flags are words
c++ -std=c++20 examples/ReadIo.cpp -o "$work/read-io" $flags
flags=$(pc_flags orvmotion-records)
[[ " $flags " == *" -lorvmotion-records "* ]] || { echo "pkg-config gives '$flags'"; exit 1; }
# shellcheck disable=SC2086 # the flags are words
c++ -std=c++20 examples/ListRuns.cpp -o "$work/list-runs" $flags

start_controller "$work/sim.log" "$root/usr/bin/orvmotion-sim" --net-id 127.0.0.1.1.1
address=$controller_route
"$work/examples/orvmotion-example-move" 127.0.0.1.1.1 "$address" 1 5.0 >/dev/null ||
    { echo "the CMake-built example failed against orvmotion-sim"; exit 1; }
"$work/read-io" 127.0.0.1.1.1 "$address" >/dev/null ||
    { echo "the pkg-config-built example failed against orvmotion-sim"; exit 1; }
"$root/usr/bin/orvmotion" --net-id 127.0.0.1.1.1 --route "$address" --json status >/dev/null ||
    { echo "orvmotion status failed against orvmotion-sim"; exit 1; }
# A run recorded by the packaged tool, read back by both builds of the run log's example.
runs=$work/runs.sqlite
recorded=(--net-id 127.0.0.1.1.1 --route "$address" --records "$runs")
echo '{"xAxisID": 1, "yAxisID": 2, "axisParamEX": 20, "axisParamEY": 20}' >"$work/flat.json"
for axis in 1 2; do "$root/usr/bin/orvmotion" "${recorded[@]}" servo on "$axis" >/dev/null; done
"$root/usr/bin/orvmotion" "${recorded[@]}" align flat --unit 1 --params "$work/flat.json" \
    --wait --record --serial P-17 >/dev/null || { echo "orvmotion could not record a run"; exit 1; }
for lister in "$work/examples/orvmotion-example-runs" "$work/list-runs"; do
    listed=$("$lister" "$runs")
    [[ $listed == "1 of 1 runs in sqlite:$runs"*" flat "*" P-17" ]] ||
        { echo "$lister lists: $listed"; exit 1; }
done
stop_controller

echo "== remove them"
"${private_dpkg[@]}" --purge "${packages[@]}" >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log"; echo "dpkg could not purge them"; exit 1; }
left=()
while IFS= read -r path; do left+=("$path"); done < <(cd "$root" && find . -mindepth 1 -not -type d)
if [ ${#left[@]} -gt 0 ]; then
    echo "left behind after removal:"
    printf '  %s\n' "${left[@]}"
    exit 1
fi
echo "package check passed: ${packages[*]} $revision"
