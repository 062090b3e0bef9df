#!/bin/bash
# Two processes of dravolen-mpbattle fight one network battle on 127.0.0.1, each in a copy of the
# sample data; both must end the battle and their dumps must agree line by line. Then the joiner
# leaves without a word at frame 300: the host goes on with that army under the computer's control
# and ends the battle. Everything is bounded in time.
#   run.sh PROGRAM SAMPLE_DATA_DIR
set -u
prog="$1"
sample="$2"
# Each process gets a working copy of the set that never changes it (the data tool's mirror).
mirror="$(cd "$(dirname "$prog")/.." && pwd)/dravolen-sampledata"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Runs one battle: $1 names it, the rest goes to the joiner. Sets host_rc and join_rc.
battle() {
  local name=$1
  shift
  rm -rf "$dir/$name"
  mkdir -p "$dir/$name"
  "$mirror" --mirror "$sample" "$dir/$name/host"
  "$mirror" --mirror "$sample" "$dir/$name/join"
  timeout 240 "$prog" host "$dir/$name/port" "$dir/$name/host" >"$dir/$name/host.out" 2>&1 &
  local host_pid=$!
  for _ in $(seq 1 200); do
    [ -s "$dir/$name/port" ] && break
    sleep 0.1
  done
  if [ ! -s "$dir/$name/port" ]; then
    echo "$name: the host wrote no port"
    kill "$host_pid" 2>/dev/null
    wait "$host_pid"
    host_rc=1 join_rc=1
    return
  fi
  timeout 240 "$prog" join "$(cat "$dir/$name/port")" "$dir/$name/join" "$@" >"$dir/$name/join.out" 2>&1
  join_rc=$?
  wait "$host_pid"
  host_rc=$?
  cat "$dir/$name/host.out" "$dir/$name/join.out"
}

fail=0
battle whole
hd="$dir/whole/host/multiplayDump-playerWithSlotIndex0.txt"
jd="$dir/whole/join/multiplayDump-playerWithSlotIndex1.txt"
if [ "$host_rc" -ne 0 ] || [ "$join_rc" -ne 0 ]; then
  echo "whole battle: host exit $host_rc, joiner exit $join_rc"
  fail=1
elif [ ! -s "$hd" ] || ! cmp -s "$hd" "$jd"; then
  echo "whole battle: the dumps differ"
  diff "$hd" "$jd" | head -5
  fail=1
elif [ "$(grep -o 'battle ended at frame [0-9]*' "$dir/whole/host.out")" != \
       "$(grep -o 'battle ended at frame [0-9]*' "$dir/whole/join.out")" ]; then
  echo "whole battle: the two ended on different frames"
  fail=1
else
  echo "whole battle: $(grep -o 'battle ended at frame [0-9]*' "$dir/whole/host.out") on both," \
    "$(wc -l <"$hd") equal dump lines"
fi

battle left --die-at 300
hd="$dir/left/host/multiplayDump-playerWithSlotIndex0.txt"
jd="$dir/left/join/multiplayDump-playerWithSlotIndex1.txt"
if [ "$host_rc" -ne 0 ] || [ "$join_rc" -ne 137 ]; then
  echo "joiner left: host exit $host_rc, joiner exit $join_rc (137 expected)"
  fail=1
elif ! grep -q "battle ended.*opponents left 0" "$dir/left/host.out"; then
  echo "joiner left: the host did not end the battle alone"
  fail=1
elif ! cmp -s <(grep -E '^frame=(0|100|200|300) ' "$hd") <(grep -E '^frame=(0|100|200|300) ' "$jd"); then
  echo "joiner left: the dumps differ before the joiner left"
  fail=1
else
  echo "joiner left: the host ended the battle alone; the first 300 frames agree"
fi
exit $fail
