# shellcheck shell=bash
# Sourced by scripts/test.sh: runs the test command's stages one at a time, each with a heading
# and its time, its output kept in a log file of its own; on a failure, the stage's name, the
# tail of its log and the command that reruns it alone, and the run ends.
#   stage NAME COMMAND [ARGS...]
# Environment: STAGE_LOG_DIR (default build/logs), STAGE_TAIL (lines shown, default 40).

stage_log_dir=${STAGE_LOG_DIR:-build/logs}
stage_started=$SECONDS

# stage_duration SECONDS: "42 s", "3 min 07 s".
stage_duration() {
    local seconds=$1
    if ((seconds < 60)); then
        printf '%d s' "$seconds"
    else
        printf '%d min %02d s' $((seconds / 60)) $((seconds % 60))
    fi
}

stage() {
    local name=$1
    shift
    local log="$stage_log_dir/$name.log" started=$SECONDS status=0 command took
    mkdir -p "$stage_log_dir"
    command=$(printf '%q ' "$@")
    command=${command% }
    printf '== %s: %s\n' "$name" "$command"
    "$@" >"$log" 2>&1 </dev/null || status=$?
    took=$(stage_duration $((SECONDS - started)))
    if ((status == 0)); then
        printf '   passed in %s\n' "$took"
        return 0
    fi
    printf '   FAILED (exit %d) after %s; the last lines of %s:\n' "$status" "$took" "$log"
    tail -n "${STAGE_TAIL:-40}" "$log" | sed 's/^/   | /'
    printf 'stage "%s" failed; its whole output: %s\n' "$name" "$log"
    printf 'rerun it alone, in %s:\n  %s\n' "$PWD" "$command"
    exit "$status"
}

# stages_passed: the closing line, with the whole run's time.
stages_passed() {
    printf 'all stages passed in %s; their output: %s/\n' \
        "$(stage_duration $((SECONDS - stage_started)))" "$stage_log_dir"
}
