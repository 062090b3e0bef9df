#!/bin/bash
# Two processes of dravolen-mpbattle fight network battles on 127.0.0.1, each in a copy of the
# sample data, with their debug dumps switched on (--dump; the dump is off by default):
# - whole: the joiner's battle screen comes up 3 s after the host's; the battle starts within 2 s
#   of both being ready (built and their first ready message sent), both end it on one frame and their dumps agree line by line;
# - left: the joiner leaves without a word at frame 300: the host is told, goes on with that army
#   under the computer's control and ends the battle;
# - desync: the joiner makes one draw of its own at frame 400: both report the desync with its
#   frame within a few frames and exit with the desync status 3;
# - stop-join, stop-host: one process is stopped for 7 s at frame 200: the other shows that it
#   waits, both go on in step and end on one frame with equal dumps;
# - end-late-host, end-late-join: the host has ended the battle (on frame 350) and one side falls
#   behind: it steps no frame from frame 341 until the other, who ordered a retreat due at frame
#   345, has ended the battle and left the session; it then plays the last frames alone and ends
#   the same battle;
# - stall-past-limit: the same stop with the session's limit of silence at 3 s: only the host
#   plays on (the joiner's army under the computer), the joiner ends its battle;
# - refused-frame, foreign-order: the joiner's record of one turn holds an order the host cannot
#   read (a target far off any battlefield) or may not take (for the host's army): the host merges
#   that turn without it and both end on one frame with equal dumps;
# - false-desync: the joiner claims a desync at a frame neither has played: the host ignores it
#   and both end on one frame with equal dumps;
# - data-differs: the joiner's unit-type table differs in one value (a morale one higher, an
#   attack 30 higher): both find the battles differ and exit with the desync status 3.
# Everything is bounded in time.
#   run.sh PROGRAM SAMPLE_DATA_DIR
set -u
prog="$1"
sample="$2"
# Each process gets a working copy of the set that never changes it (the data tool's mirror).
mirror="$(cd "$(dirname "$prog")/.." && pwd)/dravolen-sampledata"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Runs one battle: battle NAME "HOST OPTIONS" "JOINER OPTIONS" [SIDE TO STOP]. The side to stop
# (host or join) is stopped for 7 s once it printed "reached frame". Sets host_rc and join_rc.
battle() {
  local name=$1 host_args=$2 join_args=$3 stop=${4:-}
  rm -rf "$dir/$name"
  mkdir -p "$dir/$name"
  "$mirror" --mirror "$sample" "$dir/$name/host"
  "$mirror" --mirror "$sample" "$dir/$name/join"
  # shellcheck disable=SC2086
  timeout 240 "$prog" host "$dir/$name/port" "$dir/$name/host" --dump $host_args >"$dir/$name/host.out" 2>&1 &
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
  # shellcheck disable=SC2086
  timeout 240 "$prog" join "$(cat "$dir/$name/port")" "$dir/$name/join" --dump $join_args >"$dir/$name/join.out" 2>&1 &
  local join_pid=$!
  if [ -n "$stop" ]; then
    local victim=$host_pid
    [ "$stop" = join ] && victim=$join_pid
    for _ in $(seq 1 1200); do
      grep -qs "reached frame" "$dir/$name/$stop.out" && break
      sleep 0.1
    done
    # The program itself, not the timeout that runs it.
    local pid
    pid=$(pgrep -P "$victim" | head -1)
    if [ -n "$pid" ] && grep -q "reached frame" "$dir/$name/$stop.out"; then
      kill -STOP "$pid"
      sleep 7
      kill -CONT "$pid"
      echo "$name: the $stop process was stopped for 7 s"
    else
      echo "$name: the $stop process never reached the frame to stop at"
    fi
  fi
  wait "$join_pid"
  join_rc=$?
  wait "$host_pid"
  host_rc=$?
  cat "$dir/$name/host.out" "$dir/$name/join.out"
}

ended_at() { grep -o 'battle ended at frame [0-9]*' "$dir/$1/$2.out"; }
wall() { grep -o "$2 at [0-9]*" "$dir/$1/$3.out" | grep -o '[0-9]*$'; }

# Both ended the battle with exit 0, on one frame, with equal dumps.
same_battle() {
  local name=$1
  local hd="$dir/$name/host/multiplayDump-playerWithSlotIndex0.txt"
  local jd="$dir/$name/join/multiplayDump-playerWithSlotIndex1.txt"
  if [ "$host_rc" -ne 0 ] || [ "$join_rc" -ne 0 ]; then
    echo "$name: host exit $host_rc, joiner exit $join_rc"
  elif [ ! -s "$hd" ] || ! cmp -s "$hd" "$jd"; then
    echo "$name: the dumps differ"
    diff "$hd" "$jd" | head -5
  elif [ -z "$(ended_at "$name" host)" ] || [ "$(ended_at "$name" host)" != "$(ended_at "$name" join)" ]; then
    echo "$name: the two ended on different frames"
  else
    echo "$name: $(ended_at "$name" host) on both, $(wc -l <"$hd") equal dump lines"
    return 0
  fi
  return 1
}

fail=0
battle whole "" "--start-delay 3000"
same_battle whole || fail=1
ready=$(( $(wall whole ready host) > $(wall whole ready join) ? $(wall whole ready host) : $(wall whole ready join) ))
started=$(( $(wall whole started host) > $(wall whole started join) ? $(wall whole started host) : $(wall whole started join) ))
if [ $((started - ready)) -ge 2000 ]; then
  echo "whole battle: started $((started - ready)) ms after both were ready"
  fail=1
else
  echo "whole battle: started $((started - ready)) ms after both were ready"
fi

battle left "" "--die-at 300"
hd="$dir/left/host/multiplayDump-playerWithSlotIndex0.txt"
jd="$dir/left/join/multiplayDump-playerWithSlotIndex1.txt"
if [ "$host_rc" -ne 0 ] || [ "$join_rc" -ne 137 ]; then
  echo "joiner left: host exit $host_rc, joiner exit $join_rc (137 expected)"
  fail=1
elif ! grep -q "battle ended.*opponents left 0" "$dir/left/host.out"; then
  echo "joiner left: the host did not end the battle alone"
  fail=1
elif ! grep -q "host: notice .*PLAYER_LEFT" "$dir/left/host.out"; then
  echo "joiner left: the host's player was not told"
  fail=1
elif ! cmp -s <(grep -E '^frame=(0|100|200|300) ' "$hd") <(grep -E '^frame=(0|100|200|300) ' "$jd"); then
  echo "joiner left: the dumps differ before the joiner left"
  fail=1
else
  echo "joiner left: the host was told and ended the battle alone; the first 300 frames agree"
fi

battle desync "" "--extra-draw-at 400"
for side in host join; do
  frame=$(grep -o "$side: desync at frame [0-9]*" "$dir/desync/$side.out" | grep -o '[0-9]*$')
  rc=$host_rc
  [ "$side" = join ] && rc=$join_rc
  if [ "$rc" -ne 3 ] || [ -z "$frame" ] || [ "$frame" -lt 400 ] || [ "$frame" -gt 420 ]; then
    echo "desync: the $side exited $rc (3 expected) and reported frame ${frame:-none} (400 to 420 expected)"
    fail=1
  elif ! grep -q "$side: notice .*DESYNC" "$dir/desync/$side.out"; then
    echo "desync: the $side's player was not told"
    fail=1
  else
    echo "desync: the $side reported it at frame $frame"
  fi
done

for side in join host; do
  other=host
  [ "$side" = host ] && other=join
  if [ "$side" = join ]; then
    battle "stop-$side" "--end-at 600" "--mark-at 200" "$side"
  else
    battle "stop-$side" "--end-at 600 --mark-at 200" "" "$side"
  fi
  same_battle "stop-$side" || fail=1
  if ! grep -q "$other: notice .*WAITING" "$dir/stop-$side/$other.out"; then
    echo "stop-$side: the $other's player was not shown the wait"
    fail=1
  fi
done

# The peer that ends the battle first leaves while the other still has frames to play: the
# other's last frames carry out the orders both agreed on, and its army stays with its player.
battle end-late-host "--end-at 300 --hold-at 341" "--order-at 340"
same_battle end-late-host || fail=1
battle end-late-join "--end-at 300 --order-at 340" "--hold-at 341"
same_battle end-late-join || fail=1

# Stopped past the session's limit of silence (3 s here): the host drops the joiner and goes on
# with its army under the computer, telling its player; the joiner, awake again, finds itself
# dropped and ends its battle as a lost connection (status 4). Never two battles.
battle stall-past-limit "--end-at 600 --idle-limit 3000" "--mark-at 200 --idle-limit 3000" join
if [ "$host_rc" -ne 0 ] || [ "$join_rc" -ne 4 ]; then
  echo "stall past the limit: host exit $host_rc (0 expected), joiner exit $join_rc (4 expected)"
  fail=1
elif ! grep -q "host: notice .*PLAYER_LEFT" "$dir/stall-past-limit/host.out" ||
     ! grep -q "battle ended.*opponents left 0" "$dir/stall-past-limit/host.out"; then
  echo "stall past the limit: the host did not tell its player and end the battle alone"
  fail=1
else
  echo "stall past the limit: the host went on alone and told its player; the joiner ended its battle"
fi
# Records one side must refuse, and a claim it must not believe: none of them stops or ends the
# battle.
battle refused-frame "--end-at 400" "--far-order-at 90"
same_battle refused-frame || fail=1
grep -q "orders of frame [0-9]* do not read" "$dir/refused-frame/host/result.txt" ||
  { echo "refused-frame: the host did not refuse the record"; fail=1; }
battle foreign-order "--end-at 400" "--foreign-order-at 90"
same_battle foreign-order || fail=1
grep -q "named 1 orders it may not give" "$dir/foreign-order/host/result.txt" ||
  { echo "foreign-order: the host did not leave the order out"; fail=1; }
battle false-desync "--end-at 400" "--false-desync-at 90"
same_battle false-desync || fail=1
grep -q "differ at frame 99999, which this one has no sample of: ignored" "$dir/false-desync/host/result.txt" ||
  { echo "false-desync: the host did not ignore the claim"; fail=1; }
for change in 73:morale:1401 73:attack:130; do
  battle data-differs "--end-at 400" "--unit-value $change"
  for side in host join; do
    rc=$host_rc
    [ "$side" = join ] && rc=$join_rc
    if [ "$rc" -ne 3 ] || ! grep -q "$side: notice .*DESYNC" "$dir/data-differs/$side.out"; then
      echo "data-differs ($change): the $side exited $rc (3 expected) or its player was not told"
      fail=1
    else
      echo "data-differs ($change): the $side found $(grep -o "desync at frame [0-9]*" "$dir/data-differs/$side.out")"
    fi
  done
done
exit $fail
