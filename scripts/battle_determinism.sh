#!/usr/bin/env bash
# Runs the sample battles (open field, castle, four armies, the deployed quick battle, the open
# field by day in a campaign's spring rain) with the dravolen-battle of two builds
# (the optimised and the sanitizer build) and compares their digests line by line. Any difference is
# a determinism fault (an uninitialised value, floating-point contraction, an order of
# evaluation...): the check fails and names the first frame and field that differ. Then every battle
# plan runs in a short battle in both builds (dravolen-battle --all-plans): a plan that crashes,
# never runs its body or leaves an army stuck fails the check, and so does a plan whose digest
# differs between the builds. The plans run on three seeds: the set-up records' own and two more,
# since a plan's rules may hold on one seed and fail on another. On the records' own seed every
# plan must run its body; on the other seeds a plan that never came to its body in the short battle is listed,
# not failed (some plans wait for a ready formation that a short battle does not always give),
# while a crash or a stuck army still fails. The further seeds run in the first build only: they
# look for plans that fail, and the second build (the sanitizer build, about six times slower)
# made them a tenth of a whole test run on two cores; the digests of the two builds are compared
# on the records' seed, plan by plan. Up to nproc battles run at the same time.
#   scripts/battle_determinism.sh BUILD_A BUILD_B [FRAMES] [EVERY] [PLAN_FRAMES] [PLAN_SEEDS]
#                                 [PLAN_SEEDS_BOTH]
# PLAN_FRAMES: frames of each plan's battle (default 1024, time for a plan that waits while the
# enemy stands deep to see it come near; 0 skips the plans).
# PLAN_SEEDS: the seeds of the plans' battles, "record" for the records' own (default
# "record 1 2"); PLAN_SEEDS_BOTH: those of them that run in both builds, their digests compared
# (default "record").
# BUILD_A must also hold dravolen-sampledata, which writes the data the battle reads.
set -euo pipefail
A=$1
B=$2
FRAMES=${3:-2000}
EVERY=${4:-100}
PLAN_FRAMES=${5:-1024}
PLAN_SEEDS=${6:-record 1 2}
PLAN_SEEDS_BOTH=${7:-record}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Names the first frame and field in which two digest files differ.
first_difference() {
  local LINE LA LB ANY FRAME FIELD
  LINE=$( (diff "$1" "$2" || true) | head -1 | grep -Eo '^[0-9]+' || true)
  LINE=${LINE:-1}
  LA=$(sed -n "${LINE}p" "$1")
  LB=$(sed -n "${LINE}p" "$2")
  ANY=${LA:-$LB}
  FRAME=$(echo "$ANY" | sed -E 's/^frame=([0-9]+) .*/\1/')
  FIELD=$(echo "$ANY" | sed -E 's/^frame=[0-9]+ ([^=]+)=.*/\1/')
  echo "digests differ first at frame $FRAME, field $FIELD:"
  echo "  $A: ${LA:-<missing>}"
  echo "  $B: ${LB:-<missing>}"
}

# The data the battles read: a copy of the set the build wrote for the tests when that is newer
# than the tool, else written anew.
if [ -f "$A/test-sample.stamp" ] && [ "$A/test-sample.stamp" -nt "$A/dravolen-sampledata" ]; then
  "$A/dravolen-sampledata" --mirror "$A/test-sample" "$WORK/data"
else
  "$A/dravolen-sampledata" "$WORK/data" >/dev/null
fi

# The runs are independent: up to nproc of them at once. Their results are looked at in the
# order below, so what the check prints and when it fails does not depend on which ends first.
JOBS=$(nproc 2>/dev/null || echo 2)
# Runs the command after the two file names in the background, its output into the first file and
# its exit status into the second, once fewer than $JOBS runs are under way.
start_run() {
  local out=$1 status=$2
  shift 2
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
  (
    set +e
    "$@" >"$out"
    echo $? >"$status"
  ) &
}

# The open-field battle, the castle battle, the four-army battle, the sample quick battle as
# the deployment screen sets it up from its hand-over record, and the open field on a spring
# morning of a campaign, when it rains (the sample records' battles are fought at night, when the
# dark hides what the weather does). The deployment writes the formation
# files it chose into the data folder, so each of its runs has a copy of its own.
BATTLES=(open castle four tctc rain)
for SIDE in a b; do cp -r "$WORK/data" "$WORK/data-tctc-$SIDE"; done
for BATTLE in "${BATTLES[@]}"; do
  for SIDE in a b; do
    DATA=$WORK/data
    case $BATTLE in
      open) ARGS=() ;;
      castle) ARGS=(--castle) ;;
      four) ARGS=(--setup Brask/data/bttl/bttl_data_SampleBattleSetup4.bsr) ;;
      rain) ARGS=(--date 1560-5-15-10 --weather rain) ;;
      tctc)
        ARGS=(--tctc 'Brask\data\cmn\cmn_data_SampleTacticInfo.tci')
        DATA=$WORK/data-tctc-$SIDE
        ;;
    esac
    if [ $SIDE = a ]; then BUILD=$A; else BUILD=$B; fi
    start_run "$WORK/$BATTLE.$SIDE.txt" "$WORK/$BATTLE.$SIDE.rc" "$BUILD/dravolen-battle" \
      --data "$DATA" "${ARGS[@]}" --frames "$FRAMES" --every "$EVERY"
  done
done
wait
for BATTLE in "${BATTLES[@]}"; do
  for SIDE in a b; do
    RC=$(cat "$WORK/$BATTLE.$SIDE.rc")
    [ "$RC" = 0 ] || exit "$RC"
  done
  if cmp -s "$WORK/$BATTLE.a.txt" "$WORK/$BATTLE.b.txt"; then
    echo "$BATTLE battle digests equal: $FRAMES frames, $(wc -l <"$WORK/$BATTLE.a.txt") values"
  else
    echo -n "$BATTLE battle "
    first_difference "$WORK/$BATTLE.a.txt" "$WORK/$BATTLE.b.txt"
    exit 1
  fi
done

[ "$PLAN_FRAMES" -gt 0 ] || exit 0
for SEED in $PLAN_SEEDS; do
  SEED_ARGS=()
  [ "$SEED" = record ] || SEED_ARGS=(--seed "$SEED")
  BOTH=0
  for S in $PLAN_SEEDS_BOTH; do [ "$S" = "$SEED" ] && BOTH=1; done
  FAILED=0
  "$A/dravolen-battle" --data "$WORK/data" --all-plans --jobs "$JOBS" --frames "$PLAN_FRAMES" \
    "${SEED_ARGS[@]}" >"$WORK/pa.txt" || FAILED=1
  if [ "$BOTH" = 1 ]; then
    "$B/dravolen-battle" --data "$WORK/data" --all-plans --jobs "$JOBS" --frames "$PLAN_FRAMES" \
      "${SEED_ARGS[@]}" >"$WORK/pb.txt" || FAILED=1
  else
    : >"$WORK/pb.txt"
  fi
  if [ "$FAILED" = 1 ]; then
    # Which failures count: on the records' seed every one; on the others all but a body not run.
    if [ "$SEED" = record ]; then
      COUNTED=$(grep -h "result=failed" "$WORK/pa.txt" "$WORK/pb.txt" || true)
    else
      COUNTED=$(grep -hE "result=failed(:[^b]|:b[^o]| |$)" "$WORK/pa.txt" "$WORK/pb.txt" || true)
    fi
    if [ -n "$COUNTED" ] || ! grep -q "result=failed" "$WORK/pa.txt" "$WORK/pb.txt"; then
      echo "battle plans failed (seed $SEED):"
      grep -h "result=failed" "$WORK/pa.txt" "$WORK/pb.txt" | sed 's/^/  /' || true
      exit 1
    fi
    echo "battle plans that did not come to their body (seed $SEED):"
    grep -h "result=failed" "$WORK/pa.txt" | sed 's/^/  /'
  fi
  if [ "$BOTH" = 0 ]; then
    echo "battle plans (seed $SEED): $(($(wc -l <"$WORK/pa.txt") - 1)) plans of $PLAN_FRAMES frames in $A"
    continue
  fi
  if cmp -s "$WORK/pa.txt" "$WORK/pb.txt"; then
    echo "battle plans (seed $SEED): $(($(wc -l <"$WORK/pa.txt") - 1)) plans of $PLAN_FRAMES frames, digests equal"
    continue
  fi
  # The first plan whose line differs, run once more in both builds with its full digests.
  PLAN=$( (diff "$WORK/pa.txt" "$WORK/pb.txt" || true) | grep -m1 -Eo '^[<>] plan=[^ ]+' |
    sed 's/^[<>] plan=//')
  "$A/dravolen-battle" --data "$WORK/data" --plan "$PLAN" --frames "$PLAN_FRAMES" "${SEED_ARGS[@]}" \
    >"$WORK/qa.txt" || true
  "$B/dravolen-battle" --data "$WORK/data" --plan "$PLAN" --frames "$PLAN_FRAMES" "${SEED_ARGS[@]}" \
    >"$WORK/qb.txt" || true
  echo -n "battle plan $PLAN (seed $SEED): "
  first_difference "$WORK/qa.txt" "$WORK/qb.txt"
  exit 1
done
exit 0
