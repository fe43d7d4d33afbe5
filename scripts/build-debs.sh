#!/usr/bin/env bash
# Writes the Debian packages into DIR: CPack makes them from build/package
# (scripts/build-package-tree.sh), then each is finished with what CPack cannot write: the
# ELF files lose their .comment and .note sections, the library and -dev packages are
# Multi-Arch: same, and the libraries' ldconfig calls give way to the ldconfig trigger and a
# symbols file for each library package (based on its last release's list,
# cmake/debian/PACKAGE.symbols).
# Usage: scripts/build-debs.sh DIR
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: $0 DIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)

bash scripts/build-package-tree.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd build/package && cpack -G DEB -B "$work/cpack") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; echo "cpack failed"; exit 1; }

for deb in "$work"/cpack/*.deb; do
    tree=$work/tree
    rm -rf "$tree"
    dpkg-deb -R "$deb" "$tree"
    package=$(sed -n 's/^Package: //p' "$tree/DEBIAN/control")
    version=$(sed -n 's/^Version: //p' "$tree/DEBIAN/control")
    while IFS= read -r -d '' file; do
        [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
        strip --remove-section=.comment --remove-section=.note --strip-unneeded "$file"
    done < <(find "$tree" -path "$tree/DEBIAN" -prune -o -type f -print0)
    case $package in
    liborvmotion[0-9]* | liborvmotion-records[0-9]*)
        rm -f "$tree/DEBIAN/postinst" "$tree/DEBIAN/postrm"
        echo "activate-noawait ldconfig" >"$tree/DEBIAN/triggers"
        # liborvmotion0: the C++ library and the C interface's library (liborvmotion_c) beside
        # it; liborvmotion-records0: the run log's.
        libraries=()
        while IFS= read -r library; do libraries+=(-e"$library"); done < <(
            find "$tree" -name 'lib*.so.*.*.*' -type f | sort)
        dpkg-gensymbols -q -p"$package" -v"${version%-*}" -P"$tree" "${libraries[@]}" \
            -Icmake/debian/"$package".symbols -O"$tree/DEBIAN/symbols" -c1 >/dev/null
        ;;&
    liborvmotion[0-9]* | liborvmotion-dev | liborvmotion-records[0-9]* | liborvmotion-records-dev)
        sed -i '/^Architecture:/a Multi-Arch: same' "$tree/DEBIAN/control"
        ;;
    esac
    (cd "$tree" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z |
        xargs -0 -r md5sum >DEBIAN/md5sums)
    size=$(du -sk --exclude=DEBIAN "$tree" | cut -f1)
    sed -i "s/^Installed-Size: .*/Installed-Size: $size/" "$tree/DEBIAN/control"
    dpkg-deb --root-owner-group -Zxz --build "$tree" "$out/$(basename "$deb")" >/dev/null
done
ls -1 "$out"/*.deb
