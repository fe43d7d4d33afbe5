#!/usr/bin/env bash
# Makes release VERSION from a clean main: checks that include/orvmotion/Version.h and
# CHANGELOG.md both name it, tags it (annotated tag vVERSION) and writes the Debian packages,
# the Windows archive and a source archive into dist/. Usage: scripts/release.sh 0.2.0 [--no-tag]
set -euo pipefail
cd "$(dirname "$0")/.."

version=${1:-}
tag=yes
[ "${2:-}" = "--no-tag" ] && tag=no
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "usage: $0 MAJOR.MINOR.PATCH [--no-tag]" >&2; exit 2; }

header=$(sed -n 's/^#define ORVMOTION_VERSION_STRING "\(.*\)"$/\1/p' include/orvmotion/Version.h)
[ "$header" = "$version" ] ||
    { echo "include/orvmotion/Version.h says $header, not $version" >&2; exit 1; }
grep -q "^## \[$version\] - [0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}$" CHANGELOG.md ||
    { echo "CHANGELOG.md has no '## [$version] - YYYY-MM-DD' section" >&2; exit 1; }
if [ "$tag" = yes ]; then
    [ -z "$(git status --porcelain)" ] || { echo "the work tree has uncommitted changes" >&2; exit 1; }
    git rev-parse -q --verify "refs/tags/v$version" >/dev/null &&
        { echo "tag v$version exists already" >&2; exit 1; }
fi

bash scripts/install-deps.sh
bash scripts/build-debs.sh dist >/dev/null
# The Windows archive from the mingw-w64 tree, once its platform tests passed under wine.
bash scripts/test-windows.sh build/windows
bash scripts/build-windows-zip.sh build/windows dist

if [ "$tag" = yes ]; then
    git tag -a "v$version" -m "orvmotion $version"
    ref="v$version"
else
    ref=HEAD
fi
git archive --format=tar.gz --prefix="orvmotion-$version/" -o "dist/orvmotion-$version.tar.gz" "$ref"
echo "release $version:"
ls -1 dist/*"$version"*
