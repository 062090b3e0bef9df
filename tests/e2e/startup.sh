#!/usr/bin/env bash
# The real program starts in a window on a virtual display and writes its log. The first mode, the
# logo, plays its film into the window; the game's own R key records screenshots of it, and Esc
# ends the film. The main menu follows; its Exit button leads to the farewell screen, which a key
# ends with exit code 0.
source "$(dirname "$0")/lib.sh"

# The film libraries are opened with the first film, not linked into the program.
if ldd "$E2E_GAME" | grep -q 'libav\|libswscale'; then
  e2e_fail "dravolen links the film libraries at start-up"
fi

e2e_sample
e2e_start_display
export DRAVOLEN_MESSAGE_BOXES=log
mkdir -p "$E2E_WORK/screenshots"  # the game does not make the folder itself

set +e
(cd "$E2E_WORK" && exec timeout 60 "$E2E_GAME" -win) &
GAME_PID=$!
set -e

# The window appears once start-up is done; then the film runs for three seconds.
WIN=""
for _ in $(seq 1 100); do
  WIN=$(xdotool search --name "Velmar" 2>/dev/null | head -1 || true)
  [ -n "$WIN" ] && break
  sleep 0.05
done
[ -n "$WIN" ] || e2e_fail "no game window"
xdotool windowfocus "$WIN" 2>/dev/null || true
# A key typed while the program still loads the film libraries reaches no mode yet: type R again
# when no screenshot follows (R switches recording on and off, so only after a generous wait).
for _ in 1 2 3 4; do
  xdotool key r
  for _ in $(seq 1 10); do
    [ -n "$(ls "$E2E_WORK/screenshots")" ] && break 2
    sleep 0.05
  done
done
# What the window shows, read from the display: the renderer's own frame, not the image buffer
# (looked at again for a moment while the film's first frames reach the window).
SHOWN=0
for _ in $(seq 1 20); do
  import -window "$WIN" "$E2E_WORK/window.png" 2>/dev/null || true
  [ -f "$E2E_WORK/window.png" ] && SHOWN=$(convert "$E2E_WORK/window.png" -format "%k" info:)
  [ "$SHOWN" -ge 200 ] && break
  sleep 0.05
done
xdotool key Escape
# The menu's picture, then its Exit button at rest (colours of the sample pictures: the menu's
# sky, the dark gold line inside a button's normal cell).
e2e_wait_pixel "$WIN" 20 20 is 19,17,37
e2e_wait_pixel "$WIN" 332 654 is 112,80,30
sleep 0.3
xdotool mousemove --window "$WIN" 478 654 sleep 0.1 click 1
e2e_wait_pixel "$WIN" 20 20 is 43,42,40  # the buttons slide out, the farewell screen shows
xdotool key space
set +e
wait "$GAME_PID"
E2E_RC=$?
set -e

[ "$E2E_RC" -eq 0 ] || e2e_fail "dravolen exited with $E2E_RC"
[ -f "$E2E_WORK/result.txt" ] || e2e_fail "no result.txt"
SHOT="$E2E_WORK/screenshots/screen_UnknownMode-frame0.bmp"
[ -f "$SHOT" ] || e2e_fail "the R key recorded no screenshot of the logo film"
COLOURS=$(convert "$SHOT" -format "%k" info:)
# The film is drawn: a landscape, not a flat picture.
[ "$COLOURS" -ge 200 ] || e2e_fail "the logo film's screenshot is flat ($COLOURS colours)"
[ -f "$E2E_WORK/window.png" ] || e2e_fail "the window could not be read from the display"
[ "$SHOWN" -ge 200 ] || e2e_fail "the window does not show the logo film ($SHOWN colours)"
echo "startup: ok"
