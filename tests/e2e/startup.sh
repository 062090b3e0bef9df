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

e2e_setup
mkdir -p "$E2E_WORK/screenshots"  # the game does not make the folder itself

# The window appears once start-up is done; then the film runs for three seconds.
e2e_start_game 120 5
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
# The menu, once its buttons have come to rest; its Exit button leads to the farewell screen.
e2e_menu_ready
e2e_menu_exit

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
