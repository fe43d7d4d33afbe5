#!/usr/bin/env bash
# The test command's stages (scripts/stages.sh): what a passing and a failing stage print,
# where their output goes, and the exit status a failure leaves.
#   stages_test.sh SOURCE_DIR WORK_DIR
set -uo pipefail
stages=$(cd "$1" && pwd)/scripts/stages.sh
work=$2/stages-test
rm -rf "$work" && mkdir -p "$work"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# has TEXT PATTERN WHAT: TEXT holds a line matching the extended regex PATTERN.
has() {
    grep -Eq -- "$2" <<<"$1" || fail "$3: no line matching '$2' in:"$'\n'"$1"
}
lacks() {
    ! grep -Eq -- "$2" <<<"$1" || fail "$3: a line matches '$2' in:"$'\n'"$1"
}
# run SCRIPT: the stages run by SCRIPT in a shell of their own; sets out and status.
run() {
    out=$(cd "$work" && STAGE_LOG_DIR="$work/logs" STAGE_TAIL=3 bash -c "source '$stages'; $1" 2>&1)
    status=$?
}

run 'stage quiet seq 1 500; stage noisy bash -c "seq 1 100; echo broken >&2; exit 7"; stage never true'
[[ $status == 7 ]] || fail "a failing stage ends the run with its exit status, got $status"
has "$out" '^== quiet: seq 1 500$' "heading with the command"
has "$out" '^   passed in [0-9]+ s$' "a passing stage's time"
lacks "$out" '^(250|500)$' "a passing stage's output stays in its log"
[[ $(wc -l <"$work/logs/quiet.log") == 500 ]] || fail "the log holds the whole output"
has "$out" '^   FAILED \(exit 7\) after [0-9]+ s; the last lines of .*/logs/noisy.log:$' "failure line"
has "$out" '^   \| 99$' "the log's tail"
has "$out" '^   \| broken$' "standard error in the log's tail"
lacks "$out" '^   \| 97$' "only the tail is shown"
has "$out" '^stage "noisy" failed; its whole output: .*/logs/noisy.log$' "the failed stage's name"
has "$out" "^  bash -c seq\\\\ 1\\\\ 100\\\\;\\\\ echo\\\\ broken" "the rerun command, quoted for the shell"
has "$out" "^rerun it alone, in $work:\$" "where to rerun it"
lacks "$out" 'never' "the stages after a failure do not run"
(($(wc -l <<<"$out") <= 12)) || fail "the output stays short:"$'\n'"$out"

run 'stage one true; stage two true; stages_passed'
[[ $status == 0 ]] || fail "passing stages end with 0, got $status"
has "$out" "^all stages passed in [0-9]+ s; their output: $work/logs/\$" "the closing line"

# stage_duration SECONDS: what a stage's time reads as.
for row in "0|0 s" "59|59 s" "60|1 min 00 s" "187|3 min 07 s" "3725|62 min 05 s"; do
    # shellcheck source=/dev/null
    got=$(source "$stages" && stage_duration "${row%%|*}")
    [[ $got == "${row#*|}" ]] || fail "stage_duration ${row%%|*} gives '$got', not '${row#*|}'"
done

((failures == 0)) && echo "stages: all checks passed"
exit $((failures > 0))
