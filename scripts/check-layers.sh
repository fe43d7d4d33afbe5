#!/usr/bin/env bash
# Fails when an #include crosses a layer the wrong way (docs/architecture.md draws the layers).
# Reads only the include lines of include/, src/, sim/ and tools/: no build needed.
set -euo pipefail
cd "$(dirname "$0")/.."

# What each folder may include besides itself and the standard and third-party headers: a
# folder (ending in "/") allows the files directly in it, not those of its subfolders; a single
# file stands alone. The first entry that a file's path begins with rules it. The top of sim/
# is the virtual controller's interface (SimContext.h, the state it hands models, the test
# API); its core and its models meet only there.
rules='
include/orvmotion/   orvmotion/
src/ads/             orvmotion/
src/support/         orvmotion/ ads/CoarseClock.h
src/wire/            orvmotion/ ads/ByteOrder.h
src/link/            orvmotion/ ads/ support/ wire/
src/facade/          orvmotion/ link/
src/rules/           orvmotion/
src/fields/          orvmotion/ rules/
src/common/          orvmotion/ link/ ads/ByteOrder.h
src/motion/          orvmotion/ link/ wire/ common/
src/io/              orvmotion/ link/ common/
src/adjust/          orvmotion/ link/ wire/ common/ rules/
src/alignment/       orvmotion/ link/ common/ rules/ io/ ads/ByteOrder.h
src/records/         orvmotion/
src/recording/       orvmotion/ link/
src/wait/            orvmotion/ link/ motion/ alignment/ adjust/
src/diag/            orvmotion/ link/ wire/ wait/ ads/AdsApi.h ads/SymbolAccess.h
src/c_api/           orvmotion/
src/notify/          orvmotion/ link/ ads/
sim/core/            sim/ ads/TlsConnectInfo.h
sim/motion/          sim/
sim/alignment/       sim/ sim/motion/
sim/adjust/          sim/ sim/motion/ sim/alignment/
sim/io/              sim/ sim/alignment/
sim/                 sim/
tools/               orvmotion/ sim/SimulatorMain.h sim/SecretFile.h
'

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' \
    --include='*.h' --include='*.hpp' --include='*.cpp' include src sim tools |
awk -v rules="$rules" '
BEGIN {
    n = split(rules, lines, "\n")
    for (i = 1; i <= n; ++i) {
        count = split(lines[i], words, " ")
        if (count == 0) continue
        ++folders
        folder[folders] = words[1]
        allowed[folders] = ""
        for (k = 2; k <= count; ++k) allowed[folders] = allowed[folders] " " words[k]
    }
    # Top folders of our own headers; any other include is the standard library or a package.
    split("orvmotion ads support wire facade link rules fields common motion io adjust alignment recording wait diag c_api notify sim", own, " ")
    for (k in own) ours[own[k]] = 1
    bad = 0
}
{
    file = $0; sub(/:.*/, "", file)
    target = $0; sub(/^[^"<]*["<]/, "", target); sub(/[">].*$/, "", target)
    top = target; sub(/\/.*/, "", top)
    if (!(top in ours) || top == target) next
    rule = 0
    for (i = 1; i <= folders; ++i) if (index(file, folder[i]) == 1) { rule = i; break }
    if (rule == 0) next
    directory = target; sub(/[^\/]*$/, "", directory)
    self = folder[rule]; sub(/^src\//, "", self)
    if (directory == self) next
    ok = 0
    count = split(allowed[rule], words, " ")
    for (k = 1; k <= count; ++k) {
        if (directory == words[k] || target == words[k]) { ok = 1; break }
    }
    if (!ok) {
        line = $0; sub(/^[^:]*:/, "", line); sub(/:.*/, "", line)
        printf "%s:%s: %s may not include \"%s\"\n", file, line, folder[rule], target
        bad = 1
    }
}
END { exit bad }
'

# The tool: the commands (tools/orvmotion) and the web API (tools/orvmotion/serve) are both
# front ends over the action layer (tools/orvmotion/actions); neither the actions nor the
# commands include the web server's headers. The tool's own headers are included by bare
# name, so this reads the names of serve/'s headers.
serve_bad=0
for header in tools/orvmotion/serve/*.h; do
    name=$(basename "$header")
    while IFS= read -r hit; do
        [[ -z $hit ]] && continue
        echo "${hit%%:*}: may not include the web server's \"$name\""
        serve_bad=1
    done < <(grep -lF "#include \"$name\"" tools/orvmotion/*.h tools/orvmotion/*.cpp \
                 tools/orvmotion/actions/* 2>/dev/null || true)
done
exit $serve_bad
