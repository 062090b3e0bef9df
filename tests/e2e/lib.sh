# Helpers for end-to-end tests: a fresh copy of the sample data set, a virtual X display, and the
# real program started in it.
set -euo pipefail

E2E_BUILD=$(cd "${1:?usage: test.sh BUILD_DIR [PROGRAM]}" && pwd)
# The program under test: the build's game, or another of its programs named second (the
# DirectDraw renderer's, dravolen-ddraw).
E2E_GAME="$E2E_BUILD/${2:-dravolen}"
E2E_WORK=$(mktemp -d /tmp/dravolen-e2e-XXXXXX)
E2E_XVFB_PID=""

e2e_cleanup() {
  [ -n "$E2E_XVFB_PID" ] && kill "$E2E_XVFB_PID" 2>/dev/null || true
  rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

e2e_fail() { echo "FAIL: $*" >&2; exit 1; }

# Puts the sample data set into the work folder: a copy of the one the build wrote for the tests
# when that is newer than the tool, else written anew.
e2e_sample() {
  if [ -f "$E2E_BUILD/test-sample.stamp" ] &&
     [ "$E2E_BUILD/test-sample.stamp" -nt "$E2E_BUILD/dravolen-sampledata" ]; then
    cp -r "$E2E_BUILD/test-sample/." "$E2E_WORK/" || e2e_fail "sample data copy"
  else
    "$E2E_BUILD/dravolen-sampledata" "$E2E_WORK" || e2e_fail "sample data"
  fi
}

# Starts Xvfb on a free display number and exports DISPLAY. The screen is 1280 x 1024 unless a
# size (WxHxDEPTH) is given: the battle lays its screen out for the display's mode, so a test that
# clicks the battle's interface in its 1024 x 768 window gives the display that size.
e2e_start_display() {
  local n screen=${1:-1280x1024x24}
  for n in $(seq 90 120); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
    E2E_XVFB_PID=$!
    for _ in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && { export DISPLAY=":$n"; unset SDL_VIDEODRIVER; return 0; }
      sleep 0.1
    done
    kill "$E2E_XVFB_PID" 2>/dev/null || true
  done
  e2e_fail "no Xvfb display"
}

# Runs the game in the work folder with the given arguments, with a time limit in seconds;
# sets E2E_RC to its exit code.
e2e_run() {
  local limit=$1; shift
  set +e
  (cd "$E2E_WORK" && timeout "$limit" "$E2E_GAME" "$@")
  E2E_RC=$?
  set -e
}

# The colour "r,g,b" of the pixel at (x, y) of the window.
e2e_pixel() {
  import -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null |
    sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

# Waits until the pixel at (x, y) of the window has (or, with "not", no longer has) the colour;
# fails after the time limit in seconds. The screens of the game move by themselves, so a test
# waits for what it needs to see rather than for a fixed time.
e2e_wait_pixel() {
  local win=$1 x=$2 y=$3 how=$4 colour=$5 limit=${6:-20}
  local end=$((SECONDS + limit)) now
  while [ "$SECONDS" -lt "$end" ]; do
    now=$(e2e_pixel "$win" "$x" "$y")
    if [ "$how" = is ] && [ "$now" = "$colour" ]; then return 0; fi
    if [ "$how" = not ] && [ -n "$now" ] && [ "$now" != "$colour" ]; then return 0; fi
    sleep 0.2
  done
  e2e_fail "pixel ($x, $y) stayed ${now:-unreadable}, waiting for $how $colour"
}
