#!/usr/bin/env bash
# Makes a virtual environment that sees Debian's packages and installs the orvmotion package
# into it from the source tree, reusing the CMake build tree that holds the extension.
# Usage: install-venv.sh SOURCE_DIR BUILD_DIR VENV_DIR
set -euo pipefail
source_dir="$1" build_dir="$2" venv="$3"

rm -rf "$venv"
/usr/bin/python3 -m venv --system-site-packages "$venv"
stamp="$venv/installing"
touch "$stamp"
ORVMOTION_CMAKE_BUILD_DIR="$build_dir" "$venv/bin/python" -m pip install --quiet \
    --no-build-isolation --no-index --disable-pip-version-check "$source_dir"
# setuptools stages its files in the reused tree, not in build/lib.*, build/temp.* or
# build/bdist.* of the source tree, where they would pass for build trees of their own.
strays=$(find "$source_dir/build" -maxdepth 3 \( -path "$source_dir/build/lib.*" -o \
    -path "$source_dir/build/temp.*" -o -path "$source_dir/build/bdist.*" \) -newer "$stamp" \
    2>/dev/null)
if [ -n "$strays" ]; then
    echo "pip wrote into the source tree's build/:"$'\n'"$strays"
    exit 1
fi
# Outside the source tree, as a user would.
cd "$venv"
"$venv/bin/python" -c "import orvmotion; print('orvmotion', orvmotion.__version__, orvmotion.__file__)"
