#!/usr/bin/env bash
# The castle battle in the real window: dravolen-battlewindow starts the game's shell with the
# sample castle battle first (its clock stands at one in the night, so the picture is dark). Once
# the battle runs, the camera behind the attackers looks north at the castle: the castle's meshes
# (walls, towers, keep and their battlements) fill the top of the field with colours and edges,
# and below them, before the walls, stand the blue army flags of the sample set.
source "$(dirname "$0")/lib.sh"

SETUP=Brask/data/bttl/bttl_data_SampleCastleSetup.bsr
SEED=3

# The battle takes its window to the display's mode: a display of 1024 x 768 keeps the window at
# the size the crops below assume.
e2e_setup 1024x768x24
e2e_start_battle 300 0
e2e_battle_runs || e2e_fail "the castle battle does not run"
sleep 0.5
import -window "$WIN" "$E2E_WORK/castle.png" || e2e_fail "no picture of the castle battle"
kill "$GAME_PID" 2>/dev/null || true

# The castle: the field's top band between the mini-map and the buttons.
e2e_look "$E2E_WORK/castle.png" 640x140+230+0 200 15 "the castle area"
# The flags: clearly blue pixels on the olive ground before the walls.
BLUE=$(convert "$E2E_WORK/castle.png" -crop 600x120+380+160 +repage \
  -fx "(b>r+0.05&&b>g+0.05)?1:0" -format "%[fx:int(mean*w*h)]" info:)
[ "$BLUE" -ge 200 ] || e2e_fail "no army flag before the castle ($BLUE blue pixels)"
echo "battlecastle: ok ($COLOURS colours, $EDGES per mille edges, $BLUE flag pixels)"
