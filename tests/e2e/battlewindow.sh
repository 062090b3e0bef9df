#!/usr/bin/env bash
# The 3D battle in the real window: dravolen-battlewindow starts the game's shell with the battle
# first, on the sample battle whose army 0 is the player's, with a fixed seed and a debug dump.
# The window shows, the battle runs, and every digest it dumps (every 100 frames) is the one the
# headless dravolen-battle computes for the same record and seed.
source "$(dirname "$0")/lib.sh"

WINDOW_GAME="$E2E_BUILD/tests/dravolen-battlewindow"
SETUP=Brask/data/bttl/bttl_data_SamplePlayerSetup.bsr
SEED=20261214

e2e_sample
e2e_start_display
export DRAVOLEN_MESSAGE_BOXES=log

set +e
(cd "$E2E_WORK" && exec timeout 30 "$WINDOW_GAME" -win --seed "$SEED" --dump battle_dump.txt) &
GAME_PID=$!
set -e

WIN=""
for _ in $(seq 1 200); do
  WIN=$(xdotool search --name "Velmar" 2>/dev/null | head -1 || true)
  [ -n "$WIN" ] && break
  sleep 0.05
done
[ -n "$WIN" ] || e2e_fail "no battle window"

set +e
wait "$GAME_PID"
RC=$?
set -e
# The battle is still on when the time is up (124); it must not have failed before.
[ "$RC" -eq 124 ] || e2e_fail "dravolen-battlewindow exited with $RC"

DUMP="$E2E_WORK/battle_dump.txt"
[ -s "$DUMP" ] || e2e_fail "the battle dumped no digest"
# The last frame dumped may have been cut by the time limit: compare the ones before it.
LAST=$(sed -E -n 's/^frame=([0-9]+) .*/\1/p' "$DUMP" | sort -n | uniq | tail -1)
[ "$LAST" -ge 300 ] || e2e_fail "the battle ran only to frame $LAST"
grep -E "^frame=[0-9]+ " "$DUMP" | awk -v last="$LAST" '{split($1, f, "="); if (f[2] < last) print}' \
  >"$E2E_WORK/window.txt"
"$E2E_BUILD/dravolen-battle" --data "$E2E_WORK" --setup "$SETUP" --seed "$SEED" \
  --frames "$LAST" --every 100 | grep -v -E "^(outcome|frame=[0-9]+ result\.)" |
  awk -v last="$LAST" '{split($1, f, "="); if (f[2] < last) print}' >"$E2E_WORK/tool.txt"
cmp -s "$E2E_WORK/window.txt" "$E2E_WORK/tool.txt" ||
  e2e_fail "the window's battle differs from the headless one: $(diff "$E2E_WORK/window.txt" "$E2E_WORK/tool.txt" | head -3)"
echo "battlewindow: ok ($(grep -c . "$E2E_WORK/window.txt") digest values up to frame $((LAST - 100)))"
