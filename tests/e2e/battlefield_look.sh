#!/usr/bin/env bash
# The sample battlefields as the OpenGL renderer draws them (dravolen-view3d on a virtual
# display): each view must show the drawn textures and meshes, not flat colour: many colours, and
# edges (neighbouring pixels that differ clearly) over a good part of the picture.
source "$(dirname "$0")/lib.sh"

e2e_sample
e2e_start_display

for field in bttl_data_TerrainData_Brask_F1 bttl_data_TerrainData_Brask_C1; do
  OUT="$E2E_WORK/$field.bmp"
  (cd "$E2E_WORK" && timeout 60 "$E2E_BUILD/dravolen-view3d" -data "$E2E_WORK" -tilt 20 \
    "$field" "$OUT") || e2e_fail "no view of $field"
  COLOURS=$(convert "$OUT" -format "%k" info:)
  [ "$COLOURS" -ge 1500 ] || e2e_fail "$field looks flat ($COLOURS colours)"
  # Share of pixels on an edge, in thousandths.
  EDGES=$(convert "$OUT" -colorspace Gray -edge 1 -threshold 6% -format "%[fx:int(1000*mean)]" info:)
  [ "$EDGES" -ge 8 ] || e2e_fail "$field has few edges ($EDGES per mille)"
  echo "$field: $COLOURS colours, $EDGES per mille edges"
done
echo "battlefield_look: ok"
