#!/usr/bin/env bash
# The real program on a virtual display: from the main menu, Ctrl+L opens the number prompt; the
# number 12 and Enter start the quick battle, which goes on to the deployment screen with the two
# capitals' armies. The screenshot must show the deployment screen, not the menu.
source "$(dirname "$0")/lib.sh"

e2e_sample
e2e_start_display
export DRAVOLEN_MESSAGE_BOXES=log

set +e
(cd "$E2E_WORK" && exec timeout 90 "$E2E_GAME" -win) &
GAME_PID=$!
set -e

WIN=""
for _ in $(seq 1 200); do
  WIN=$(xdotool search --name "Velmar" 2>/dev/null | head -1 || true)
  [ -n "$WIN" ] && break
  sleep 0.1
done
[ -n "$WIN" ] || e2e_fail "no game window"
xdotool windowfocus "$WIN" 2>/dev/null || true
alive() { kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended early"; }
shot() {
  import -window "$WIN" "$E2E_WORK/$1.bmp" || e2e_fail "no screenshot $1"
  local colours
  colours=$(convert "$E2E_WORK/$1.bmp" -format "%k" info:)
  [ "$colours" -ge "$2" ] || e2e_fail "the $1 screenshot is blank ($colours colours)"
}

MENU=19,17,37
BUTTON=112,80,30
xdotool key Escape              # ends the logo film: the main menu follows
e2e_wait_pixel "$WIN" 20 20 is "$MENU"
e2e_wait_pixel "$WIN" 332 654 is "$BUTTON"
sleep 0.3
alive
shot menu 5000

xdotool key ctrl+l              # the hidden number prompt
sleep 1
alive
xdotool type --delay 100 12
xdotool key Return
# The deployment screen comes up with its first-time help on the parchment picture; a refused
# set-up would have slid the menu back in.
e2e_wait_pixel "$WIN" 20 20 not "$MENU" 60
e2e_wait_pixel "$WIN" 500 400 is "208,186,137" 30
sleep 1
alive
shot deployment 1000
cmp -s "$E2E_WORK/menu.bmp" "$E2E_WORK/deployment.bmp" && e2e_fail "the deployment screen looks like the menu"

kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
echo "quickbattle: ok"
