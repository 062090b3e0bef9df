#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (installed here when missing), writes their
# seed corpora and runs each for a while. Not part of the normal build or CI.
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SECONDS_EACH=${1:-60}
shift || true
JOBS=${FUZZ_JOBS:-4}

if ! command -v clang++ >/dev/null 2>&1; then
  SUDO=$([ "$(id -u)" = 0 ] && echo "" || echo sudo)
  $SUDO apt-get update
  $SUDO apt-get install -y clang
fi

BUILD="$ROOT/build-fuzz"
FLAGS="-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=None -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DDRAVOLEN_FUZZ=ON -DDRAVOLEN_TESTS=OFF -DDRAVOLEN_BENCH=OFF >/dev/null
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  for f in "$ROOT"/fuzz/fuzz_*.cpp; do TARGETS+=("$(basename "$f" .cpp)"); done
fi
cmake --build "$BUILD" -j "$JOBS" --target fuzz-seeds "${TARGETS[@]}"

CORPUS="$BUILD/corpus"
rm -rf "$CORPUS/seeds"
"$BUILD/fuzz/fuzz-seeds" "$CORPUS/seeds"

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
SUMMARY=""
for t in "${TARGETS[@]}"; do
  mkdir -p "$CORPUS/$t" "$BUILD/findings/$t"
  echo "== $t for ${SECONDS_EACH}s"
  set +e
  "$BUILD/fuzz/$t" "$CORPUS/$t" "$CORPUS/seeds/$t" -max_total_time="$SECONDS_EACH" -max_len=65536 \
      -malloc_limit_mb=512 -rss_limit_mb=4096 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$BUILD/findings/$t/" 2>"$BUILD/findings/$t.log"
  rc=$?
  set -e
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD/findings/$t.log" | grep -o '[0-9]*$' || echo "?")
  found=$(ls "$BUILD/findings/$t" | wc -l)
  SUMMARY+=$(printf '%-18s exit %-3s executions %-10s findings %s' "$t" "$rc" "$runs" "$found")$'\n'
done
echo "== summary (inputs that failed are in $BUILD/findings/<target>/)"
printf '%s' "$SUMMARY"
