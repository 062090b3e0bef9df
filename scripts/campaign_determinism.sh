#!/usr/bin/env bash
# Runs the sample campaign with the dravolen-campaign of two builds (the optimised and the
# sanitizer build) and compares their digests line by line. Any difference is a determinism fault
# (an uninitialised value, floating-point contraction, an order of evaluation...): the check fails
# and names the first turn and field that differ. Then it checks that a campaign saved after some
# cycles, loaded and saved again, keeps every byte, that a loaded campaign goes on as the run
# that saved it, and that its persons read as stored records.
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
# A load changes nothing for the game either: campaigns of other seeds saved after 24 cycles and
# loaded, with random stream 0 put back where the saving run had it (the stream is not part of
# the save), go on through the next cycles as the saving run went on; saved again at once, they
# keep every byte.
SEEDS="1 2 3 4 5"
SAVED=24
MORE=6
for SEED in $SEEDS; do
  "$A/dravolen-campaign" --data "$WORK/data" --turns $((SAVED + MORE)) --seed "$SEED" \
    --save-after "$SAVED" --save "$WORK/s$SEED.ste" >"$WORK/s$SEED.txt"
  RANDOM0=$(sed -n "s/^turn=$SAVED random0=//p" "$WORK/s$SEED.txt")
  "$A/dravolen-campaign" --data "$WORK/data" --load "$WORK/s$SEED.ste" --random0 "$RANDOM0" \
    --turns "$MORE" --save-after 0 --save "$WORK/r$SEED.ste" >"$WORK/r$SEED.txt"
  if ! cmp -s "$WORK/s$SEED.ste" "$WORK/r$SEED.ste"; then
    echo "the campaign of seed $SEED saved after $SAVED cycles is saved with other bytes once loaded: $(cmp "$WORK/s$SEED.ste" "$WORK/r$SEED.ste" || true)"
    exit 1
  fi
  # The cycles after the save, numbered as the saving run numbers them; the stream's draw count
  # starts again at the load.
  awk -v from="$SAVED" -F'[= ]' '/^turn=/ && $2 > from && $3 != "random0.draws"' "$WORK/s$SEED.txt" \
    >"$WORK/s$SEED.after"
  awk -v from="$SAVED" '/^turn=/ { split($1, t, "="); if (t[2] > 0) { sub(/^turn=[0-9]+/, "turn=" t[2] + from); print } }' \
    "$WORK/r$SEED.txt" | grep -v '^turn=[0-9]* random0.draws=' >"$WORK/r$SEED.after"
  if ! cmp -s "$WORK/s$SEED.after" "$WORK/r$SEED.after"; then
    echo "the campaign of seed $SEED goes on otherwise once saved after $SAVED cycles and loaded:"
    diff "$WORK/s$SEED.after" "$WORK/r$SEED.after" | head -6 || true
    exit 1
  fi
done
# The persons of the saved campaigns, read by the tests' walker of the stored person record.
if [ -x "$A/tests/test_persons" ]; then
  PERSON_FILES="$WORK/a.ste"
  for SEED in $SEEDS; do PERSON_FILES="$PERSON_FILES:$WORK/s$SEED.ste"; done
  DRAVOLEN_PERSON_FILES="$PERSON_FILES" SDL_AUDIODRIVER=dummy \
    SDL_VIDEODRIVER=offscreen "$A/tests/test_persons" \
    --gtest_filter=PersonRecordWalk.FilesHandedOverWalk >"$WORK/walk.txt" 2>&1 || {
    cat "$WORK/walk.txt"
    echo "the persons of the saved campaigns do not read as stored person records"
    exit 1
  }
fi
echo "campaign digests equal: $TURNS cycles, $(wc -l <"$WORK/a.txt") values; saved campaigns (seeds $SEEDS too) keep every byte through a load, and those of seeds $SEEDS go on through $MORE cycles as before the save"
