#!/usr/bin/env bash
# Orders at the castle in the real game, as a player gives them: from the main menu Ctrl+L, the
# number 1 and Enter start quick battle 1, the castle battle, whose deployment screen's Deploy and
# Enter start the battle with the player's army of two divisions before the castle and the
# defenders' inside it. A click on the first division's portrait and a Ctrl+click on the second
# select both; C and a click on the castle in the mini-map charge them at it: within 20 seconds the
# battle's dump has each of them under a charge and nearer the castle. Then a click on the mini-map
# just before the gate takes the view there: the 3D view shows the gate and the wall above the
# road, not a black screen or the inside of a mesh.
source "$(dirname "$0")/lib.sh"

# The battle's digests every 100 frames, which the game writes with the debug dump switched on.
export DRAVOLEN_DEBUG_DUMP=1
DUMP="$E2E_WORK/BattleDump.txt"
# The 1024 x 768 window: the division bar's portraits, the mini-map's inner square (x and y
# 38..162 for the whole 8000 x 8000 field, north up), the 3D view clear of the interface (right
# of the mini-map, below the division panel at the top right and above the division bar), and
# that panel.
PORTRAITS="55 140"
PORTRAIT_Y=690
CASTLE_X=100 CASTLE_Y=62        # the keep's court: field (3990, 1540)
GATE_X=100 GATE_Y=81            # the road just before the gate: field (3990, 2770)
VIEW=790x504+234+96
PANEL=380x80+640+0
# The castle's middle on the field, which the charge goes for.
KEEP_X=4000 KEEP_Y=1360

e2e_setup 1024x768x24
e2e_start_game 300 >"$E2E_WORK/game_out.txt" 2>&1
e2e_quick_battle_deployment 1
e2e_deploy_into_battle
e2e_window_size 1024x768 "the battle's window"
e2e_battle_runs || e2e_fail "the battle writes no dump"

last_frame() { sed -E -n 's/^frame=([0-9]+) .*/\1/p' "$DUMP" | tail -1; }
# The dump's value of army 0's division N at frame F: "position" (x,y) or "order" (type x,y).
division() {
  sed -E -n "s/^frame=$1 army\[0\]\.division\[$2\]\.$3=//p" "$DUMP" | head -1
}
# The rounded distance from "x,y" to the castle's middle.
to_keep() {
  echo "$1" | awk -F, -v x="$KEEP_X" -v y="$KEEP_Y" '{ printf "%d", sqrt(($1 - x) ^ 2 + ($2 - y) ^ 2) + 0.5 }'
}
# The mean brightness (0..255) of the 3D view in the screenshot NAME.
brightness() {
  convert "$E2E_WORK/$1.bmp" -crop "$VIEW" +repage -colorspace Gray -format "%[fx:int(mean*255+0.5)]" info:
}

e2e_shot opening 200
OPENING=$(brightness opening)

# Both divisions: the first portrait's alone (the division panel replaces the army's), then the
# second added with Ctrl.
first=1
for x in $PORTRAITS; do
  if [ -n "$first" ]; then
    xdotool mousemove --window "$WIN" "$x" "$PORTRAIT_Y" click 1
    e2e_part_changed selected opening "$PANEL" 20
    first=""
  else
    xdotool keydown ctrl mousemove --window "$WIN" "$x" "$PORTRAIT_Y" click 1 keyup ctrl
  fi
  sleep 0.3
done
xdotool mousemove --window "$WIN" 512 400
e2e_alive

# The army's divisions as the battle starts.
START=$(last_frame)
DIVISIONS=""
for d in 0 1 2 3 4 5 6 7; do
  if [ -n "$(division "$START" "$d" position)" ]; then DIVISIONS="$DIVISIONS $d"; fi
done
# shellcheck disable=SC2086
[ "$(echo $DIVISIONS | wc -w)" = "$(echo $PORTRAITS | wc -w)" ] ||
  e2e_fail "the player's army has the divisions$DIVISIONS at frame $START, not one a portrait"

# Charge, then the castle in the mini-map.
xdotool key --window "$WIN" c
sleep 0.3
xdotool mousemove --window "$WIN" "$CASTLE_X" "$CASTLE_Y" click 1
xdotool mousemove --window "$WIN" 512 400

# Every division under a charge (order type 1) and nearer the castle by at least 100 than at its
# start; for up to 20 seconds.
charged_and_nearer() {
  local now d order before after
  now=$(last_frame)
  MOVED=""
  for d in $DIVISIONS; do
    order=$(division "$now" "$d" order)
    before=$(to_keep "$(division "$START" "$d" position)")
    after=$(to_keep "$(division "$now" "$d" position)")
    MOVED="$MOVED division $d: order ${order%% *}, $before -> $after;"
  done
  for d in $DIVISIONS; do
    order=$(division "$now" "$d" order)
    [ "${order%% *}" = 1 ] || return 1
    before=$(to_keep "$(division "$START" "$d" position)")
    after=$(to_keep "$(division "$now" "$d" position)")
    [ $((before - after)) -ge 100 ] || return 1
  done
}
end=$((SECONDS + 20))
until charged_and_nearer; do
  [ "$SECONDS" -lt "$end" ] ||
    e2e_fail "the divisions did not charge nearer the castle in 20 s (frame $START to $(last_frame)):$MOVED"
  e2e_alive
  sleep 0.5
done
echo "siege: from frame $START to $(last_frame):$MOVED"

# The view before the gate: the mini-map click centres it there. The battle starts in the dim
# light of an early winter's hour, so the view is measured against the opening one.
e2e_grab before_gate
xdotool mousemove --window "$WIN" "$GATE_X" "$GATE_Y" click 1
xdotool mousemove --window "$WIN" 512 400
e2e_changed gate before_gate 15
sleep 1
e2e_shot gate 200
GATE=$(brightness gate)
if [ "$GATE" -lt 5 ] || [ $((2 * GATE)) -lt "$OPENING" ]; then
  e2e_fail "the view before the gate is near black (brightness $GATE, the opening view's $OPENING)"
fi
# The inside of a mesh, or the black screen, shows a handful of colours; the dark wall and road
# before the gate some hundreds.
COLOURS=$(convert "$E2E_WORK/gate.bmp" -crop "$VIEW" +repage -format "%k" info:)
[ "$COLOURS" -ge 100 ] || e2e_fail "the view before the gate is flat ($COLOURS colours)"
kill "$GAME_PID" 2>/dev/null || true
echo "siege: ok (brightness before the gate $GATE, at the opening $OPENING; $COLOURS colours)"
