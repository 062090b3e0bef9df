#!/usr/bin/env bash
# Runs the sample battle with the dravolen-battle of two builds (the optimised and the sanitizer
# build) and compares their digests line by line. Any difference is a determinism fault (an
# uninitialised value, floating-point contraction, an order of evaluation...): the check fails
# and names the first frame and field that differ.
#   scripts/battle_determinism.sh BUILD_A BUILD_B [FRAMES] [EVERY]
# BUILD_A must also hold dravolen-sampledata, which writes the data the battle reads.
set -euo pipefail
A=$1
B=$2
FRAMES=${3:-2000}
EVERY=${4:-100}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

"$A/dravolen-sampledata" "$WORK/data" >/dev/null
"$A/dravolen-battle" --data "$WORK/data" --frames "$FRAMES" --every "$EVERY" >"$WORK/a.txt"
"$B/dravolen-battle" --data "$WORK/data" --frames "$FRAMES" --every "$EVERY" >"$WORK/b.txt"

if cmp -s "$WORK/a.txt" "$WORK/b.txt"; then
  echo "battle digests equal: $FRAMES frames, $(wc -l <"$WORK/a.txt") values"
  exit 0
fi
# The first line that differs (or the first line one of the two lacks).
LINE=$( (diff "$WORK/a.txt" "$WORK/b.txt" || true) | head -1 | grep -Eo '^[0-9]+' || true)
LINE=${LINE:-1}
LA=$(sed -n "${LINE}p" "$WORK/a.txt")
LB=$(sed -n "${LINE}p" "$WORK/b.txt")
ANY=${LA:-$LB}
FRAME=$(echo "$ANY" | sed -E 's/^frame=([0-9]+) .*/\1/')
FIELD=$(echo "$ANY" | sed -E 's/^frame=[0-9]+ ([^=]+)=.*/\1/')
echo "battle digests differ first at frame $FRAME, field $FIELD:"
echo "  $A: ${LA:-<missing>}"
echo "  $B: ${LB:-<missing>}"
exit 1
