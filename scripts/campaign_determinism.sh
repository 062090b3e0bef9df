#!/usr/bin/env bash
# Runs the sample campaign with the dravolen-campaign of two builds (the optimised and the
# sanitizer build) and compares their digests line by line. Any difference is a determinism fault
# (an uninitialised value, floating-point contraction, an order of evaluation...): the check fails
# and names the first turn and field that differ. Then it checks that a campaign saved after some
# cycles, loaded and saved again, keeps every byte, that saving changes nothing of the campaign
# played on, that a loaded campaign goes on as the same campaign never saved, that the player's
# answers to its questions change its course alike in both builds, and that its persons read as
# stored records.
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
# A save changes nothing, and a load gives the saved campaign back: campaigns of five seeds,
# saved after 6, 24 and 36 of 48 cycles, go on after the save as the same campaign never saved,
# and loaded (with random stream 0 put back where the saving run had it: the stream is not part
# of the save) go on as it too; saved again at once, the loaded campaigns keep every byte. Each
# build plays its own runs, the seeds side by side.
SEEDS="1 2 3 4 5"
SAVES="6 24 36"
ALL=48
# The many runs below keep their digests compressed (a digest of 48 cycles takes some hundred
# megabytes as text); the same text always compresses to the same bytes, so they compare as
# files.
squeeze() { gzip -1 -n -c; }
# The cycles after cycle $2 of a compressed digest, without the stream's draw count (which starts
# again at a load); $3 numbers the cycles from there (a loaded run's).
after() {
  if [ "${3:-}" = loaded ]; then
    zcat "$1" | awk -v from="$2" '/^turn=/ { split($1, t, "="); if (t[2] > 0) { sub(/^turn=[0-9]+/, "turn=" t[2] + from); print } }'
  else
    zcat "$1" | awk -v from="$2" -F'[= ]' '/^turn=/ && $2 > from'
  fi | grep -v '^turn=[0-9]* random0.draws=' | squeeze
}
# The first lines in which two compressed digests differ.
first_difference() { diff <(zcat "$1") <(zcat "$2") | head -"${3:-2}" || true; }
save_and_load() {
  local BUILD=$1 SEED=$2 TAG=$3 SAVED R0
  local D="$WORK/$TAG-$SEED"
  mkdir -p "$D"
  "$BUILD/dravolen-campaign" --data "$WORK/data" --turns $ALL --seed "$SEED" | squeeze >"$D/straight.gz"
  for SAVED in $SAVES; do
    "$BUILD/dravolen-campaign" --data "$WORK/data" --turns $ALL --seed "$SEED" \
      --save-after "$SAVED" --save "$D/s$SAVED.ste" | squeeze >"$D/saving$SAVED.gz"
    R0=$(zcat "$D/saving$SAVED.gz" | sed -n "s/^turn=$SAVED random0=//p")
    "$BUILD/dravolen-campaign" --data "$WORK/data" --load "$D/s$SAVED.ste" --random0 "$R0" \
      --turns $((ALL - SAVED)) --save-after 0 --save "$D/r$SAVED.ste" | squeeze >"$D/loaded$SAVED.gz"
    if ! cmp -s "$D/s$SAVED.ste" "$D/r$SAVED.ste"; then
      echo "$TAG: the campaign of seed $SEED saved after $SAVED cycles is saved with other bytes once loaded: $(cmp "$D/s$SAVED.ste" "$D/r$SAVED.ste" || true)"
      return 1
    fi
    after "$D/straight.gz" "$SAVED" >"$D/straight$SAVED.after.gz"
    after "$D/saving$SAVED.gz" "$SAVED" >"$D/saving$SAVED.after.gz"
    after "$D/loaded$SAVED.gz" "$SAVED" loaded >"$D/loaded$SAVED.after.gz"
    for RUN in saving loaded; do
      if ! cmp -s "$D/straight$SAVED.after.gz" "$D/$RUN$SAVED.after.gz"; then
        echo "$TAG: the campaign of seed $SEED goes on otherwise once saved after $SAVED cycles ($RUN):"
        first_difference "$D/straight$SAVED.after.gz" "$D/$RUN$SAVED.after.gz" 6
        return 1
      fi
    done
    rm -f "$D/saving$SAVED.gz" "$D/loaded$SAVED.gz" "$D"/*"$SAVED.after.gz"
  done
}
PIDS=()
for SEED in $SEEDS; do
  save_and_load "$A" "$SEED" a & PIDS+=($!)
  save_and_load "$B" "$SEED" b & PIDS+=($!)
done
FAILED=0
for P in "${PIDS[@]}"; do wait "$P" || FAILED=1; done
[ "$FAILED" = 0 ] || exit 1
for SEED in $SEEDS; do
  if ! cmp -s "$WORK/a-$SEED/straight.gz" "$WORK/b-$SEED/straight.gz"; then
    echo "the campaign of seed $SEED differs between $A and $B: $(first_difference "$WORK/a-$SEED/straight.gz" "$WORK/b-$SEED/straight.gz" | tr '\n' ' ')"
    exit 1
  fi
done
# The player's answers: the campaigns of seeds 11 and 12 answered yes and answered no ask
# questions, go two ways, and each goes the same way in both builds.
for SEED in 11 12; do
  for ANSWER in yes no; do
    for T in a b; do
      BUILD=$A
      [ "$T" = b ] && BUILD=$B
      "$BUILD/dravolen-campaign" --data "$WORK/data" --turns 48 --seed "$SEED" --answer "$ANSWER" |
        squeeze >"$WORK/$T-answer-$SEED-$ANSWER.gz" &
    done
  done
done
wait
for SEED in 11 12; do
  for ANSWER in yes no; do
    if ! cmp -s "$WORK/a-answer-$SEED-$ANSWER.gz" "$WORK/b-answer-$SEED-$ANSWER.gz"; then
      echo "the campaign of seed $SEED answered $ANSWER differs between $A and $B: $(first_difference "$WORK/a-answer-$SEED-$ANSWER.gz" "$WORK/b-answer-$SEED-$ANSWER.gz" | tr '\n' ' ')"
      exit 1
    fi
    # Counted, not grep -q: a grep that stops early would fail the pipe it reads.
    if [ "$(zcat "$WORK/a-answer-$SEED-$ANSWER.gz" | grep -c "^turn=[0-9]* question=.* answer=")" = 0 ]; then
      echo "the campaign of seed $SEED answered $ANSWER asked the player nothing"
      exit 1
    fi
  done
  if cmp -s "$WORK/a-answer-$SEED-yes.gz" "$WORK/a-answer-$SEED-no.gz"; then
    echo "the campaign of seed $SEED goes the same way whether the player answers yes or no"
    exit 1
  fi
done
# The persons of the saved campaigns, read by the tests' walker of the stored person record.
if [ -x "$A/tests/test_persons" ]; then
  PERSON_FILES="$WORK/a.ste"
  for SEED in $SEEDS; do PERSON_FILES="$PERSON_FILES:$WORK/a-$SEED/s24.ste"; done
  DRAVOLEN_PERSON_FILES="$PERSON_FILES" SDL_AUDIODRIVER=dummy \
    SDL_VIDEODRIVER=offscreen "$A/tests/test_persons" \
    --gtest_filter=PersonRecordWalk.FilesHandedOverWalk >"$WORK/walk.txt" 2>&1 || {
    cat "$WORK/walk.txt"
    echo "the persons of the saved campaigns do not read as stored person records"
    exit 1
  }
fi
echo "campaign digests equal: $TURNS cycles, $(wc -l <"$WORK/a.txt") values; campaigns of seeds $SEEDS saved after $SAVES of $ALL cycles go on as never saved, and loaded go on as that too and keep every byte, in both builds; seeds 11 and 12 answered yes and no ask $(zcat "$WORK"/a-answer-1[12]-*.gz | grep -c ' question=') questions and go two ways, alike in both builds"
