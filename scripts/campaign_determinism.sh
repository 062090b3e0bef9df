#!/usr/bin/env bash
# Runs the sample campaign with the dravolen-campaign of two builds (the optimised and the
# sanitizer build) and compares their digests line by line. Any difference is a determinism fault
# (an uninitialised value, floating-point contraction, an order of evaluation...): the check fails
# and names the first turn and field that differ. Then it checks that a campaign saved after some
# cycles, loaded and saved again, keeps every byte, and that its persons read as stored records.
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
# A load changes nothing: the campaign saved after the cycles, loaded and saved again without a
# cycle, keeps every byte; so do shorter campaigns of a few other seeds.
"$A/dravolen-campaign" --data "$WORK/data" --load "$WORK/a.ste" --turns 0 --save "$WORK/c.ste" \
  >/dev/null
if ! cmp -s "$WORK/a.ste" "$WORK/c.ste"; then
  echo "the campaign saved after $TURNS cycles is saved with other bytes once loaded: $(cmp "$WORK/a.ste" "$WORK/c.ste" || true)"
  exit 1
fi
SEEDS="1 2 3 4 5"
for SEED in $SEEDS; do
  "$A/dravolen-campaign" --data "$WORK/data" --turns 12 --seed "$SEED" --save "$WORK/s$SEED.ste" \
    >/dev/null
  "$A/dravolen-campaign" --data "$WORK/data" --load "$WORK/s$SEED.ste" --turns 0 \
    --save "$WORK/r$SEED.ste" >/dev/null
  if ! cmp -s "$WORK/s$SEED.ste" "$WORK/r$SEED.ste"; then
    echo "the campaign of seed $SEED saved after 12 cycles is saved with other bytes once loaded: $(cmp "$WORK/s$SEED.ste" "$WORK/r$SEED.ste" || true)"
    exit 1
  fi
done
# The persons of the saved campaigns, read by the tests' walker of the stored person record.
if [ -x "$A/tests/test_persons" ]; then
  DRAVOLEN_PERSON_FILES="$WORK/a.ste:$WORK/s1.ste:$WORK/s5.ste" SDL_AUDIODRIVER=dummy \
    SDL_VIDEODRIVER=offscreen "$A/tests/test_persons" \
    --gtest_filter=PersonRecordWalk.FilesHandedOverWalk >"$WORK/walk.txt" 2>&1 || {
    cat "$WORK/walk.txt"
    echo "the persons of the saved campaigns do not read as stored person records"
    exit 1
  }
fi
echo "campaign digests equal: $TURNS cycles, $(wc -l <"$WORK/a.txt") values; saved campaigns (seeds $SEEDS too) keep every byte through a load"
