#!/usr/bin/env bash
# Starts a PostgreSQL server of its own (initdb and pg_ctl from Debian's postgresql) in a
# temporary folder, listening on a Unix socket there only, and runs each test case of the
# given gtest binaries in its own process against it, with ORVMOTION_TEST_POSTGRES set; stops
# the server whatever happens. Run as root, the server runs as the user nobody.
#   with-postgres.sh GTEST_BINARY...
#   with-postgres.sh --run COMMAND [ARGUMENT...]   (one command, e.g. a pytest module)
set -euo pipefail
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [[ -z $bin || ! -x $bin/initdb ]]; then
    echo "with-postgres.sh: no PostgreSQL server (Debian package postgresql)" >&2
    exit 1
fi
folder=$(mktemp -d /tmp/orvmotion-pg.XXXXXX)
as=()
user=$(id -un)
if [[ $(id -u) == 0 ]]; then
    user=nobody
    chown nobody "$folder"
    as=(runuser -u nobody --)
fi
stop() {
    "${as[@]}" "$bin/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$folder"
}
trap stop EXIT
"${as[@]}" "$bin/initdb" -D "$folder/data" -U "$user" -A trust --no-sync >"$folder/initdb.log" 2>&1 ||
    { cat "$folder/initdb.log" >&2; exit 1; }
"${as[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
    -o "-c listen_addresses='' -k $folder -c fsync=off" start >/dev/null ||
    { cat "$folder/server.log" >&2; exit 1; }
"${as[@]}" "$bin/createdb" -h "$folder" -U "$user" runs
export ORVMOTION_TEST_POSTGRES="postgresql:///runs?host=$folder&user=$user"

if [[ $1 == --run ]]; then
    shift
    "$@"
    exit
fi

failed=0
for binary in "$@"; do
    for case in $("$binary" --gtest_list_tests | awk '/^[^ ]/ {suite=$1} /^  / {print suite $1}'); do
        if ! "$binary" --gtest_filter="$case" >"$folder/case.log" 2>&1; then
            cat "$folder/case.log"
            failed=1
        fi
    done
done
exit $failed
