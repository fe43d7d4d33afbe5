#!/usr/bin/env bash
# scripts/install-deps.sh against stand-ins for dpkg-query, apt-get, sudo and sleep: which
# package states count as installed, and how it waits for a lock another apt holds.
#   install_deps_test.sh SOURCE_DIR WORK_DIR
set -uo pipefail
script=$(cd "$1" && pwd)/scripts/install-deps.sh
work=$2/install-deps-test
rm -rf "$work" && mkdir -p "$work/bin"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# dpkg-query -W -f FORMAT PACKAGE: the state named in $work/states ("PACKAGE STATE" lines;
# "installed" for the others, not found for "absent") in either of dpkg's status fields.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
state=$(awk -v p="${*: -1}" '$1 == p { print $2 }' "$STUB_WORK/states")
state=${state:-installed}
[[ $state == absent ]] && { echo "dpkg-query: no packages found matching ${*: -1}" >&2; exit 1; }
format=${2#-f=}
format=${format//'${db:Status-Status}'/$state}
printf '%s' "${format//'${Status}'/install ok $state}"
STUB
# apt-get: records its arguments; refuses with apt's lock message while $work/locked counts
# down (forever for "always"), fails outright when $work/broken exists.
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$LC_ALL $*" >>"$STUB_WORK/calls"
locked=$(cat "$STUB_WORK/locked" 2>/dev/null || echo 0)
if [[ $locked == always ]] || ((locked > 0)); then
    [[ $locked == always ]] || echo $((locked - 1)) >"$STUB_WORK/locked"
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)"
    exit 100
fi
[[ -f $STUB_WORK/broken ]] && { echo "E: Unable to locate package nonesuch"; exit 100; }
exit 0
STUB
# shellcheck disable=SC2016 # the stand-ins expand their own arguments
printf '#!/usr/bin/env bash\necho "$*" >>"$STUB_WORK/sleeps"\n' >"$work/bin/sleep"
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$work/bin/sudo"
printf '#!/usr/bin/env bash\necho 1000\n' >"$work/bin/id"
chmod +x "$work/bin/"*

# run STATES [LOCKED [broken]]: the script with these package states, apt-get refusing LOCKED
# times for the lock (or "always"), or failing outright; sets out, status, calls, sleeps.
run() {
    rm -f "$work/calls" "$work/sleeps" "$work/locked" "$work/broken"
    printf '%s\n' "$1" >"$work/states"
    echo "${2:-0}" >"$work/locked"
    [[ ${3:-} == broken ]] && touch "$work/broken"
    out=$(STUB_WORK=$work PATH="$work/bin:$PATH" bash "$script" 2>&1)
    status=$?
    calls=$(cat "$work/calls" 2>/dev/null)
    sleeps=0
    [[ -f $work/sleeps ]] && sleeps=$(wc -l <"$work/sleeps")
}

# Installed, also with triggers still to run, or held: nothing to do.
run $'cmake triggers-pending\nwine triggers-awaited\nman-db installed'
[[ $status == 0 && -z $calls ]] || fail "installed packages are asked for: $calls"

# Only what is really missing is installed, in one call after an update.
run $'cmake absent\ndoxygen not-installed\nwine half-configured\nfile config-files\nman-db triggers-pending'
[[ $status == 0 ]] || fail "install exits $status: $out"
[[ $calls == $'C update -qq\nC install -y -qq --no-install-recommends cmake doxygen file wine' ]] ||
    fail "apt-get calls:"$'\n'"$calls"
[[ $out == *"installing: cmake doxygen file wine"* ]] || fail "what is installed is not said: $out"

# Another apt holds the lock for a while: it waits, says so once, then goes on.
run 'cmake absent' 2
[[ $status == 0 && $sleeps == 2 ]] || fail "waiting for the lock: exit $status, $sleeps waits: $out"
[[ $(grep -c 'waiting up to 600 s' <<<"$out") == 1 ]] || fail "the wait is not announced once: $out"
[[ $out == *"lock (held by process 4242 (apt-get)); waiting"* ]] || fail "the holder is not named: $out"
[[ $(grep -c install <<<"$calls") == 1 ]] || fail "install not run once after the wait: $calls"

# The lock stays held: it gives up after ORVMOTION_APT_LOCK_WAIT seconds.
export ORVMOTION_APT_LOCK_WAIT=10
run 'cmake absent' always
[[ $status == 100 && $sleeps == 2 ]] || fail "a lock held for good: exit $status, $sleeps waits"
[[ $out == *"still holds the lock after 10 s"* ]] || fail "giving up is not explained: $out"
(($(grep -c 'Could not get lock' <<<"$out") == 1)) || fail "apt's refusal is repeated: $out"
unset ORVMOTION_APT_LOCK_WAIT

# Any other failure ends at once, with apt's own message.
run 'cmake absent' 0 broken
[[ $status == 100 && $sleeps == 0 && $out == *"Unable to locate package"* ]] ||
    fail "a failure other than the lock: exit $status, $out"

((failures == 0)) && echo "install-deps: all checks passed"
exit $((failures > 0))
