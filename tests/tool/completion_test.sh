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
    _orvmotion || true  # compgen fails when nothing matches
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
# Values: fixed sets of positionals and options, nothing where any number goes.
offers "orvmotion servo " on off
offers "orvmotion --json servo o" on off
offers "orvmotion align " single flat focus two-ch-rotation mmf-rotation loop-back stop
offers "orvmotion profile-scan " start stop
offers "orvmotion angle-adjust --unit 1 " start stop
offers "orvmotion profile fetch " FieldSearch PeakSearchXCh2 AngleAdjustmentTy Profile
offers "orvmotion profile fetch --format " csv json
offers "orvmotion io get " di do ai ao
offers "orvmotion io set " do ao
offers "orvmotion power set 1 --pause " on off
offers "orvmotion servo on --" --help
offers "orvmotion move 1 " --relative
# Axis numbers come from the controller the line names, and only when it answers.
none "orvmotion --net-id 127.0.0.1.1.1 --route 127.0.0.1:1 servo on "
source "$(dirname "$0")/../../scripts/controller.sh"
trap stop_controller EXIT
start_controller "$TMPDIR_COMPLETION/sim.log" "$tool" sim --net-id 127.0.0.1.1.1
route=$controller_route
offers "orvmotion --net-id 127.0.0.1.1.1 --route $route servo on " 1 12
offers "orvmotion --net-id 127.0.0.1.1.1 --route $route group move 1 " 1 12
offers "orvmotion --route=$route --net-id=127.0.0.1.1.1 home 1" 1 10 11 12
ORVMOTION_NET_ID=127.0.0.1.1.1 ORVMOTION_ROUTE=$route offers "orvmotion move " 1 12
offers "orvmotion --net-id 127.0.0.1.1.1 --route $route move 1 " --relative

touch "$TMPDIR_COMPLETION/params.json"
(cd "$TMPDIR_COMPLETION" && offers "orvmotion align --params par" params.json)

# Every command the tool's own help lists is offered at the top.
commands=$("$tool" --help | awk '/^Subcommands:/ {on = 1; next} on && /^  [a-z]/ {print $1}')
[ -n "$commands" ] || { echo "no subcommands in '$tool --help'"; exit 1; }
for command in $commands; do offers "orvmotion " "$command"; done

[ "$failures" -eq 0 ] || exit 1
echo "completion offers what the tool accepts"
