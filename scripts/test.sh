#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit tests, then the same tests
# built with AddressSanitizer and UndefinedBehaviorSanitizer, then the end-to-end tests.
set -euo pipefail
DRAVOLEN_ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$DRAVOLEN_ROOT/scripts/deps.sh"
dravolen_install_deps

export SDL_AUDIODRIVER=dummy
export SDL_VIDEODRIVER=offscreen
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/dravolen-ccache}

echo "== build"
dravolen_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== unit tests"
LOGS=$(mktemp -d)
trap 'rm -rf "$LOGS"' EXIT
rm -rf "$DRAVOLEN_ROOT/build/test-results"
(cd "$DRAVOLEN_ROOT/build" && ctest --output-on-failure -j "$(dravolen_jobs)") | tee "$LOGS/unit.txt"

echo "== sanitizer build of the tests"
cmake -S "$DRAVOLEN_ROOT" -B "$DRAVOLEN_ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug \
      -DDRAVOLEN_SANITIZE=ON -DDRAVOLEN_BENCH=OFF >/dev/null
cmake --build "$DRAVOLEN_ROOT/build-asan" -j "$(dravolen_jobs)" --target dravolen_tests
rm -rf "$DRAVOLEN_ROOT/build-asan/test-results"
(cd "$DRAVOLEN_ROOT/build-asan" && \
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$(dravolen_jobs)") | tee "$LOGS/asan.txt"

E2E=0
echo "== end-to-end tests"
for t in "$DRAVOLEN_ROOT"/tests/e2e/*.sh; do
  [ "$(basename "$t")" = lib.sh ] && continue
  echo "-- $(basename "$t")"
  bash "$t" "$DRAVOLEN_ROOT/build"
  E2E=$((E2E + 1))
done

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
echo "== unit $UNIT, sanitizer $ASAN, end-to-end $E2E"
echo "tests: $((UNIT + ASAN + E2E)) passed, 0 failed"
