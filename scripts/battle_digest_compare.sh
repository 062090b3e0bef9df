#!/usr/bin/env bash
# Runs the same battles with two dravolen-battle programs (e.g. before and after a change that is
# meant to keep behaviour) and compares their digests: the open field, the castle and the
# four-army set-up, several seeds each. Any difference fails and names the battle and first line.
#   scripts/battle_digest_compare.sh BATTLE_A BATTLE_B DATA_DIR [FRAMES] [EVERY]
# DATA_DIR is what dravolen-sampledata writes. Prints one line per battle.
set -euo pipefail
A=$1
B=$2
DATA=$3
FRAMES=${4:-3000}
EVERY=${5:-50}
SEEDS=${SEEDS:-"1 7 12345"}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

STATUS=0
run_case() {
  local name=$1
  shift
  "$A" --data "$DATA" --frames "$FRAMES" --every "$EVERY" "$@" >"$WORK/a.txt" 2>/dev/null || true
  "$B" --data "$DATA" --frames "$FRAMES" --every "$EVERY" "$@" >"$WORK/b.txt" 2>/dev/null || true
  if [ ! -s "$WORK/a.txt" ]; then
    echo "$name: no output from $A"
    STATUS=1
  elif cmp -s "$WORK/a.txt" "$WORK/b.txt"; then
    echo "$name: equal ($(wc -l <"$WORK/a.txt") lines, $(grep -c '^frame=' "$WORK/a.txt") values)"
  else
    echo "$name: DIFFER"
    (diff "$WORK/a.txt" "$WORK/b.txt" || true) | head -4
    STATUS=1
  fi
}

for seed in $SEEDS; do
  run_case "open field seed $seed" --seed "$seed"
  run_case "castle seed $seed" --castle --seed "$seed"
  run_case "four armies seed $seed" --setup Brask/data/bttl/bttl_data_SampleBattleSetup4.bsr --seed "$seed"
done
exit $STATUS
