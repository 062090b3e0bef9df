#!/usr/bin/env bash
# Runs the sample campaign with the dravolen-campaign of two builds (the optimised and the
# sanitizer build) and compares their digests line by line. Any difference is a determinism fault
# (an uninitialised value, floating-point contraction, an order of evaluation...): the check fails
# and names the first turn and field that differ. Then it checks that a campaign saved after some
# cycles and loaded again is saved with the same size, and with the same bytes from then on.
#   scripts/campaign_determinism.sh BUILD_A BUILD_B [TURNS]
# BUILD_A must also hold dravolen-sampledata, which writes the data the campaign reads.
set -euo pipefail
A=$1
B=$2
TURNS=${3:-24}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

if [ -f "$A/test-sample.stamp" ] && [ "$A/test-sample.stamp" -nt "$A/dravolen-sampledata" ]; then
  "$A/dravolen-sampledata" --mirror "$A/test-sample" "$WORK/data"
else
  "$A/dravolen-sampledata" "$WORK/data" >/dev/null
fi

"$A/dravolen-campaign" --data "$WORK/data" --turns "$TURNS" --save "$WORK/a.ste" >"$WORK/a.txt"
"$B/dravolen-campaign" --data "$WORK/data" --turns "$TURNS" --save "$WORK/b.ste" >"$WORK/b.txt"
if ! cmp -s "$WORK/a.txt" "$WORK/b.txt"; then
  LINE=$( (diff "$WORK/a.txt" "$WORK/b.txt" || true) | head -1 | grep -Eo '^[0-9]+' || true)
  LINE=${LINE:-1}
  LA=$(sed -n "${LINE}p" "$WORK/a.txt")
  LB=$(sed -n "${LINE}p" "$WORK/b.txt")
  ANY=${LA:-$LB}
  TURN=$(echo "$ANY" | sed -E 's/^turn=([0-9]+) .*/\1/')
  FIELD=$(echo "$ANY" | sed -E 's/^turn=[0-9]+ ([^=]+)=.*/\1/')
  echo "campaign digests differ first at turn $TURN, field $FIELD:"
  echo "  $A: ${LA:-<missing>}"
  echo "  $B: ${LB:-<missing>}"
  exit 1
fi
if ! cmp -s "$WORK/a.ste" "$WORK/b.ste"; then
  echo "the campaigns saved after $TURNS cycles differ between $A and $B"
  exit 1
fi
# Loading runs the campaign's repair pass, which starts every nation's intelligence afresh (the
# computer players' war targets and problem words are rebuilt each turn): the first reload may
# differ there, and only there; from then on a load and a save keep every byte.
"$A/dravolen-campaign" --data "$WORK/data" --load "$WORK/a.ste" --turns 0 --save "$WORK/c.ste" \
  >/dev/null
"$A/dravolen-campaign" --data "$WORK/data" --load "$WORK/c.ste" --turns 0 --save "$WORK/d.ste" \
  >/dev/null
if ! cmp -s "$WORK/c.ste" "$WORK/d.ste"; then
  echo "the campaign saved after $TURNS cycles is saved with other bytes once loaded again"
  exit 1
fi
if [ "$(stat -c %s "$WORK/a.ste")" != "$(stat -c %s "$WORK/c.ste")" ]; then
  echo "the campaign saved after $TURNS cycles changes its size once loaded again"
  exit 1
fi
echo "campaign digests equal: $TURNS cycles, $(wc -l <"$WORK/a.txt") values; saved campaign reloads at its size and byte for byte once loaded"
