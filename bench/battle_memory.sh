#!/usr/bin/env bash
# The four-army battle window's memory: the battle's test program on a virtual display of
# 1280 x 1024 fights the four-army sample battle with a fixed seed; once it has run for 20 seconds
# (counted from its first digest in the debug dump, frame 100) its resident size (VmRSS) and its
# peak so far (VmHWM) are read from /proc and printed in MiB and decimal MB. A yardstick of its own:
# the figure is compared with the 350 MB the battle window may hold at its peak, not with another
# program.
# Usage: bench/battle_memory.sh BUILD_DIR [SECONDS]
# SECONDS (20 unless given) is how long the battle runs before the figures are read.
source "$(dirname "$0")/../tests/e2e/lib.sh"

SETUP=Brask/data/bttl/bttl_data_SampleBattleSetup4.bsr
SEED=1
WAIT=${2:-20}

e2e_setup 1280x1024x24
DUMP="$E2E_WORK/battle_dump.txt"
e2e_start 300 "$E2E_BUILD/tests/dravolen-battlewindow" -win --setup "$SETUP" --seed "$SEED" \
  --dump battle_dump.txt >"$E2E_WORK/game_out.txt"
e2e_wait_window 60 battle
e2e_battle_runs || e2e_fail "the battle dumped no frame 100 within a minute"
sleep "$WAIT"
e2e_alive
# timeout's child is the battle program.
game=$(pgrep -P "$GAME_PID" | head -1)
[ -n "$game" ] || e2e_fail "no battle process under $GAME_PID"
rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$game/status")
hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$game/status")
frame=$(sed -E -n 's/^frame=([0-9]+) .*/\1/p' "$DUMP" | sort -n | tail -1)
# /proc gives KiB: the figures in MiB and in decimal MB, the limit being 350 MB (333.8 MiB).
printf 'four-army battle window after %d s (frame %s): rss_mib=%d rss_mb=%d peak_mib=%d peak_mb=%d (limit 350 MB at the peak)\n' \
  "$WAIT" "${frame:-?}" $((rss / 1024)) $((rss * 1024 / 1000000)) $((hwm / 1024)) $((hwm * 1024 / 1000000))
