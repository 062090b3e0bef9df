#!/usr/bin/env bash
# The real program on a virtual display from the main menu into a new campaign: New campaign
# slides the three campaign panels in; a click on the first panel leads to the nation choice on
# the campaign map picture; a castle flag of Hadria, Easy and OK start the campaign on the map,
# which opens with its help. The selection, nation choice and map screenshots carry content and
# differ from one another.
source "$(dirname "$0")/lib.sh"

e2e_setup
e2e_start_game 120

PANEL=43,31,24       # inside the first campaign panel
MAP_LAND=90,120,60   # the nation choice's campaign map
HELP=202,181,134     # the campaign map's first help page

xdotool key Escape              # ends the logo film: the main menu follows
e2e_menu_ready
e2e_alive

e2e_click 478 414               # New campaign: the buttons slide out, the panels slide in
e2e_wait_pixel "$WIN" 184 300 is "$PANEL" 30
sleep 2.5                       # the third panel takes three seconds
e2e_alive
e2e_shot selection 1000

e2e_click 184 300               # the first campaign: the panels slide out, the nation choice comes
e2e_wait_pixel "$WIN" 20 20 is "$MAP_LAND" 30
sleep 0.5
e2e_alive
e2e_shot nations 1000
e2e_differ selection nations

e2e_click 216 84                # a castle flag of Hadria
e2e_click 720 447               # Easy
sleep 0.5
e2e_shot nations_chosen 1000
e2e_differ nations nations_chosen

e2e_click 815 716               # OK: the campaign map with its help
e2e_wait_pixel "$WIN" 500 200 is "$HELP" 60
sleep 1
e2e_alive
e2e_shot map 500
e2e_differ nations_chosen map
e2e_differ selection map

kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
if [ -f "$E2E_WORK/result.txt" ]; then
  for reason in 'Invalid Mode specified' 'The campaign cannot be started'; do
    if grep -q "$reason" "$E2E_WORK/result.txt"; then e2e_fail "on the way: $reason"; fi
  done
fi
echo "newcampaign: ok"
