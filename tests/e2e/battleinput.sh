#!/usr/bin/env bash
# The player commands the battle in the real window: xdotool clicks the first division's portrait,
# the division panel's charge button and a point of the field ahead, toward the enemy. The game's
# log shows the charge dispatched for that division; the battle's digests equal the headless
# battle's (which has no player input) until the order's frame and differ after it; a picture of
# the view, centred on the division by the portrait click, changes as the division charges; and
# the battle still reaches its end dialog, whose leave option asks for mode 7. The battle records
# itself as a replay: the headless battle playing it, the charge on its frame, is the window's
# battle all along.
source "$(dirname "$0")/lib.sh"

SETUP=Brask/data/bttl/bttl_data_SamplePlayerNearSetup.bsr
SEED=3
# The 1024 x 768 window: the first portrait of the division bar (x 10, y 768 - 138), the division
# panel's charge button (Brask: panel origin (645, 6) + (-5, 23), 118 x 21), a field point ahead.
PORTRAIT_X=55
PORTRAIT_Y=690
CHARGE_X=699
CHARGE_Y=39
FIELD_X=512
FIELD_Y=180

e2e_setup 1024x768x24
e2e_start_battle 900 20 --log-level 50 --record Input
LOG="$E2E_WORK/result.txt"
e2e_battle_runs || e2e_fail "the battle does not run"

# Select the division: the view centres on it, and the division panel with its orders shows at
# the top right.
PANEL=380x80+640+0
import -window "$WIN" "$E2E_WORK/unselected.bmp" || e2e_fail "no picture of the battle window"
xdotool mousemove --window "$WIN" "$PORTRAIT_X" "$PORTRAIT_Y" click 1
e2e_part_changed selected unselected "$PANEL" 20
import -window "$WIN" "$E2E_WORK/before.png" || e2e_fail "no picture of the battle window"
# Charge, then the target on the field; the mouse leaves the field once the order is given.
xdotool mousemove --window "$WIN" "$CHARGE_X" "$CHARGE_Y" click 1
e2e_part_changed charging selected "$PANEL" 20
xdotool mousemove --window "$WIN" "$FIELD_X" "$FIELD_Y" click 1
e2e_wait_line "$LOG" "^dispatched order: army 0 division [0-9]* type 1 " 20 "dispatched charge order"
xdotool mousemove --window "$WIN" 512 400
LINE=$(grep "^dispatched order: army 0 division [0-9]* type 1 " "$LOG" | head -1 || true)
[ -n "$LINE" ] || e2e_fail "no charge was dispatched: $(grep "dispatched order" "$LOG" | head -3)"
ORDER_FRAME=$(echo "$LINE" | sed -E 's/.* frame ([0-9]+) .*/\1/')
echo "battleinput: $LINE"
# The division's area in the middle of the view changes as it charges: pictures are taken until
# it has, for up to 30 seconds.
convert "$E2E_WORK/before.png" -crop 500x300+262+170 +repage "$E2E_WORK/area_before.png"
end=$((SECONDS + 30))
while :; do
  import -window "$WIN" "$E2E_WORK/after.png" || e2e_fail "no second picture of the battle window"
  convert "$E2E_WORK/after.png" -crop 500x300+262+170 +repage "$E2E_WORK/area_after.png"
  MOVED=$(compare -metric AE -fuzz 3% "$E2E_WORK/area_before.png" "$E2E_WORK/area_after.png" null: 2>&1 || true)
  [ "${MOVED%%.*}" -ge 500 ] 2>/dev/null && break
  [ "$SECONDS" -lt "$end" ] || e2e_fail "the division's area did not change ($MOVED pixels in 30 s)"
  e2e_alive
  sleep 0.2
done

# The end: an army has no division left to fight, then the dialog 15 s later.
e2e_battle_leave 600
[ "$E2E_RC" -eq 0 ] || e2e_fail "dravolen-battlewindow exited with $E2E_RC"
grep -q "^mode change: 7$" "$E2E_WORK/game_out.txt" ||
  e2e_fail "closing the end dialog did not ask for mode 7: $(cat "$E2E_WORK/game_out.txt")"

# The headless battle has no player: the same battle until the order's frame, another after it.
e2e_headless_battle
awk -v f="$ORDER_FRAME" '/^frame=/ {split($1, a, "="); if (a[2] < f) print}' "$DUMP" >"$E2E_WORK/w_before.txt"
awk -v f="$ORDER_FRAME" '/^frame=/ {split($1, a, "="); if (a[2] < f) print}' "$E2E_WORK/tool_lines.txt" \
  >"$E2E_WORK/t_before.txt"
[ -s "$E2E_WORK/w_before.txt" ] || e2e_fail "no digest before the order"
cmp -s "$E2E_WORK/w_before.txt" "$E2E_WORK/t_before.txt" ||
  e2e_fail "the battle differs before the order: $(diff "$E2E_WORK/w_before.txt" "$E2E_WORK/t_before.txt" | head -3)"
AFTER=$((ORDER_FRAME + 100))
awk -v f="$AFTER" '/^frame=/ {split($1, a, "="); if (a[2] >= f && a[2] < f + 100) print}' "$DUMP" >"$E2E_WORK/w_after.txt"
awk -v f="$AFTER" '/^frame=/ {split($1, a, "="); if (a[2] >= f && a[2] < f + 100) print}' \
  "$E2E_WORK/tool_lines.txt" >"$E2E_WORK/t_after.txt"
[ -s "$E2E_WORK/w_after.txt" ] || e2e_fail "no digest after the order"
if cmp -s "$E2E_WORK/w_after.txt" "$E2E_WORK/t_after.txt"; then
  e2e_fail "the charge changed nothing in the battle"
fi
# The headless battle of the recorded replay: the window's battle up to the outcome (the headless
# battle stops there; the window's goes on until its dialog closes).
REPLAY=$(cd "$E2E_WORK" && find . -iname Input.rpd | head -1)
[ -n "$REPLAY" ] || e2e_fail "the battle wrote no replay"
LAST=$(sed -E -n 's/^frame=([0-9]+) .*/\1/p' "$DUMP" | sort -n | uniq | tail -1)
"$E2E_BUILD/dravolen-battle" --data "$E2E_WORK" --replay "${REPLAY#./}" --frames "$LAST" --every 100 \
  >"$E2E_WORK/replay_all.txt"
END=$(sed -E -n 's/^outcome frame=([0-9]+) over=1 .*/\1/p' "$E2E_WORK/replay_all.txt")
[ -n "$END" ] || e2e_fail "the replayed battle has no outcome by the window's last frame"
awk -v end="$END" '/^frame=/ {split($1, f, "="); if (f[2] < end) print}' "$DUMP" >"$E2E_WORK/w_all.txt"
grep -v -E "^(outcome|frame=[0-9]+ result\.)" "$E2E_WORK/replay_all.txt" |
  awk -v end="$END" '{split($1, f, "="); if (f[2] < end) print}' >"$E2E_WORK/r_all.txt"
cmp -s "$E2E_WORK/w_all.txt" "$E2E_WORK/r_all.txt" ||
  e2e_fail "the replayed battle differs from the window's: $(diff "$E2E_WORK/w_all.txt" "$E2E_WORK/r_all.txt" | head -3)"
echo "battleinput: ok (charge at frame $ORDER_FRAME, $MOVED pixels of its area changed, the battle differs from then on, end dialog closed, mode 7 asked for, the replay's $(grep -c . "$E2E_WORK/w_all.txt") digest values to the outcome at frame $END equal)"
