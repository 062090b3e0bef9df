#!/usr/bin/env bash
# The real program on a virtual display from the main menu into a new campaign: New campaign
# slides the three campaign panels in; a click on the first panel leads to the nation choice on
# the campaign map picture; a castle flag of Hadria, Easy and OK start the campaign on the map,
# which opens with its help. The selection, nation choice and map screenshots carry content and
# differ from one another.
source "$(dirname "$0")/lib.sh"

e2e_setup
e2e_start_game 240

PANEL=213,162,117    # the first campaign panel's picture, its sky at dawn
PANEL3=186,212,235   # the third's, its sky by day, at the same height
MAP_LAND=90,120,60   # the nation choice's campaign map
HELP=202,181,134     # the campaign map's first help page

xdotool key Escape              # ends the logo film: the main menu follows
e2e_menu_ready
e2e_alive

e2e_click 478 414               # New campaign: the buttons slide out, the panels slide in
e2e_wait_pixel "$WIN" 184 300 is "$PANEL" 30
# The third panel comes last (it takes three seconds), two panels further right.
e2e_wait_pixel "$WIN" 840 300 is "$PANEL3" 30
e2e_part_settled selection all 15 "the campaign panels"
e2e_alive
e2e_shot selection 1000

e2e_click 184 300               # the first campaign: the panels slide out, the nation choice comes
e2e_wait_pixel "$WIN" 20 20 is "$MAP_LAND" 30
e2e_part_settled nations all 15 "the nation choice"
e2e_alive
e2e_shot nations 1000
e2e_differ selection nations

e2e_click 216 84                # a castle flag of Hadria
e2e_click 720 447               # Easy: its box changes
e2e_part_changed nations_chosen nations 30x30+705+432
e2e_part_settled nations_chosen all 15 "the nation chosen"
e2e_shot nations_chosen 1000
e2e_differ nations nations_chosen

e2e_click 815 716               # OK: the campaign map with its help
e2e_wait_pixel "$WIN" 500 200 is "$HELP" 60
e2e_help_ready map_help
e2e_alive
e2e_shot map 500
e2e_differ nations_chosen map
e2e_differ selection map

# The mouse on the new campaign's map. A click closes the help; the capital stands in the middle
# of the view. A click on the empty map drops the selection, and a click in the middle of the
# capital's picture (its gate, where no wall is painted) selects it again: its name shows on the
# plate of the status panel.
STATUS_NAME=300x24+640+598
ARMY_PANEL=600x150+420+600
e2e_click 500 200
e2e_wait_pixel "$WIN" 500 200 not "$HELP" 20
e2e_click 200 100                 # the empty map
xdotool mousemove --window "$WIN" 700 100
e2e_part_settled nothing "$STATUS_NAME"
e2e_click 512 305                 # the middle of the capital's picture
xdotool mousemove --window "$WIN" 700 100
e2e_part_changed capital nothing "$STATUS_NAME"
e2e_part_settled capital "$STATUS_NAME"
# The army management button below the panel raises the army panel with the capital's persons; a
# right click on the first person's row opens his information and Return closes it; A lowers the
# panel again.
ARMY_LIST=560x280+430+373
PERSON_DIALOG=300x200+300+250
e2e_click 879 740                 # army management
xdotool mousemove --window "$WIN" 700 100
e2e_part_changed persons capital "$ARMY_LIST"
e2e_part_settled persons "$ARMY_LIST"
xdotool mousemove --window "$WIN" 600 404 sleep 0.1 click 3
e2e_part_changed person persons "$PERSON_DIALOG"
xdotool mousemove --window "$WIN" 700 100 key Return
e2e_part_changed persons_again person "$PERSON_DIALOG"
xdotool key a
e2e_part_changed lowered persons_again "$ARMY_LIST"
e2e_part_settled lowered "$ARMY_LIST"
# A click on the player's army beside the capital selects it, ready to move: the army's panel
# rises with its orders. The mouse on a point north of the army shows the route there and a click
# sends it off. The view follows the army, so its way is measured from the capital: the army's
# symbol (the nation's teal) ends up well north of where it stood beside the capital's roof.
ARMY_TEAL=40,160,130
ROOF=120,40,30
MAP_VIEW=1024x560+0+0
# The army's place north of the capital's roof in the screenshot NAME (negative: south of it).
army_north() {
  local ax ay an rx ry rn
  read -r ax ay an < <(e2e_colour_centre "$1" "$MAP_VIEW" "$ARMY_TEAL")
  read -r rx ry rn < <(e2e_colour_centre "$1" "$MAP_VIEW" "$ROOF")
  [ "$an" -ge 100 ] && [ "$rn" -ge 20 ] || { echo none; return; }
  echo $((ry - ay))
}
e2e_shot army_start 300
start=$(army_north army_start)
[ "$start" != none ] || e2e_fail "no army and capital in the view"
e2e_click 690 386                 # the army's symbol
xdotool mousemove --window "$WIN" 700 100
e2e_part_changed army capital "$ARMY_PANEL"
e2e_part_settled army "$ARMY_PANEL"
# The route shows between the army and the point under the mouse before the click is given.
e2e_grab route_before
xdotool mousemove --window "$WIN" 680 300 mousemove --window "$WIN" 680 210
e2e_part_changed route route_before 120x200+620+200
xdotool click 1
moved=""
for _ in $(seq 1 100); do
  e2e_shot moved 300
  now=$(army_north moved)
  if [ "$now" != none ] && [ "$now" -ge $((start + 120)) ]; then moved=1; break; fi
  e2e_alive
  sleep 0.2
done
[ -n "$moved" ] || e2e_fail "the army did not go north as ordered (from $start to $now pixels north of the capital)"

# The game's log is on disk while the game still runs: its opening lines and the lines of the
# campaign's start are there.
LOG="$E2E_WORK/result.txt"
e2e_alive
grep -q '^\*\*\* Log File Opened \*\*\*$' "$LOG" || e2e_fail "the running game's log lacks its opening line"
grep -q '^CDDModeWrld::InitData() - End Function$' "$LOG" ||
  e2e_fail "the running game's log lacks the campaign map's start"

kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
if [ -f "$E2E_WORK/result.txt" ]; then
  for reason in 'Invalid Mode specified' 'The campaign cannot be started'; do
    if grep -q "$reason" "$E2E_WORK/result.txt"; then e2e_fail "on the way: $reason"; fi
  done
fi
echo "newcampaign: ok"
