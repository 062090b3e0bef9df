#!/usr/bin/env bash
# The castle battle in the real window: dravolen-battlewindow starts the game's shell with the
# sample castle battle first (its clock stands at one in the night, so the picture is dark). Once
# the battle runs, the camera behind the attackers looks north at the castle: the castle's meshes
# (walls, towers, keep and their battlements) fill the top of the field with colours and edges,
# and below them, before the walls, stand the blue army flags of the sample set and the banners of
# the attackers' battalions, and the attackers' camp of tents. The castle's stone shows its
# courses and blocks there at night, and by day in the field's view drawn by dravolen-view3d.
source "$(dirname "$0")/lib.sh"

SETUP=Brask/data/bttl/bttl_data_SampleCastleSetup.bsr
SEED=3

# The battle takes its window to the display's mode: a display of 1024 x 768 keeps the window at
# the size the crops below assume.
e2e_setup 1024x768x24
e2e_start_battle 300 0
e2e_battle_runs || e2e_fail "the castle battle does not run"

# The castle: the field's top band between the mini-map and the buttons. The flags: clearly blue
# pixels on the olive ground before the walls. The window may show the battle's first frames a
# little after the dump has them: pictures are taken until both show, for up to 30 seconds.
castle_shows() {
  import -window "$WIN" "$E2E_WORK/castle.png" || e2e_fail "no picture of the castle battle"
  BLUE=$(convert "$E2E_WORK/castle.png" -crop 600x120+380+160 +repage \
    -fx "(b>r+0.05&&b>g+0.05)?1:0" -format "%[fx:int(mean*w*h)]" info:)
  e2e_look_ok "$E2E_WORK/castle.png" 640x140+230+0 200 15 "the castle area" || return 1
  [ "$BLUE" -ge 200 ] || { LOOK_WRONG="no army flag before the castle ($BLUE blue pixels)"; return 1; }
}
end=$((SECONDS + 30))
until castle_shows; do
  [ "$SECONDS" -lt "$end" ] || e2e_fail "$LOOK_WRONG (for 30 s)"
  e2e_alive
  sleep 0.2
done
# A banner before the castle, lit by the night's light, shows its cloth's picture (its mottle and
# hem), not one flat colour: no colour covers most of a crop inside its cloth.
CLOTH=$(convert "$E2E_WORK/castle.png" -crop 40x20+584+266 +repage -depth 8 txt:- |
  awk 'NR > 1 { n[$3]++ } END { for (c in n) if (n[c] > top) top = n[c]; print top + 0 }')
[ "$CLOTH" -lt 480 ] || e2e_fail "the banner's cloth is one flat colour ($CLOTH of 800 pixels)"
# The camp before the castle: its front tent's canvas, lit as dark as the night makes it, still
# shows the canvas (cream, near grey at night) with its blue stripes, not one blue texel
# stretched over a whole side.
pixels() {
  convert "$E2E_WORK/castle.png" -crop "$1" +repage -fx "$2" -format "%[fx:int(mean*w*h+0.5)]" info:
}
TENT=60x30+400+470
CANVAS=$(pixels "$TENT" "(abs(b-r)<=3/255)?1:0")
STRIPES=$(pixels "$TENT" "(b>r+4/255)?1:0")
[ "$CANVAS" -ge 800 ] && [ "$STRIPES" -ge 100 ] ||
  e2e_fail "the tent shows no striped canvas ($CANVAS canvas and $STRIPES stripe pixels of 1800)"
# Nothing of the flags, banners and tents is drawn in the flat unlit night colour (20, 7, 26).
FLAT=$(pixels 600x300+300+160 "(abs(r*255-20)<1.5&&abs(g*255-7)<1.5&&abs(b*255-26)<1.5)?1:0")
[ "$FLAT" -le 20 ] || e2e_fail "$FLAT pixels before the castle are the flat night colour (20, 7, 26)"
# The south wall's face across the top of the field, as dark as the night makes it, still shows
# its stone: more than a few colours, where a face painted in one stretched texel shows a few.
colours() { convert "$1" -crop "$2" +repage -format "%k" info:; }
NIGHT_WALL=$(colours "$E2E_WORK/castle.png" 200x12+240+68)
[ "$NIGHT_WALL" -ge 9 ] || e2e_fail "the castle's wall is flat at night ($NIGHT_WALL colours)"
kill "$GAME_PID" 2>/dev/null || true
# By day: the castle field seen from the south, its south wall's face across the view below the
# battlements, east of the gate.
(cd "$E2E_WORK" && timeout 60 "$E2E_BUILD/dravolen-view3d" -data "$E2E_WORK" -tilt 20 \
  bttl_data_TerrainData_Brask_C1 "$E2E_WORK/day.bmp") || e2e_fail "no view of the castle field"
DAY_WALL=$(colours "$E2E_WORK/day.bmp" 280x12+530+104)
[ "$DAY_WALL" -ge 150 ] || e2e_fail "the castle's wall is flat by day ($DAY_WALL colours)"
echo "battlecastle: ok ($COLOURS colours, $EDGES per mille edges, $BLUE flag pixels, cloth's most common colour $CLOTH of 800, tent $CANVAS canvas and $STRIPES stripe pixels, wall $NIGHT_WALL colours at night and $DAY_WALL by day)"
