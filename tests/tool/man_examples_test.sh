#!/usr/bin/env bash
# The man pages as written: in UTF-8 (the help's µm survives help2man), and every command of
# their EXAMPLES sections runs and succeeds. A virtual controller started by an example
# listens on a free port instead of its fixed one, and the commands after it are pointed there.
#   man_examples_test.sh TOOL SIM PAGE.h2m:PAGE.1.gz:PROGRAM...
set -euo pipefail
tool=$1
sim=$2
shift 2
source "$(dirname "$0")/../../scripts/controller.sh"
work=$(mktemp -d)
trap 'stop_controller; rm -rf "$work"' EXIT

failures=0
fail() {
    echo "$*"
    failures=$((failures + 1))
}

# example_controller WORDS...: runs the example's controller on a free port instead of the
# address it names; sets $route.
example_controller() {
    local words=() skip=
    for word in "$@"; do
        [ -n "$skip" ] && { skip=; continue; }
        [ "$word" = --listen ] && { skip=1; continue; }
        words+=("$word")
    done
    start_controller "$work/sim.log" "${words[@]}" || fail "the example's controller did not start"
    route=$controller_route
}

for pair in "$@"; do
    IFS=: read -r include page program <<<"$pair"
    text=$(zcat "$page")
    # help2man writes what a C locale cannot show as question marks.
    if "$program" --help | grep -q 'µ'; then
        grep -q 'µ' <<<"$text" || fail "$page lost the µ of its program's help"
    fi
    grep -q '??' <<<"$text" && fail "$page has ?? where its program's help has other characters"

    examples=$(awk '/^\[EXAMPLES\]/ {on = 1; next} /^\[/ {on = 0} on && /^\.nf/ {code = 1; next}
                    on && /^\.fi/ {code = 0} on && code {print}' "$include")
    [ -n "$examples" ] || fail "$include has no examples"
    route=
    while read -r -a words; do
        case "${words[0]}" in
        orvmotion-sim) words[0]=$sim ;;
        orvmotion) words[0]=$tool ;;
        *) fail "example '${words[*]}' runs neither orvmotion nor orvmotion-sim"; continue ;;
        esac
        if [ "${words[0]}" = "$sim" ] || [ "${words[1]:-}" = sim ]; then
            example_controller "${words[@]}"
            continue
        fi
        for i in "${!words[@]}"; do
            [ "${words[i]}" = --route ] && [ -n "$route" ] && words[i + 1]=$route
        done
        "${words[@]}" >"$work/out" 2>&1 || { fail "example '${words[*]}' failed:"; cat "$work/out"; }
    done <<<"$examples"
    stop_controller
done
[ "$failures" -eq 0 ] || exit 1
echo "the man pages' examples run"
