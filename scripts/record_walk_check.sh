#!/usr/bin/env bash
# Checks that a change of the record code keeps every stored byte of a campaign save and every
# value of the campaign digest, between an OLD build (before the change) and a NEW one:
#   scripts/record_walk_check.sh OLD_BUILD NEW_BUILD [SEEDS] [TURNS]   (SEEDS e.g. 1-8 or 1,4,9)
# For each seed (default 1-8) the old build plays TURNS cycles (default 48) of the sample campaign
# and saves it; the new build loads that save and saves it again, and the two files must be equal.
# The old digest of the last cycle and the new digest of the loaded campaign must hold the same
# values, each old line name mapped to its new name by scripts/digest_names.py (the random
# streams, which no save holds, are left out and counted as unstored). Every campaign file of the
# sample set (the saved slots and each variant's start master list, whose first campaign is
# played) goes the same way: the old build loads and saves it, the new build loads that save and
# saves it again, and also loads the file itself and saves it. Both builds read the same sample
# data, which the old build's dravolen-sampledata writes. One line per seed and per file; the
# first few differing values are listed, and the check exits non-zero on any difference.
# Not part of the tests: a reviewer runs it by hand across such a change (3 runs at a time).
set -euo pipefail

usage() {
  sed -n '2,4p' "$0" | sed 's/^# *//' >&2
  exit 2
}
if [ $# -lt 2 ] || [ $# -gt 4 ]; then usage; fi
OLD=$(cd "$1" && pwd)
NEW=$(cd "$2" && pwd)
SEEDS=${3:-1-8}
TURNS=${4:-48}
MAP="$(cd "$(dirname "$0")" && pwd)/digest_names.py"
for t in "$OLD/dravolen-campaign" "$OLD/dravolen-sampledata" "$NEW/dravolen-campaign"; do
  [ -x "$t" ] || { echo "record_walk_check: $t is missing" >&2; exit 2; }
done
[[ $TURNS =~ ^[0-9]+$ ]] || usage
command -v python3 >/dev/null || { echo "record_walk_check: python3 is missing" >&2; exit 2; }

# The seeds as a list: ranges A-B and single seeds, separated by commas.
SEED_LIST=()
IFS=, read -r -a parts <<<"$SEEDS"
for p in "${parts[@]}"; do
  if [[ $p =~ ^([0-9]+)-([0-9]+)$ ]]; then
    for ((s = BASH_REMATCH[1]; s <= BASH_REMATCH[2]; ++s)); do SEED_LIST+=("$s"); done
  elif [[ $p =~ ^[0-9]+$ ]]; then
    SEED_LIST+=("$p")
  else
    usage
  fi
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/record_walk_check.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
DATA="$WORK/data"
# The old build's own sample set when it is as new as its writer, else one written now; either
# way a private copy, since the campaign tool makes folders in the data folder it runs in.
if [ -f "$OLD/test-sample.stamp" ] && [ "$OLD/test-sample.stamp" -nt "$OLD/dravolen-sampledata" ]; then
  "$OLD/dravolen-sampledata" --mirror "$OLD/test-sample" "$DATA" >/dev/null
else
  "$OLD/dravolen-sampledata" "$DATA" >/dev/null
fi
export OLD NEW TURNS MAP DATA WORK

# "equal", or where the two files first differ.
same_bytes() {
  local out
  if out=$(cmp "$1" "$2" 2>&1); then
    echo equal
  elif [[ $out == *EOF* ]]; then
    echo "differ(one_ends_after_$(grep -o 'byte [0-9]*' <<<"$out" | tr ' ' '_'))"
  else
    echo "differ(at_$(grep -o 'byte [0-9]*' <<<"$out" | tr ' ' '_'))"
  fi
}

# Runs a build's dravolen-campaign; on failure tells which run failed and its last words.
campaign() {
  local what=$1 tool=$2 out=$3
  shift 3
  if ! "$tool" --data "$DATA" "$@" >"$out" 2>"$out.err"; then
    echo "$what: $tool failed: $(tail -n 2 "$out.err" | tr '\n' ' ')"
    return 1
  fi
}

check_seed() {
  local s=$1 w="$WORK/seed$1"
  campaign "seed=$s" "$OLD/dravolen-campaign" "$w.old.txt" --turns "$TURNS" --seed "$s" \
    --save "$w.a.ste" || return 1
  # No --seed: the loaded campaign keeps its own seed word, which the digest then shows.
  campaign "seed=$s" "$NEW/dravolen-campaign" "$w.new.txt" --load "$w.a.ste" --turns 0 \
    --save "$w.b.ste" || return 1
  local bytes
  bytes=$(same_bytes "$w.a.ste" "$w.b.ste")
  python3 "$MAP" --label "seed=$s bytes=$bytes" --old-turn "$TURNS" "$w.old.txt" "$w.new.txt" ||
    return 1
  [ "$bytes" = equal ]
}

check_file() {
  local f=$1 w
  w="$WORK/file_$(echo "$f" | tr '/.' '__')"
  campaign "file=$f" "$OLD/dravolen-campaign" "$w.old.txt" --load "$DATA/$f" --turns 0 \
    --save "$w.a.ste" || return 1
  campaign "file=$f" "$NEW/dravolen-campaign" "$w.new.txt" --load "$w.a.ste" --turns 0 \
    --save "$w.b.ste" || return 1
  campaign "file=$f" "$NEW/dravolen-campaign" "$w.direct.txt" --load "$DATA/$f" --turns 0 \
    --save "$w.c.ste" || return 1
  local bytes direct
  bytes=$(same_bytes "$w.a.ste" "$w.b.ste")
  direct=$(same_bytes "$w.a.ste" "$w.c.ste")
  python3 "$MAP" --label "file=$f bytes=$bytes direct=$direct" --old-turn 0 "$w.old.txt" \
    "$w.new.txt" || return 1
  [ "$bytes" = equal ] && [ "$direct" = equal ]
}

# One check, its report kept apart so that parallel checks print in order.
check_one() {
  local kind=$1 arg=$2 out
  out="$WORK/report.$kind.$(echo "$arg" | tr '/.' '__')"
  if "check_$kind" "$arg" >"$out" 2>&1; then echo 0 >"$out.rc"; else echo 1 >"$out.rc"; fi
}
export -f same_bytes campaign check_seed check_file check_one

mapfile -t FILES < <(cd "$DATA" && find . -name '*.ste' -type f | sed 's|^\./||' | sort)
[ ${#FILES[@]} -gt 0 ] || { echo "record_walk_check: no campaign files in the sample set" >&2; exit 1; }
{
  for s in "${SEED_LIST[@]}"; do printf 'seed\n%s\n' "$s"; done
  for f in "${FILES[@]}"; do printf 'file\n%s\n' "$f"; done
} | xargs -d '\n' -n 2 -P 3 bash -c 'check_one "$@"' _

FAILED=0
report() {
  local out
  out="$WORK/report.$1.$(echo "$2" | tr '/.' '__')"
  cat "$out"
  [ "$(cat "$out.rc" 2>/dev/null)" = 0 ] || FAILED=$((FAILED + 1))
}
for s in "${SEED_LIST[@]}"; do report seed "$s"; done
for f in "${FILES[@]}"; do report file "$f"; done
if [ "$FAILED" -ne 0 ]; then
  echo "record_walk_check: $FAILED of $((${#SEED_LIST[@]} + ${#FILES[@]})) checks differ" >&2
  exit 1
fi
echo "record_walk_check: ${#SEED_LIST[@]} seeds of $TURNS cycles and ${#FILES[@]} campaign files: every byte and value kept"
