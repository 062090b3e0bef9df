#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit tests, then the same tests
# built with AddressSanitizer and UndefinedBehaviorSanitizer, then the end-to-end tests.
set -euo pipefail
DRAVOLEN_ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$DRAVOLEN_ROOT/scripts/deps.sh"

export SDL_AUDIODRIVER=dummy
export SDL_VIDEODRIVER=offscreen
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/dravolen-ccache}
# Paths relative to the checkout and an unhashed working folder let ccache hand a clone in
# another folder the objects an earlier clone made.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$DRAVOLEN_ROOT}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# The test programs use precompiled headers, which ccache caches only when told these may vary.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}

# The tests' working folders on a memory file system when there is one with room: the tests make
# and remove thousands of folders, each a working copy of the sample set, and a disk's journal
# made that most of their time. Large blocks of memory in huge pages: the tests decode and copy
# pictures of hundreds of megabytes, and faulting them in page by page cost as much again.
RUN_TMP=""
if [ -d /dev/shm ] && [ -w /dev/shm ] &&
   [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -gt 4000000 ]; then
  RUN_TMP=$(mktemp -d /dev/shm/dravolen-run-XXXXXX)
  export TMPDIR=$RUN_TMP
fi
export GLIBC_TUNABLES=${GLIBC_TUNABLES:-glibc.malloc.hugetlb=1}

LOGS=$(mktemp -d)
# A full run writes about 10 GB (two builds, the sample set and the runs' copies of it): a disk
# that fills midway fails in whatever step comes next, so the log says up front what there was.
FREE_KB=$(df -Pk "$DRAVOLEN_ROOT" | awk 'NR == 2 { print $4 }')
echo "free space beside the checkout: $((FREE_KB / 1048576)) GB"
if [ "$FREE_KB" -lt 10485760 ]; then
  echo "warning: less than 10 GB free beside the checkout; a step may fail writing its files" >&2
fi
RUN_START=$(date +%s)
SANITIZER_PID_FILE=$LOGS/sanitizer.pid
# Ends the sanitizer lane (below) with everything it started when the run stops early.
kill_tree() {
  local child
  for child in $(pgrep -P "$1" 2>/dev/null); do kill_tree "$child"; done
  kill "$1" 2>/dev/null || true
}
cleanup() {
  if [ -f "$SANITIZER_PID_FILE" ] && [ ! -f "$LOGS/sanitizer.rc" ]; then
    kill_tree "$(cat "$SANITIZER_PID_FILE")"
  fi
  rm -rf "$LOGS"
  [ -z "$RUN_TMP" ] || rm -rf "$RUN_TMP"
}
trap cleanup EXIT

# Starts the next step of a lane after printing what the one before cost: its wall time and the
# CPU time (user + system) of every process it ran, so a log shows where a run's time goes. The
# shell's own `times` is read through a file: a command substitution would run it in a subshell,
# which does not see the children's times. Each lane (the main one and the sanitizer lane) is a
# shell of its own and keeps its own table; a row also says when its step began in the run.
PHASE="" PHASE_START=0 PHASE_USER=0 PHASE_SYS=0 LANE=main
phase() {
  times >"$LOGS/times.$LANE"
  local user sys now
  read -r user sys < <(awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, a, /[ms]/)
                                                              printf "%d ", a[1] * 60 + a[2] }
                                            print "" }' \
                          "$LOGS/times.$LANE")
  now=$(date +%s)
  if [ -n "$PHASE" ]; then
    echo "-- $PHASE: $((now - PHASE_START)) s wall," \
      "$((user + sys - PHASE_USER - PHASE_SYS)) s CPU ($((user - PHASE_USER)) s user," \
      "$((sys - PHASE_SYS)) s system)"
    printf '%6d %6d %6d  %s\n' $((PHASE_START - RUN_START)) $((now - PHASE_START)) \
      $((user + sys - PHASE_USER - PHASE_SYS)) "$PHASE" >>"$LOGS/phases.$LANE"
  fi
  PHASE=$1 PHASE_START=$now PHASE_USER=$user PHASE_SYS=$sys
  if [ -n "$1" ]; then echo "== $1"; fi
}

# The optimised build keeps line tables only (-g1): enough for a stack trace, and much cheaper to
# compile and link than full debug information.
OPT_FLAGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
           "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
# ctest runs as many tests at once as there are cores: no test program is split into more shards.
TEST_JOBS_FLAG="-DDRAVOLEN_TEST_JOBS=$(dravolen_jobs)"

# The processes of one test run share the sample pictures they draw (sampledata::CPictureMemo):
# a fresh folder for every run, so a run never sees pictures an older build drew. The two builds'
# runs may go on at the same time, so each has a folder of its own.
run_ctest() {
  local dir=$1 log=$2
  shift 2
  local pictures
  pictures="$LOGS/pictures-$(basename "$dir")"
  rm -rf "$dir/test-results" "$pictures"
  (cd "$dir" && DRAVOLEN_PICTURE_CACHE="$pictures" "$@" \
     ctest --output-on-failure -j "$(dravolen_jobs)") | tee "$log"
}

# The sanitizer lane: its build, its tests and the two determinism checks, which need both
# builds. It runs beside the main lane, at a lower priority: the main lane's end-to-end runs and
# network battles spend much of their time waiting on windows and peers, and this lane takes the
# cores they leave idle, while a window or a peer that the main lane waits on is never starved by
# it. Its lines are marked "[sanitizer]".
sanitizer_lane() {
  set -euo pipefail
  LANE=sanitizer PHASE=""
  renice -n 10 -p "$BASHPID" >/dev/null
  # The sanitizer build's tests read the sample set the optimised build wrote: the same bytes,
  # which the sanitizer build's slower tool would take minutes to write again. Its own writer
  # still runs under the sanitizers in the tests that write a set.
  phase "sanitizer build of the tests"
  cmake -S "$DRAVOLEN_ROOT" -B "$DRAVOLEN_ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug \
        -DDRAVOLEN_SANITIZE=ON -DDRAVOLEN_BENCH=OFF "$TEST_JOBS_FLAG" \
        "-DDRAVOLEN_TEST_SAMPLE_FROM=$DRAVOLEN_ROOT/build/test-sample" >/dev/null
  cmake --build "$DRAVOLEN_ROOT/build-asan" -j "$(dravolen_jobs)" \
        --target dravolen_tests dravolen-battle dravolen-campaign
  phase "sanitizer tests"
  run_ctest "$DRAVOLEN_ROOT/build-asan" "$LOGS/asan.txt" \
    env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1

  phase "battle determinism: the sample battles and every plan in the optimised and the sanitizer build"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    bash "$DRAVOLEN_ROOT/scripts/battle_determinism.sh" "$DRAVOLEN_ROOT/build" \
    "$DRAVOLEN_ROOT/build-asan" 2000 100

  phase "campaign determinism: the sample campaign in the optimised and the sanitizer build"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    bash "$DRAVOLEN_ROOT/scripts/campaign_determinism.sh" "$DRAVOLEN_ROOT/build" \
    "$DRAVOLEN_ROOT/build-asan" 48
  phase ""
}

# Stops the run once the sanitizer lane has failed, rather than at the end of the main lane.
sanitizer_lane_ok() {
  if [ -f "$LOGS/sanitizer.rc" ] && [ "$(cat "$LOGS/sanitizer.rc")" != 0 ]; then
    echo "the sanitizer lane failed (status $(cat "$LOGS/sanitizer.rc")): see its lines above" >&2
    exit 1
  fi
}

phase "install packages"
dravolen_install_deps
phase "build"
dravolen_build build "${OPT_FLAGS[@]}" "$TEST_JOBS_FLAG"

# The sanitizer lane is not a child of this shell (the subshell that starts it ends at once), so
# its CPU time never counts in this lane's table.
( (
  echo "$BASHPID" >"$SANITIZER_PID_FILE"
  set +e
  sanitizer_lane 2>&1 | sed -u 's/^/[sanitizer] /'
  echo "${PIPESTATUS[0]}" >"$LOGS/sanitizer.rc.part"
  mv "$LOGS/sanitizer.rc.part" "$LOGS/sanitizer.rc"
) & )

phase "unit tests"
run_ctest "$DRAVOLEN_ROOT/build" "$LOGS/unit.txt" env
sanitizer_lane_ok

# Two processes fight network battles with the real battle mode over 127.0.0.1: their dumps agree
# line by line and the battle starts as soon as both are ready; a peer that vanishes at frame 300
# is reported and leaves the other to end the battle; one extra draw on one side is reported by
# both as a desync; a process stopped for 7 s is waited for and both go on in step.
phase "network battle: two processes"
bash "$DRAVOLEN_ROOT/tests/mpbattle/run.sh" "$DRAVOLEN_ROOT/build/tests/dravolen-mpbattle" \
  "$DRAVOLEN_ROOT/build/test-sample"
sanitizer_lane_ok

# Every landed 2D screen of every variant at rest, as a person sees it: nothing cut by the screen's
# edge, no texts on one another, no picture over a text it does not carry (under a minute).
phase "screens at rest"
"$DRAVOLEN_ROOT/build/dravolen-screens" --data "$DRAVOLEN_ROOT/build/test-sample"

# The DirectDraw renderer's program (built beside the OpenGL one, differing in the renderer
# switch only) starts and shows the logo film in its window. Only the program reads the switch:
# the renderers' tests above create each renderer themselves.
phase "DirectDraw renderer program"
bash "$DRAVOLEN_ROOT/tests/e2e/startup.sh" "$DRAVOLEN_ROOT/build" dravolen-ddraw

phase "battle sweeps: the castle and the four-army battle on a few seeds"
bash "$DRAVOLEN_ROOT/scripts/battle_sweeps.sh" "$DRAVOLEN_ROOT/build" 1-4
sanitizer_lane_ok

# The end-to-end runs, each on a virtual display and in a folder of its own, up to half as many at
# once as there are cores (each game draws on about one core). Each run's lines are printed when
# it ends, in the order of the runs.
E2E=0
E2E_JOBS=$(($(dravolen_jobs) / 2))
[ "$E2E_JOBS" -ge 1 ] || E2E_JOBS=1
phase "end-to-end tests, $E2E_JOBS at a time"
mkdir -p "$LOGS/e2e"
E2E_RUNS=()
for t in "$DRAVOLEN_ROOT"/tests/e2e/*.sh; do
  [ "$(basename "$t")" = lib.sh ] && continue
  name=$(basename "$t" .sh)
  E2E_RUNS+=("$name")
  while [ "$(jobs -rp | wc -l)" -ge "$E2E_JOBS" ]; do wait -n || true; done
  sanitizer_lane_ok
  (
    set +e
    began=$(date +%s)
    bash "$t" "$DRAVOLEN_ROOT/build" >"$LOGS/e2e/$name.log" 2>&1
    rc=$?
    echo "$(($(date +%s) - began))" >"$LOGS/e2e/$name.seconds"
    echo "$rc" >"$LOGS/e2e/$name.rc"
  ) &
done
wait
E2E_FAILED=()
for name in "${E2E_RUNS[@]}"; do
  echo "-- $name.sh ($(cat "$LOGS/e2e/$name.seconds") s)"
  cat "$LOGS/e2e/$name.log"
  if [ "$(cat "$LOGS/e2e/$name.rc")" = 0 ]; then E2E=$((E2E + 1)); else E2E_FAILED+=("$name.sh"); fi
done
if [ ${#E2E_FAILED[@]} -gt 0 ]; then
  echo "end-to-end runs that failed: ${E2E_FAILED[*]}" >&2
  exit 1
fi
sanitizer_lane_ok

phase "waiting for the sanitizer lane"
while [ ! -f "$LOGS/sanitizer.rc" ]; do
  if ! kill -0 "$(cat "$SANITIZER_PID_FILE")" 2>/dev/null; then
    sleep 1
    [ -f "$LOGS/sanitizer.rc" ] || { echo "the sanitizer lane ended without a status" >&2; exit 1; }
  fi
  sleep 1
done
sanitizer_lane_ok
phase ""

# Test cases run: those GoogleTest reported in test-results/, plus the ctest runs that are not
# GoogleTest programs (they wrote no report).
count() {
  local runs reports cases
  runs=$(grep -Eo 'tests failed out of [0-9]+' "$1" | grep -Eo '[0-9]+$' || echo 0)
  reports=$(find "$2" -name '*.xml' 2>/dev/null | wc -l)
  cases=$(cat "$2"/*.xml 2>/dev/null | grep -c 'status="run"' || true)
  echo $((cases + runs - reports))
}
UNIT=$(count "$LOGS/unit.txt" "$DRAVOLEN_ROOT/build/test-results")
ASAN=$(count "$LOGS/asan.txt" "$DRAVOLEN_ROOT/build-asan/test-results")
echo "== phases on $(dravolen_jobs) cores (seconds: began at, wall, CPU of every process)"
echo "main lane:"
cat "$LOGS/phases.main"
echo "sanitizer lane (beside the main lane, at a lower priority):"
cat "$LOGS/phases.sanitizer"
printf '%6s %6d %6s  %s\n' "" $(($(date +%s) - RUN_START)) "" "whole run"
echo "== unit $UNIT, DirectDraw program start-up 1, sanitizer $ASAN, end-to-end $E2E"
echo "tests: $((UNIT + 1 + ASAN + E2E)) passed, 0 failed"
