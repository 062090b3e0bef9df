#!/usr/bin/env bash
# The real program on a virtual display from the main menu into a new campaign: New campaign
# slides the three campaign panels in; a click on the first panel leads to the nation choice on
# the campaign map picture; a castle flag of Hadria, Easy and OK start the campaign on the map,
# which opens with its help. The selection, nation choice and map screenshots carry content and
# differ from one another.
source "$(dirname "$0")/lib.sh"

e2e_sample
e2e_start_display
export DRAVOLEN_MESSAGE_BOXES=log

set +e
(cd "$E2E_WORK" && exec timeout 120 "$E2E_GAME" -win) &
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
differ() { ! cmp -s "$E2E_WORK/$1.bmp" "$E2E_WORK/$2.bmp" || e2e_fail "$2 looks like $1"; }
click() { xdotool mousemove --window "$WIN" "$1" "$2" sleep 0.1 click 1; }

MENU=19,17,37
BUTTON=112,80,30
PANEL=43,31,24       # inside the first campaign panel
MAP_LAND=90,120,60   # the nation choice's campaign map
HELP=202,181,134     # the campaign map's first help page

xdotool key Escape              # ends the logo film: the main menu follows
e2e_wait_pixel "$WIN" 20 20 is "$MENU"
e2e_wait_pixel "$WIN" 332 654 is "$BUTTON"
sleep 0.3
alive

click 478 414                   # New campaign: the buttons slide out, the panels slide in
e2e_wait_pixel "$WIN" 184 300 is "$PANEL" 30
sleep 2.5                       # the third panel takes three seconds
alive
shot selection 1000

click 184 300                   # the first campaign: the panels slide out, the nation choice comes
e2e_wait_pixel "$WIN" 20 20 is "$MAP_LAND" 30
sleep 0.5
alive
shot nations 1000
differ selection nations

click 216 84                    # a castle flag of Hadria
click 720 447                   # Easy
sleep 0.5
shot nations_chosen 1000
differ nations nations_chosen

click 815 716                   # OK: the campaign map with its help
e2e_wait_pixel "$WIN" 500 200 is "$HELP" 60
sleep 1
alive
shot map 500
differ nations_chosen map
differ selection map

kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
if [ -f "$E2E_WORK/result.txt" ]; then
  for reason in 'Invalid Mode specified' 'The campaign cannot be started'; do
    if grep -q "$reason" "$E2E_WORK/result.txt"; then e2e_fail "on the way: $reason"; fi
  done
fi
echo "newcampaign: ok"
