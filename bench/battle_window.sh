#!/usr/bin/env bash
# The battle a player watches, in the real window: the game's shell with the four-army battle of
# the sample set (tests/dravolen-battlewindow, computer armies, seed 1, the game speed of the
# options) on a virtual display of the given size, which the battle's window takes as its screen
# mode, pinned to the given processors. The game writes the times of its own buffer swaps
# (DRAVOLEN_SWAP_TIMES); of the seconds after the first five, the intervals between swaps give
# the frame rate, the median and the 95th percentile, and the process time per frame (the
# window's memory is battle_memory.sh's). Yardstick: the display's period of 16.7 ms
# (a frame within it is a frame at 60 a second).
# Usage: bench/battle_window.sh BUILD_DIR [WIDTHxHEIGHT] [CPUS] [SECONDS]
#   WIDTHxHEIGHT  the display's size, default 1024x768
#   CPUS          processors for taskset -c, default 0,1 (LP_NUM_THREADS, the software
#                 rasteriser's threads, is the count given unless set)
#   SECONDS       seconds measured after the first five, default 30
source "$(dirname "$0")/../tests/e2e/lib.sh"

SIZE=${2:-1024x768}
CPUS=${3:-0,1}
MEASURED=${4:-30}
SETUP=Brask/data/bttl/bttl_data_SampleBattleSetup4.bsr
SWAPS="$E2E_WORK/swaps.txt"
: "${LP_NUM_THREADS:=$(echo "$CPUS" | awk -F, '{print NF}')}"
export LP_NUM_THREADS

e2e_setup "${SIZE}x24"
DRAVOLEN_SWAP_TIMES="$SWAPS" e2e_start $((MEASURED + 120)) taskset -c "$CPUS" \
  "$E2E_BUILD/tests/dravolen-battlewindow" -win --setup "$SETUP" --seed 1 >"$E2E_WORK/game_out.txt"
e2e_wait_window 60 battle
# The battle runs once its window swaps frames.
end=$((SECONDS + 60))
until [ -s "$SWAPS" ]; do
  [ "$SECONDS" -lt "$end" ] || e2e_fail "no frame swapped in 60 s"
  e2e_alive
  sleep 0.2
done
sleep $((MEASURED + 5))
kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
# The first five seconds after the first swap are left out (loading, the first frames' uploads);
# the log is buffered, so its last second may be missing.
python3 - "$SWAPS" "$SIZE" "$CPUS" "$MEASURED" <<'PY'
import sys
path, size, cpus, span = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
rows = [tuple(map(int, line.split())) for line in open(path) if len(line.split()) == 2]
t0 = rows[0][0]
kept = [r for r in rows if t0 + 5e9 <= r[0] <= t0 + (5 + span) * 1e9]
if len(kept) < 3:
    sys.exit(f"battle_window: too few frames ({len(kept)})")
d = sorted((b[0] - a[0]) / 1e6 for a, b in zip(kept, kept[1:]))
m = len(d)
print(f"battle_window {size} cpus={cpus} frames={m} "
      f"fps={m / ((kept[-1][0] - kept[0][0]) / 1e9):.1f} median_ms={d[(m - 1) // 2]:.1f} "
      f"p95_ms={d[min(m - 1, int(m * 0.95))]:.1f} max_ms={d[-1]:.1f} "
      f"within_period={100 * sum(x <= 16.7 for x in d) / m:.0f}% "
      f"cpu_ms_per_frame={(kept[-1][1] - kept[0][1]) / 1e6 / m:.1f}")
PY
