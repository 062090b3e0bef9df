#!/usr/bin/env bash
# The 3D battle in the real window: dravolen-battlewindow starts the game's shell with the battle
# first, on the sample battle whose army 0 is the player's, with a fixed seed, a debug dump and
# frames as fast as they are drawn. The window shows and the battle runs to its end; every digest
# it dumped (every 100 frames) is the one the headless dravolen-battle computes for the same record
# and seed. The victory dialog comes 15 s after the outcome; choosing its first option (go on
# watching) and pressing its button brings up the End button, which ends the battle, and the
# battle asks for mode 7 (after the battle).
source "$(dirname "$0")/lib.sh"

SETUP=Brask/data/bttl/bttl_data_SamplePlayerNearSetup.bsr
# The enemy starts close in front of the player's army; with this seed it falls near frame 1300.
SEED=3

# The battle takes its window to the display's mode: a display of 1024 x 768 keeps the window at
# the size the crops below assume.
e2e_setup 1024x768x24
e2e_start_battle 600 0

# The battle drawn: two pictures of the window some seconds apart. The field between the mini-map
# and the portrait row shows textures, meshes and the armies (many colours and edges) and changes
# as the armies move; the mini-map shows the red dots of army 0's units; the portrait row shows
# the generals. The pictures are taken once the battle runs (its dump holds frame 100). The
# opening view stands close behind the army, which the sample sets at the field's southern edge,
# so the lower half of that view is the edge's skirt: Ctrl with the keypad's minus first takes the
# camera to its farthest zoom, from where the field fills the picture.
e2e_battle_runs || true
xdotool key --window "$WIN" ctrl+KP_Subtract
# A picture of the window, kept as lookN.png; true once it shows the field, the mini-map's dots
# and the portrait row (with the second, once the field has changed since the first).
look() {
  local n=$1
  import -window "$WIN" "$E2E_WORK/look$n.png" || e2e_fail "no picture of the battle window"
  convert "$E2E_WORK/look$n.png" -crop 1024x400+0+220 +repage "$E2E_WORK/field$n.png"
  e2e_look_ok "$E2E_WORK/look$n.png" 1024x400+0+220 1500 8 "the battle" || return 1
  FIELD="$COLOURS colours, $EDGES per mille edges"
  DOTS=$(convert "$E2E_WORK/look$n.png" -crop 120x120+40+40 +repage \
    -fx "(r>0.55&&g<0.3&&b<0.3)?1:0" -format "%[fx:int(mean*w*h)]" info:)
  [ "$DOTS" -ge 5 ] || { LOOK_WRONG="the mini-map shows no unit dots ($DOTS red pixels)"; return 1; }
  e2e_look_ok "$E2E_WORK/look$n.png" 690x125+10+632 300 60 "the portrait row" || return 1
  [ "$n" = 2 ] || return 0
  MOVED=$(compare -metric AE -fuzz 3% "$E2E_WORK/field1.png" "$E2E_WORK/field2.png" null: 2>&1 || true)
  [ "${MOVED%%.*}" -ge 200 ] 2>/dev/null ||
    { LOOK_WRONG="the battle's picture did not change ($MOVED pixels)"; return 1; }
}
# The zoom and the first frames may reach the window a little late, and the armies take a while
# to move: each picture is taken again until it shows what it must, for up to 30 seconds.
for n in 1 2; do
  end=$((SECONDS + 30))
  until look "$n"; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "$LOOK_WRONG (for 30 s)"
    e2e_alive
    sleep 0.2
  done
done
echo "battle drawn: $FIELD, $DOTS dot pixels, $MOVED pixels moved"

# The outcome, then the victory dialog. The frames come as fast as the window draws them, which on
# a software renderer of a busy machine may take minutes.
e2e_battle_leave 450 end
[ "$E2E_RC" -eq 0 ] || e2e_fail "dravolen-battlewindow exited with $E2E_RC"
grep -q "^mode change: 7$" "$E2E_WORK/game_out.txt" ||
  e2e_fail "the End button did not ask for mode 7: $(cat "$E2E_WORK/game_out.txt")"

# The window's digests against the headless battle's, up to the outcome (the headless battle
# stops there; the window's goes on until its dialog closes).
e2e_headless_battle
END=$(sed -E -n 's/^outcome frame=([0-9]+) .*/\1/p' "$E2E_WORK/tool_all.txt")
[ -n "$END" ] || e2e_fail "the headless battle has no outcome by the window's last frame"
grep -E "^frame=[0-9]+ " "$DUMP" | awk -v end="$END" '{split($1, f, "="); if (f[2] < end) print}' \
  >"$E2E_WORK/window.txt"
awk -v end="$END" '{split($1, f, "="); if (f[2] < end) print}' "$E2E_WORK/tool_lines.txt" >"$E2E_WORK/tool.txt"
[ -s "$E2E_WORK/window.txt" ] || e2e_fail "the battle dumped no digest"
cmp -s "$E2E_WORK/window.txt" "$E2E_WORK/tool.txt" ||
  e2e_fail "the window's battle differs from the headless one: $(diff "$E2E_WORK/window.txt" "$E2E_WORK/tool.txt" | head -3)"
echo "battlewindow: ok (outcome at frame $END, $(grep -c . "$E2E_WORK/window.txt") digest values equal; the End button asked for mode 7)"
