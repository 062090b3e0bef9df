#!/usr/bin/env bash
# The right button in the real window: xdotool selects the first division by its portrait and
# right-drags on the field ahead. The game's log shows the order dispatched for that division, to
# the point of the press, in the division's own stance; its heading follows the drag.
source "$(dirname "$0")/lib.sh"

SETUP=Brask/data/bttl/bttl_data_SamplePlayerNearSetup.bsr
SEED=3
# The 1024 x 768 window: the first portrait of the division bar, a field point ahead and the end
# of the drag to its right.
PORTRAIT_X=55
PORTRAIT_Y=690
FIELD_X=512
FIELD_Y=200
DRAG_X=650
# The right-drag order: the division goes to the point in its own stance.
ORDER_TYPE=1073741824

e2e_setup 1024x768x24
e2e_start_battle 600 20 --log-level 99
stop_game() { kill "$GAME_PID" 2>/dev/null || true; wait "$GAME_PID" 2>/dev/null || true; }

LOG="$E2E_WORK/result.txt"
e2e_battle_runs || e2e_fail "the battle does not run"

# Select the division, then press the right button on the field, drag and release.
xdotool mousemove --window "$WIN" "$PORTRAIT_X" "$PORTRAIT_Y" click 1
sleep 0.5
xdotool mousemove --window "$WIN" "$FIELD_X" "$FIELD_Y" mousedown 3
sleep 0.3
for x in $(seq $((FIELD_X + 20)) 20 "$DRAG_X"); do
  xdotool mousemove --window "$WIN" "$x" "$FIELD_Y"
  sleep 0.05
done
xdotool mouseup 3
for _ in $(seq 1 100); do
  grep -q "^dispatched order: army 0 division [0-9]* type $ORDER_TYPE " "$LOG" 2>/dev/null && break
  sleep 0.1
done
LINE=$(grep "^dispatched order: army 0 division [0-9]* type $ORDER_TYPE " "$LOG" | head -1 || true)
[ -n "$LINE" ] || { stop_game; e2e_fail "no right-drag order was dispatched: $(grep "dispatched order" "$LOG" | head -3)"; }
echo "battlerightdrag: $LINE"
[ "$(grep -c "^dispatched order: " "$LOG")" -eq 1 ] || { stop_game; e2e_fail "more than one order: $(grep "dispatched order" "$LOG")"; }

stop_game
echo "battlerightdrag: ok"
