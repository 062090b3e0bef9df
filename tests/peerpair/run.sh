#!/bin/bash
# Starts the host and the joiner of dravolen-peerpair as two processes on 127.0.0.1 and passes
# when both end with 0. Everything is bounded in time.
set -u
prog="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
timeout 60 "$prog" host "$dir/port" &
host_pid=$!
for _ in $(seq 1 100); do
  [ -s "$dir/port" ] && break
  sleep 0.1
done
if [ ! -s "$dir/port" ]; then
  echo "the host wrote no port"
  kill "$host_pid" 2>/dev/null
  wait "$host_pid"
  exit 1
fi
timeout 60 "$prog" join "$(cat "$dir/port")"
join_rc=$?
wait "$host_pid"
host_rc=$?
echo "host exit $host_rc, joiner exit $join_rc"
[ "$host_rc" -eq 0 ] && [ "$join_rc" -eq 0 ]
