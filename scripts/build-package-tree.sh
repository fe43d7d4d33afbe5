#!/usr/bin/env bash
# Configures and builds build/package: the library and the tools as a release for /usr, the
# tree the Debian packages are made from (scripts/check-packages.sh) and that
# scripts/check-install.sh installs under a prefix of its own. Built once, kept between runs.
set -euo pipefail
cd "$(dirname "$0")/.."
# The packages' Maintainer field, when the environment names one (cmake/Packaging.cmake).
maintainer=()
[ -n "${ORVMOTION_PACKAGE_MAINTAINER:-}" ] &&
    maintainer=(-DORVMOTION_PACKAGE_MAINTAINER="$ORVMOTION_PACKAGE_MAINTAINER")
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    "${maintainer[@]}" \
    -DORVMOTION_BUILD_TESTS=OFF -DORVMOTION_BUILD_BENCHMARKS=OFF \
    -DORVMOTION_BUILD_EXAMPLES=OFF -DORVMOTION_BUILD_PYTHON=ON -DORVMOTION_BUILD_DOCS=ON >/dev/null
cmake --build build/package -j "${ORVMOTION_JOBS:-$(nproc)}" >/dev/null
