#!/usr/bin/env bash
# The generated bash completion, sourced into a shell: what each partly typed line offers.
#   completion_test.sh SCRIPT TOOL
set -euo pipefail
script=$1
tool=$2
source "$script"

failures=0
# offers "WORDS..." EXPECTED...: every expected word is among those offered for the last word.
offers() {
    local line=$1
    shift
    read -r -a COMP_WORDS <<<"$line"
    [[ "$line" == *" " ]] && COMP_WORDS+=("")
    COMP_WORDS[0]=$tool
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _orvmotion
    local want
    for want in "$@"; do
        if [[ " ${COMPREPLY[*]} " != *" $want "* ]]; then
            echo "'$line' offers '${COMPREPLY[*]}', not '$want'"
            failures=$((failures + 1))
        fi
    done
}
# none "WORDS...": nothing is offered (an option's value the shell cannot guess).
none() {
    offers "$1"
    if [ ${#COMPREPLY[@]} -ne 0 ]; then
        echo "'$1' offers '${COMPREPLY[*]}', expected nothing"
        failures=$((failures + 1))
    fi
}

offers "orvmotion sta" status stage
offers "orvmotion " status watch align doctor --net-id --json
offers "orvmotion group m" move move-angle
offers "orvmotion --net-id 1.2.3.4.1.1 gr" group
offers "orvmotion align --pa" --params
offers "orvmotion profile fetch --" --out --format --unit
offers "orvmotion sim --li" --listen
none "orvmotion --net-id "
touch "$TMPDIR_COMPLETION/params.json"
(cd "$TMPDIR_COMPLETION" && offers "orvmotion align --params par" params.json)

# Every command the tool's own help lists is offered at the top.
commands=$("$tool" --help | awk '/^Subcommands:/ {on = 1; next} on && /^  [a-z]/ {print $1}')
[ -n "$commands" ] || { echo "no subcommands in '$tool --help'"; exit 1; }
for command in $commands; do offers "orvmotion " "$command"; done

[ "$failures" -eq 0 ] || exit 1
echo "completion offers what the tool accepts"
