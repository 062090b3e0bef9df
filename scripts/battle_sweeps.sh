#!/usr/bin/env bash
# Fights the castle battle and the four-army battle once per seed of a few seeds with one
# build's dravolen-battle (--seeds: each battle to its end, up to 10000 frames) and prints their
# seed tables. Fails when a battle could not be built, when a four-army battle did not end
# within the 10000 frames, or when a unit of either battle stood or walked outside the field
# for more than 100 frames without leaving it. Stalls and who won are printed, not judged.
#   scripts/battle_sweeps.sh BUILD [SEEDS]
# SEEDS: a range A-B (default 1-4). BUILD must hold dravolen-battle and dravolen-sampledata.
set -euo pipefail
BUILD=$1
SEEDS=${2:-1-4}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The data the battles read, as the determinism check takes it.
if [ -f "$BUILD/test-sample.stamp" ] && [ "$BUILD/test-sample.stamp" -nt "$BUILD/dravolen-sampledata" ]; then
  "$BUILD/dravolen-sampledata" --mirror "$BUILD/test-sample" "$WORK/data"
else
  "$BUILD/dravolen-sampledata" "$WORK/data" >/dev/null
fi

FAILED=0
# Runs one sweep, prints its table, and checks its summary line.
sweep() {
  local name=$1 needEnd=$2
  shift 2
  # The tool's exit status also reports stalls, which are printed here, not judged.
  "$BUILD/dravolen-battle" --data "$WORK/data" "$@" --seeds "$SEEDS" >"$WORK/$name.txt" || true
  echo "-- $name battle, seeds $SEEDS"
  cat "$WORK/$name.txt"
  local summary seeds ended outside errors
  summary=$(grep '^seeds=' "$WORK/$name.txt" || true)
  if [ -z "$summary" ]; then
    echo "$name battle: no summary line" >&2
    FAILED=1
    return
  fi
  seeds=$(echo "$summary" | sed -E 's/^seeds=([0-9]+) .*/\1/')
  ended=$(echo "$summary" | sed -E 's/.* ended=([0-9]+) .*/\1/')
  outside=$(echo "$summary" | sed -E 's/.* outside=([0-9]+) .*/\1/')
  errors=$(echo "$summary" | sed -E 's/.* errors=([0-9]+) .*/\1/')
  if [ "$errors" != 0 ]; then
    echo "$name battle: $errors battles could not be built" >&2
    FAILED=1
  fi
  if [ "$outside" != 0 ]; then
    echo "$name battle: a unit stayed outside the field in $outside battles" >&2
    FAILED=1
  fi
  if [ "$needEnd" = 1 ] && [ "$ended" != "$seeds" ]; then
    echo "$name battle: $((seeds - ended)) of $seeds battles did not end within 10000 frames" >&2
    FAILED=1
  fi
}

sweep castle 0 --castle
sweep four 1 --setup Brask/data/bttl/bttl_data_SampleBattleSetup4.bsr
exit "$FAILED"
