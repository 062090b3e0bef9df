#!/usr/bin/env bash
# The real program on a virtual display: from the main menu, Ctrl+L opens the number prompt; the
# number 12 and Enter start the quick battle, which goes on to the deployment screen with the two
# capitals' armies. The screenshot must show the deployment screen, not the menu.
source "$(dirname "$0")/lib.sh"

e2e_setup
e2e_start_game 90

MENU=19,17,37
xdotool key Escape              # ends the logo film: the main menu follows
e2e_menu_ready
e2e_alive
e2e_shot menu 5000

xdotool key ctrl+l              # the hidden number prompt
sleep 1
e2e_alive
xdotool type --delay 100 12
xdotool key Return
# The deployment screen comes up with its first-time help on the parchment picture; a refused
# set-up would have slid the menu back in.
e2e_wait_pixel "$WIN" 20 20 not "$MENU" 60
e2e_wait_pixel "$WIN" 500 400 is "208,186,137" 30
sleep 1
e2e_alive
e2e_shot deployment 1000
cmp -s "$E2E_WORK/menu.bmp" "$E2E_WORK/deployment.bmp" && e2e_fail "the deployment screen looks like the menu"

kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
echo "quickbattle: ok"
