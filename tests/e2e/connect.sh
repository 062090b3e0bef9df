#!/usr/bin/env bash
# The real program's connect and create-game screens take a name as a player types it: M opens
# the connect screen, a click on its name plate and a typed name show the name on the plate; Create
# game leads to the create-game screen, where a click on the game's name plate and typed letters
# show on that plate (each plate holds many more light pixels of text than before the typing). A
# letter typed into a plate is text only: the R of the names starts no recording of screenshots.
# Back, Back and Exit end the program with exit code 0.
source "$(dirname "$0")/lib.sh"

e2e_setup 1024x768x24
e2e_start_game 120

MENU=19,17,37
# The number of light pixels (the plates' text and caret) in the part WxH+X+Y of a screenshot.
light() {
  convert "$E2E_WORK/$1.bmp" -crop "$2" +repage -colorspace Gray -threshold 60% \
    -format '%[fx:int(mean*w*h)]' info:
}
# The typed letters show on the plate: far more light pixels than before the typing, more than the
# caret alone, which may be on in one screenshot and off in the other, could make.
typed_shows() {
  local before after
  before=$(light "$1" "$3")
  after=$(light "$2" "$3")
  [ "$after" -ge $((before + 60)) ] || e2e_fail "the typed text does not show on the plate ($before, then $after light pixels)"
}
NAME_PLATE=130x22+376+60
GAME_NAME_PLATE=300x24+118+468

# The folder the R key records into: without it a recording would write nothing to count.
mkdir -p "$E2E_WORK/screenshots"
xdotool key Escape              # ends the logo film: the main menu follows
e2e_menu_ready
e2e_alive
xdotool key m                   # the connect screen
e2e_wait_pixel "$WIN" 20 20 not "$MENU" 30
xdotool mousemove --window "$WIN" 700 300
e2e_part_settled connect "$NAME_PLATE"
e2e_click 430 72                # the name plate
xdotool mousemove --window "$WIN" 700 300
e2e_part_changed taking connect "$NAME_PLATE"
e2e_part_settled taking "$NAME_PLATE" 15 taking blinking
xdotool type --delay 100 "Rover Archer"
e2e_part_changed named taking "$NAME_PLATE"
e2e_part_settled named "$NAME_PLATE" 15 named blinking
typed_shows taking named "$NAME_PLATE"

SKY=$(e2e_pixel "$WIN" 60 187)  # where the create-game screen has its battlefield arrow
e2e_click 734 712               # Create game: the name lets the screen go on
e2e_wait_pixel "$WIN" 60 187 not "$SKY" 30
xdotool mousemove --window "$WIN" 700 300
e2e_part_settled create "$GAME_NAME_PLATE"
e2e_click 150 480               # the game's name plate
xdotool mousemove --window "$WIN" 700 300
e2e_part_changed create_taking create "$GAME_NAME_PLATE"
e2e_part_settled create_taking "$GAME_NAME_PLATE" 15 create_taking blinking
xdotool type --delay 100 "Dusk Raid"
e2e_part_changed create_named create_taking "$GAME_NAME_PLATE"
e2e_part_settled create_named "$GAME_NAME_PLATE" 15 create_named blinking
typed_shows create_taking create_named "$GAME_NAME_PLATE"

# The R typed into the plates recorded nothing.
shots=$(find "$E2E_WORK/screenshots" -type f 2>/dev/null | wc -l)
[ "$shots" -eq 0 ] || e2e_fail "typing into the plates recorded $shots screenshots"
! grep -q "screenshots: recording started" "$E2E_WORK/result.txt" || e2e_fail "typing into the plates started a recording"

e2e_click 934 712               # Back to the connect screen
e2e_wait_pixel "$WIN" 60 187 is "$SKY" 30
e2e_part_settled connect_again 1024x600+0+100 15 "the connect screen again"
e2e_click 934 712               # Back to the main menu
e2e_menu_ready 30
e2e_alive
e2e_menu_exit
[ "$E2E_RC" -eq 0 ] || e2e_fail "dravolen exited with $E2E_RC"
echo "connect: ok"
