#!/usr/bin/env bash
# The right button in the real window: xdotool selects the first division by its portrait and
# right-drags on the field ahead. The game's log shows the order dispatched for that division, to
# the point of the press, in the division's own stance; its heading follows the drag. Before that
# the army panel's drum button beats the morale drum: the battle reports the beat and its general
# speaks in a talk bubble, whose portrait shows in the bubble's area of the window.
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
# The army panel's drum button (Brask: panel origin (645, 6) + (252, 46), 118 x 21) and the army
# order it gives.
DRUM_X=956
DRUM_Y=62
DRUM_ORDER=9

e2e_setup 1024x768x24
e2e_start_battle 600 20 --log-level 50
stop_game() { kill "$GAME_PID" 2>/dev/null || true; wait "$GAME_PID" 2>/dev/null || true; }

LOG="$E2E_WORK/result.txt"
e2e_battle_runs || e2e_fail "the battle does not run"

# The drum: the army order, then the bubble the log places; its area before and after.
import -window "$WIN" "$E2E_WORK/no_bubble.png" || { stop_game; e2e_fail "no picture of the battle window"; }
xdotool mousemove --window "$WIN" "$DRUM_X" "$DRUM_Y" click 1
for _ in $(seq 1 100); do
  grep -q "^talk bubble: text " "$LOG" 2>/dev/null && break
  sleep 0.1
done
grep -q "^dispatched order: army 0 division -1 type $DRUM_ORDER " "$LOG" ||
  { stop_game; e2e_fail "the drum's army order was not dispatched"; }
BUBBLE=$(grep "^talk bubble: text " "$LOG" | head -1 || true)
[ -n "$BUBBLE" ] || { stop_game; e2e_fail "no talk bubble after the drum"; }
echo "battlerightdrag: $BUBBLE"
BX=$(echo "$BUBBLE" | sed -E 's/.* at \(([0-9]+), ([0-9]+)\)$/\1/')
BY=$(echo "$BUBBLE" | sed -E 's/.* at \(([0-9]+), ([0-9]+)\)$/\2/')
# The picture may come a pass after the log line.
for _ in $(seq 1 20); do
  sleep 0.2
  import -window "$WIN" "$E2E_WORK/bubble.png" || { stop_game; e2e_fail "no picture of the bubble"; }
  for n in no_bubble bubble; do
    convert "$E2E_WORK/$n.png" -crop "100x100+$BX+$BY" +repage "$E2E_WORK/area_$n.png"
  done
  SHOWN=$(compare -metric AE -fuzz 3% "$E2E_WORK/area_no_bubble.png" "$E2E_WORK/area_bubble.png" null: 2>&1 || true)
  [ "${SHOWN%%.*}" -ge 3000 ] 2>/dev/null && break
done
[ "${SHOWN%%.*}" -ge 3000 ] 2>/dev/null || { stop_game; e2e_fail "the bubble's area did not change ($SHOWN pixels)"; }

# Select the division (the division panel takes the army panel's place at the top right), then
# press the right button on the field, drag and release.
import -window "$WIN" "$E2E_WORK/unselected.bmp" || { stop_game; e2e_fail "no picture of the battle window"; }
xdotool mousemove --window "$WIN" "$PORTRAIT_X" "$PORTRAIT_Y" click 1
e2e_part_changed selected unselected 380x80+640+0 20
# The drag is the player's gesture, paced as a hand moves: the press, then the pointer 20 pixels
# further every 50 ms, then the release.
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
[ "$(grep -c "^dispatched order: army 0 division [0-9]" "$LOG")" -eq 1 ] ||
  { stop_game; e2e_fail "more than one division order: $(grep "dispatched order" "$LOG")"; }

stop_game
echo "battlerightdrag: ok (the bubble changed $SHOWN pixels of its area)"
