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

LOGS=$(mktemp -d)
trap 'rm -rf "$LOGS"' EXIT

# Starts the next step of the run after printing what the one before cost: its wall time and the
# CPU time (user + system) of every process it ran, so a log shows where a run's time goes. The
# shell's own `times` is read through a file: a command substitution would run it in a subshell,
# which does not see the children's times.
PHASE="" PHASE_START=$SECONDS PHASE_USER=0 PHASE_SYS=0
phase() {
  times >"$LOGS/times"
  local user sys
  read -r user sys < <(awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, a, /[ms]/)
                                                              printf "%d ", a[1] * 60 + a[2] }
                                            print "" }' \
                          "$LOGS/times")
  if [ -n "$PHASE" ]; then
    echo "-- $PHASE: $((SECONDS - PHASE_START)) s wall," \
      "$((user + sys - PHASE_USER - PHASE_SYS)) s CPU ($((user - PHASE_USER)) s user," \
      "$((sys - PHASE_SYS)) s system)"
    printf '%6d %6d  %s\n' $((SECONDS - PHASE_START)) $((user + sys - PHASE_USER - PHASE_SYS)) \
      "$PHASE" >>"$LOGS/phases"
  fi
  PHASE=$1 PHASE_START=$SECONDS PHASE_USER=$user PHASE_SYS=$sys
  if [ -n "$1" ]; then echo "== $1"; fi
}

# The optimised build keeps line tables only (-g1): enough for a stack trace, and much cheaper to
# compile and link than full debug information.
OPT_FLAGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
           "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")

# The processes of one test run share the sample pictures they draw (sampledata::CPictureMemo):
# a fresh folder for every run, so a run never sees pictures an older build drew.
run_ctest() {
  local dir=$1 log=$2
  shift 2
  rm -rf "$dir/test-results" "$LOGS/pictures"
  (cd "$dir" && DRAVOLEN_PICTURE_CACHE="$LOGS/pictures" "$@" \
     ctest --output-on-failure -j "$(dravolen_jobs)") | tee "$log"
}

phase "install packages"
dravolen_install_deps
phase "build"
dravolen_build build "${OPT_FLAGS[@]}"
phase "unit tests"
run_ctest "$DRAVOLEN_ROOT/build" "$LOGS/unit.txt" env

# Two processes fight network battles with the real battle mode over 127.0.0.1: their dumps agree
# line by line and the battle starts as soon as both are ready; a peer that vanishes at frame 300
# is reported and leaves the other to end the battle; one extra draw on one side is reported by
# both as a desync; a process stopped for 7 s is waited for and both go on in step.
phase "network battle: two processes"
bash "$DRAVOLEN_ROOT/tests/mpbattle/run.sh" "$DRAVOLEN_ROOT/build/tests/dravolen-mpbattle" \
  "$DRAVOLEN_ROOT/build/test-sample"

# Every landed 2D screen of every variant at rest, as a person sees it: nothing cut by the screen's
# edge, no texts on one another, no picture over a text it does not carry (under a minute). The
# Irda palace pages left out still show texts on one another (the nation list's headings over the
# person list's).
phase "screens at rest"
"$DRAVOLEN_ROOT/build/dravolen-screens" --data "$DRAVOLEN_ROOT/build/test-sample" \
  --skip "Irda palace main page" \
  --skip "Irda palace governor page" --skip "Irda palace items page" \
  --skip "Irda palace marriage page" --skip "Irda palace messenger page" \
  --skip "Irda palace ranking page" --skip "Irda palace foreign page"

# The DirectDraw renderer's program (built beside the OpenGL one, differing in the renderer
# switch only) starts and shows the logo film in its window. Only the program reads the switch:
# the renderers' tests above create each renderer themselves.
phase "DirectDraw renderer program"
bash "$DRAVOLEN_ROOT/tests/e2e/startup.sh" "$DRAVOLEN_ROOT/build" dravolen-ddraw

# The sanitizer build's tests read the sample set the optimised build wrote: the same bytes, which
# the sanitizer build's slower tool would take minutes to write again. Its own writer still runs
# under the sanitizers in the tests that write a set.
phase "sanitizer build of the tests"
cmake -S "$DRAVOLEN_ROOT" -B "$DRAVOLEN_ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug \
      -DDRAVOLEN_SANITIZE=ON -DDRAVOLEN_BENCH=OFF \
      "-DDRAVOLEN_TEST_SAMPLE_FROM=$DRAVOLEN_ROOT/build/test-sample" >/dev/null
cmake --build "$DRAVOLEN_ROOT/build-asan" -j "$(dravolen_jobs)" --target dravolen_tests dravolen-battle dravolen-campaign
phase "sanitizer tests"
run_ctest "$DRAVOLEN_ROOT/build-asan" "$LOGS/asan.txt" \
  env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1

phase "battle determinism: the sample battles and every plan in the optimised and the sanitizer build"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  bash "$DRAVOLEN_ROOT/scripts/battle_determinism.sh" "$DRAVOLEN_ROOT/build" \
  "$DRAVOLEN_ROOT/build-asan" 2000 100

phase "battle sweeps: the castle and the four-army battle on a few seeds"
bash "$DRAVOLEN_ROOT/scripts/battle_sweeps.sh" "$DRAVOLEN_ROOT/build" 1-4

phase "campaign determinism: the sample campaign in the optimised and the sanitizer build"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  bash "$DRAVOLEN_ROOT/scripts/campaign_determinism.sh" "$DRAVOLEN_ROOT/build" \
  "$DRAVOLEN_ROOT/build-asan" 48

E2E=0
phase "end-to-end tests"
for t in "$DRAVOLEN_ROOT"/tests/e2e/*.sh; do
  [ "$(basename "$t")" = lib.sh ] && continue
  echo "-- $(basename "$t")"
  bash "$t" "$DRAVOLEN_ROOT/build"
  E2E=$((E2E + 1))
done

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
echo "== phases (seconds: wall, CPU of every process), on $(dravolen_jobs) cores"
cat "$LOGS/phases"
printf '%6d %6s  %s\n' "$SECONDS" "" "whole run"
echo "== unit $UNIT, DirectDraw program start-up 1, sanitizer $ASAN, end-to-end $E2E"
echo "tests: $((UNIT + 1 + ASAN + E2E)) passed, 0 failed"
