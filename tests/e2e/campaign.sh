#!/usr/bin/env bash
# The real program on a virtual display from the main menu into the campaign map: Load opens the
# saved slots, a double click on the first slot enters its campaign on the map (no "Invalid Mode
# specified" box any more); the map screenshot is drawn and unlike the menu's. Enter ends the turn:
# the date area changes, the civil-reward offer of January is closed with its OK button, each
# pop-up the computer nations show on their turn is closed with a click, and the automatic save
# (switched on in the options file) writes its slot.
# F1 opens the help, a click closes it. P opens the palace over its first-visit help, which a
# click closes (and the messenger page's help after it); Tab walks to the governor page and on to
# the special items page, each help closed with a click, and the items panel shows; Esc returns
# to the map. Esc opens the pause menu and Esc closes it. Esc, Main menu and Yes lead back to the
# menu, whose Exit ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"

e2e_setup

e2e_auto_save_on

# The menu seeds the game's draws with the clock's seconds: a frozen wall clock makes the seed the
# same in every run, and so most of what the computer nations do.
e2e_start_game_frozen 400

MENU=19,17,37
BUTTON=112,80,30
# The map is up when the interface bar's wood shows where the menu's buttons were (its grain at
# (300, 720)), and at rest once the opening picture has faded from the status area.
WOOD=99,63,36
STATUS_AREA=612x170+412+561
map_ready() {
  e2e_wait_pixel "$WIN" 332 654 not "$BUTTON" 120
  e2e_wait_pixel "$WIN" 300 720 is "$WOOD" 60
  e2e_part_settled map_rest "$STATUS_AREA" 15 "the map's status area"
}

xdotool key Escape              # ends the logo film: the main menu follows
e2e_menu_ready
e2e_alive
e2e_shot menu 5000

e2e_load_slot 1                 # the first slot's campaign goes to the map
map_ready
e2e_alive
e2e_shot map 500
e2e_differ menu map

# Enter ends the turn: the civil-reward offer of January is closed with its OK button, the
# computer nations' pop-ups are turned away and the automatic save writes its slot.
e2e_end_turn map
popups=$E2E_POPUPS

# Each help slides in; a click is given once it has come to rest, and the page behind it once
# the help has gone and the page stands still.
xdotool key F1                  # the help slides in over the map
e2e_help_ready help
e2e_alive
e2e_shot help 500
e2e_differ map_next help
e2e_click 500 400               # a click closes it
e2e_help_gone map_again
e2e_part_settled map_again "$STATUS_AREA" 15 "the map after the help"
e2e_shot map_again 500
e2e_differ help map_again

xdotool key p                   # the palace, its first-visit help sliding in over it
e2e_changed palace_help map_again
e2e_help_ready palace_help
e2e_shot palace_help 500
e2e_click 500 400               # closes the palace help; the messenger page's help follows
e2e_part_changed page_help palace_help "$E2E_HELP_AREA"
e2e_help_ready page_help
e2e_shot page_help 500
e2e_click 500 400               # and a click closes it too
e2e_changed palace page_help
e2e_help_gone palace
e2e_part_settled palace all 15 "the palace's messenger page"
e2e_shot palace 500
e2e_differ map_again palace
xdotool key Tab                 # the governor page, its help first
e2e_changed governor_help palace
e2e_help_ready governor_help
e2e_click 500 400
e2e_changed governor governor_help
e2e_help_gone governor
e2e_part_settled governor all 15 "the palace's governor page"
xdotool key Tab                 # the special items page, its help first
e2e_changed items_help governor
e2e_help_ready items_help
e2e_click 500 400
e2e_changed items items_help
e2e_help_gone items
e2e_part_settled items all 15 "the palace's special items page"
e2e_shot items 500
# The items panel with its strip and slots stands where the governor page had its lists.
panel_area() { convert "$E2E_WORK/$1.bmp" -crop 380x290+612+392 +repage "$E2E_WORK/$2.bmp"; }
panel_area governor governor_panel
panel_area items items_panel
e2e_differ governor_panel items_panel
xdotool key Escape              # back to the map
e2e_changed map_back items
e2e_wait_pixel "$WIN" 300 720 is "$WOOD" 20
e2e_part_settled map_back "$STATUS_AREA" 15 "the map after the palace"

# Esc opens the map's pause menu and Esc closes it again, as its Return button does: the
# menu's button goes and the map's status area comes back as it was.
xdotool key Escape
e2e_changed pause_open map_back
e2e_pause_menu_ready pause_open
closed=$(grep -c "^pause menu: closed" "$E2E_WORK/result.txt" || true)
xdotool key Escape
e2e_wait_pixel "$WIN" 701 370 not "$E2E_BUTTON" 20
# Gone once it has slid away: the next Esc opens it again.
e2e_wait_lines "$E2E_WORK/result.txt" "^pause menu: closed" $((closed + 1)) 20 "the pause menu closing"
e2e_part_settled map_unpaused "$STATUS_AREA" 15 "the map after the pause menu"
convert "$E2E_WORK/map_back.bmp" -crop "$STATUS_AREA" +repage "$E2E_WORK/status_before.bmp"
convert "$E2E_WORK/map_unpaused.bmp" -crop "$STATUS_AREA" +repage "$E2E_WORK/status_after.bmp"
cmp -s "$E2E_WORK/status_before.bmp" "$E2E_WORK/status_after.bmp" ||
  e2e_fail "the map's status area differs after the pause menu closed on Esc"

e2e_leave_campaign map_unpaused
echo "campaign: ok (pop-ups of the computer nations turned away: $popups)"
