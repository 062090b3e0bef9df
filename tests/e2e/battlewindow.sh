#!/usr/bin/env bash
# The 3D battle in the real window: dravolen-battlewindow starts the game's shell with the battle
# first, on the sample battle whose army 0 is the player's, with a fixed seed, a debug dump and
# frames as fast as they are drawn. The window shows and the battle runs to its end; every digest
# it dumped (every 100 frames) is the one the headless dravolen-battle computes for the same record
# and seed. The victory dialog comes 15 s after the outcome; choosing its second option (leave)
# and pressing its button ends the battle, and the battle asks for mode 7 (after the battle).
source "$(dirname "$0")/lib.sh"

WINDOW_GAME="$E2E_BUILD/tests/dravolen-battlewindow"
SETUP=Brask/data/bttl/bttl_data_SamplePlayerNearSetup.bsr
# The enemy starts close in front of the player's army; with this seed it falls near frame 1300.
SEED=3
# Where the victory dialog of the 1024 x 768 window puts its second option and its button.
LEAVE_X=640
LEAVE_Y=635
BUTTON_X=539
BUTTON_Y=722

e2e_sample
e2e_start_display
export DRAVOLEN_MESSAGE_BOXES=log

set +e
(cd "$E2E_WORK" && exec timeout 600 "$WINDOW_GAME" -win --setup "$SETUP" --seed "$SEED" --frame-ms 0 \
  --dump battle_dump.txt >"$E2E_WORK/game_out.txt") &
GAME_PID=$!
set -e

WIN=""
for _ in $(seq 1 200); do
  WIN=$(xdotool search --name "Velmar" 2>/dev/null | head -1 || true)
  [ -n "$WIN" ] && break
  sleep 0.05
done
[ -n "$WIN" ] || e2e_fail "no battle window"

# The battle drawn: two pictures of the window some seconds apart. The field between the mini-map
# and the portrait row shows textures, meshes and the armies (many colours and edges) and changes
# as the armies move; the mini-map shows the red dots of army 0's units. The pictures are taken
# once the battle runs (its dump holds frame 100).
for _ in $(seq 1 600); do
  grep -q "^frame=100 " "$E2E_WORK/battle_dump.txt" 2>/dev/null && break
  sleep 0.1
done
sleep 0.5
import -window "$WIN" "$E2E_WORK/look1.png" || e2e_fail "no picture of the battle window"
sleep 2
import -window "$WIN" "$E2E_WORK/look2.png" || e2e_fail "no second picture of the battle window"
for n in 1 2; do
  convert "$E2E_WORK/look$n.png" -crop 1024x400+0+220 +repage "$E2E_WORK/field$n.png"
  COLOURS=$(convert "$E2E_WORK/field$n.png" -format "%k" info:)
  [ "$COLOURS" -ge 1500 ] || e2e_fail "the battle looks flat ($COLOURS colours)"
  EDGES=$(convert "$E2E_WORK/field$n.png" -colorspace Gray -edge 1 -threshold 6% \
    -format "%[fx:int(1000*mean)]" info:)
  [ "$EDGES" -ge 8 ] || e2e_fail "the battle has few edges ($EDGES per mille)"
  DOTS=$(convert "$E2E_WORK/look$n.png" -crop 120x120+40+40 +repage \
    -fx "(r>0.55&&g<0.3&&b<0.3)?1:0" -format "%[fx:int(mean*w*h)]" info:)
  [ "$DOTS" -ge 5 ] || e2e_fail "the mini-map shows no unit dots ($DOTS red pixels)"
done
MOVED=$(compare -metric AE -fuzz 3% "$E2E_WORK/field1.png" "$E2E_WORK/field2.png" null: 2>&1 || true)
[ "${MOVED%%.*}" -ge 200 ] 2>/dev/null || e2e_fail "the battle's picture did not change ($MOVED pixels)"
echo "battle drawn: $COLOURS colours, $EDGES per mille edges, $DOTS dot pixels, $MOVED pixels moved"

DUMP="$E2E_WORK/battle_dump.txt"
# The outcome: an army has no division left to fight. The frames come as fast as the window draws
# them, which on a software renderer of a busy machine may take minutes.
for _ in $(seq 1 4500); do
  grep -q -E "^frame=[0-9]+ army\[[0-9]\]\.noActiveDivisions=1$" "$DUMP" 2>/dev/null && break
  kill -0 "$GAME_PID" 2>/dev/null || break
  sleep 0.1
done
grep -q -E "^frame=[0-9]+ army\[[0-9]\]\.noActiveDivisions=1$" "$DUMP" || e2e_fail "the battle did not end"
# The dialog comes 15 s after the outcome, which the dump shows within 100 frames.
sleep 15.5
# The window goes as soon as the button is taken, so a click may find it gone: the program's exit
# and its output, checked below, tell whether the dialog closed.
for _ in $(seq 1 10); do
  kill -0 "$GAME_PID" 2>/dev/null || break
  xdotool mousemove --window "$WIN" "$LEAVE_X" "$LEAVE_Y" click 1 2>/dev/null || true
  sleep 0.3
  kill -0 "$GAME_PID" 2>/dev/null || break
  xdotool mousemove --window "$WIN" "$BUTTON_X" "$BUTTON_Y" click 1 2>/dev/null || true
  sleep 0.5
  grep -q "^mode change: " "$E2E_WORK/game_out.txt" && break
done

set +e
wait "$GAME_PID"
RC=$?
set -e
[ "$RC" -eq 0 ] || e2e_fail "dravolen-battlewindow exited with $RC"
grep -q "^mode change: 7$" "$E2E_WORK/game_out.txt" ||
  e2e_fail "closing the victory dialog did not ask for mode 7: $(cat "$E2E_WORK/game_out.txt")"

# The window's digests against the headless battle's, up to the outcome (the headless battle
# stops there; the window's goes on until its dialog closes).
LAST=$(sed -E -n 's/^frame=([0-9]+) .*/\1/p' "$DUMP" | sort -n | uniq | tail -1)
"$E2E_BUILD/dravolen-battle" --data "$E2E_WORK" --setup "$SETUP" --seed "$SEED" \
  --frames "$LAST" --every 100 >"$E2E_WORK/tool_all.txt"
END=$(sed -E -n 's/^outcome frame=([0-9]+) .*/\1/p' "$E2E_WORK/tool_all.txt")
[ -n "$END" ] || e2e_fail "the headless battle has no outcome by frame $LAST"
grep -E "^frame=[0-9]+ " "$DUMP" | awk -v end="$END" '{split($1, f, "="); if (f[2] < end) print}' \
  >"$E2E_WORK/window.txt"
grep -v -E "^(outcome|frame=[0-9]+ result\.)" "$E2E_WORK/tool_all.txt" |
  awk -v end="$END" '{split($1, f, "="); if (f[2] < end) print}' >"$E2E_WORK/tool.txt"
[ -s "$E2E_WORK/window.txt" ] || e2e_fail "the battle dumped no digest"
cmp -s "$E2E_WORK/window.txt" "$E2E_WORK/tool.txt" ||
  e2e_fail "the window's battle differs from the headless one: $(diff "$E2E_WORK/window.txt" "$E2E_WORK/tool.txt" | head -3)"
echo "battlewindow: ok (outcome at frame $END, $(grep -c . "$E2E_WORK/window.txt") digest values equal; victory dialog closed, mode 7 asked for)"
