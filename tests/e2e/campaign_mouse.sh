#!/usr/bin/env bash
# The mouse on the campaign map of the real program: the saved slot's campaign is loaded, the
# castle browsing buttons show the next castle and the capital again, a click on the empty map
# drops the selection and a click in the middle of the player's capital picture selects it again
# (the status panel names it as the browsing did), a click on the player's army shows its panel,
# the influence-zones button lays the overlay over the map, C raises the city panel, A
# raises the army management panel in its place, a right click on a person's row there opens his
# information and Return closes it; A lowers the panel, and the army, selected again, marches
# where a click on the map orders it; each screenshot differs from the one before. Esc, Main
# menu, Yes and Exit end the program.
source "$(dirname "$0")/lib.sh"

e2e_setup
e2e_start_game 180

BUTTON=112,80,30
# The map is up once the frame of its panels shows at the left edge (the menu's buttons gone is
# not enough: the loading screen comes between them).
map_ready() {
  e2e_wait_pixel "$WIN" 332 654 not "$BUTTON" 120
  e2e_wait_pixel "$WIN" 5 600 is 162,131,87 120
}
# Screenshots until the part differs from the earlier screenshot's (the clouds drift elsewhere,
# and a slow frame may lag behind the input), and until the part stays the same (a picture fading
# in or out has come to rest).
changed() { e2e_part_changed "$1" "$2" "$3"; }
settled() { e2e_part_settled "$1" "$2"; }
# "x y": the top left corner of the letters of the castle name plate on the map of the screenshot
# (one plate is in view).
plate_at() {
  convert "$E2E_WORK/$1.bmp" -crop "$MAP_AREA" +repage -fill black +opaque "rgb($PLATE_TEXT)" \
    -fill white -opaque "rgb($PLATE_TEXT)" -format "%@\n" info: | sed -E 's/^[0-9]+x[0-9]+\+([0-9]+)\+([0-9]+)$/\1 \2/'
}
STATUS_AREA=612x170+412+561
STATUS_NAME=300x24+640+598
ARMY_PANEL=600x150+420+600
ARMY_TEAL=40,160,130
PANEL_AREA=600x400+420+360
INFLUENCE_BUTTON=28x24+270+590
ARMY_LIST=560x280+430+373
PERSON_DIALOG=300x200+300+250
PERSON_FRAME=680x8+165+88       # the person dialog's gilt top edge
PERSON_FRAME_GOLD=255,240,150
MAP_AREA=1024x450+0+0           # the map above the panels
PLATE_TEXT=60,45,30             # the letters of a castle's name plate
PAUSE_MENU=300x300+750+250
YES_DIALOG=300x120+440+430

xdotool key Escape              # ends the logo film
e2e_menu_ready
e2e_load_slot 1
map_ready
xdotool mousemove --window "$WIN" 700 100   # off the buttons
settled map "$STATUS_AREA"      # the opening picture has faded out
e2e_shot map 500

# The player's nation holds several castles: the browsing buttons are there from the start. Next
# shows another castle in the status area, previous brings the capital back to the middle.
e2e_click 812 618               # next castle
xdotool mousemove --window "$WIN" 700 100
changed next map "$STATUS_AREA"
e2e_click 625 618               # previous castle
xdotool mousemove --window "$WIN" 700 100
changed back next "$STATUS_AREA"
settled back "$STATUS_NAME"
e2e_crop back capital_name "$STATUS_NAME"

# A click on the empty map drops the selection: the castle's name leaves the status panel. A click
# in the middle of the capital's picture (the gap between its towers, where the ground shows
# through) selects it again: the panel names it as the browsing buttons did.
e2e_click 200 100
xdotool mousemove --window "$WIN" 700 100
changed nothing back "$STATUS_NAME"
settled nothing "$STATUS_NAME"
e2e_click 512 305
xdotool mousemove --window "$WIN" 700 100
changed capital nothing "$STATUS_NAME"
settled capital "$STATUS_NAME"
e2e_crop capital capital_name_again "$STATUS_NAME"
cmp -s "$E2E_WORK/capital_name.bmp" "$E2E_WORK/capital_name_again.bmp" ||
  e2e_fail "a click in the middle of the capital's picture does not name the capital in the panel"

# A click on the player's army (its symbol, in the nation's teal, south-east of the capital)
# selects it: the army's panel rises over the castle's figures, its dark ground hiding them.
e2e_grab army_map
read -r ax ay an < <(e2e_colour_centre army_map 400x300+512+305 "$ARMY_TEAL")
[ "$an" -ge 50 ] || e2e_fail "no army symbol beside the capital"
[ "$(e2e_count_colour capital "$ARMY_PANEL" "$ARMY_TEAL")" -eq 0 ] || e2e_fail "the castle's panel shows the army's teal"
e2e_click $((512 + ax)) $((305 + ay))
xdotool mousemove --window "$WIN" 700 100
changed army_selected capital "$ARMY_PANEL"
settled army_selected "$ARMY_PANEL"
# The army panel's dark leather covers the status area where the castle's panel shows its wood.
leather() {
  convert "$E2E_WORK/$1.bmp" -crop "$ARMY_PANEL" +repage \
    -fx "(r*255>=28&&r*255<=52&&g*255>=18&&g*255<=38&&b*255>=12&&b*255<=30)?1:0" \
    -format "%[fx:int(mean*w*h)]" info:
}
ground=$(leather army_selected)
[ "$ground" -ge 20000 ] || e2e_fail "a click on the army shows no army panel ($ground pixels of its dark ground)"
[ "$(leather capital)" -lt 10000 ] || e2e_fail "the castle's panel has the army panel's dark ground"

# The army stands ready to move: a right click takes the order back, a click on the empty map
# drops the army, and the middle of the capital's picture selects the castle again, for the panels
# below.
xdotool mousemove --window "$WIN" 700 100 sleep 0.1 click 3
e2e_click 200 100
e2e_click 512 305
xdotool mousemove --window "$WIN" 700 100
changed capital army_selected "$STATUS_NAME"
settled capital "$STATUS_AREA"
e2e_click 284 602               # influence zones
changed overlay capital "$INFLUENCE_BUTTON"
xdotool mousemove --window "$WIN" 700 100 key c   # the city panel rises
changed city overlay "$STATUS_AREA"
settled city "$PANEL_AREA"      # a key is taken only once the panel has stopped sliding
# A lowers the city panel and raises the army management panel with the capital's persons; a
# right click on the first person's row opens his information, and Return closes it.
xdotool key a
changed army city "$ARMY_LIST"
settled army "$PANEL_AREA"
xdotool mousemove --window "$WIN" 600 404 sleep 0.1 click 3
changed person army "$PERSON_DIALOG"
settled person "$PERSON_DIALOG"
[ "$(e2e_count_colour person "$PERSON_FRAME" "$PERSON_FRAME_GOLD")" -ge 600 ] ||
  e2e_fail "a right click on a person's row opens no person dialog"
xdotool mousemove --window "$WIN" 700 100 key Return
changed army_again person "$PERSON_DIALOG"
settled army_again "$PERSON_DIALOG"
[ "$(e2e_count_colour army_again "$PERSON_FRAME" "$PERSON_FRAME_GOLD")" -eq 0 ] ||
  e2e_fail "Return leaves the person dialog open"

# A lowers the army management panel again; a click on the army selects it, the mouse on the map
# plans its route there and a click gives the order: the army marches, and its symbol comes to
# stand where the click was, measured from the capital's name plate (the view may follow the
# army as it goes). Once down, the panel leaves the castle's information in the status area
# (the map above it shows the indicator that bobs over the castle's armies).
xdotool key a
changed castle_info army_again "$ARMY_LIST"
settled castle_info "$STATUS_AREA"
e2e_click $((512 + ax)) $((305 + ay))
xdotool mousemove --window "$WIN" 700 100
changed army_again2 castle_info "$ARMY_PANEL"
settled army_again2 "$ARMY_PANEL"
read -r px py < <(plate_at army_again2)
read -r bx by bn < <(e2e_colour_centre army_again2 80x80+$((512 + ax - 40))+$((305 + ay - 40)) "$ARMY_TEAL")
[ "$bn" -ge 50 ] || e2e_fail "the army's symbol is not where it was clicked"
bx=$((512 + ax - 40 + bx)); by=$((305 + ay - 40 + by))
tx=$((bx + 100)); ty=$((by - 160))   # the order's place, on open ground up and right
xdotool mousemove --window "$WIN" $((tx - 10)) $((ty + 10)) sleep 0.1 mousemove --window "$WIN" "$tx" "$ty" \
  sleep 0.1 click 1
# The screenshots, shifted by as much as the plate has moved: the army's symbol leaves the place
# where it stood and stands in the one the order named.
marched=""
end=$((SECONDS + 20))
while [ "$SECONDS" -lt "$end" ]; do
  e2e_grab marching
  read -r px2 py2 < <(plate_at marching)
  sx=$((px2 - px)); sy=$((py2 - py))
  there=$(e2e_count_colour marching 60x60+$((tx + sx - 30))+$((ty + sy - 30)) "$ARMY_TEAL")
  left=$(e2e_count_colour marching 40x40+$((bx + sx - 20))+$((by + sy - 20)) "$ARMY_TEAL")
  if [ "$there" -ge 50 ] && [ "$left" -eq 0 ]; then marched=1; break; fi
  e2e_alive
  sleep 0.1
done
[ -n "$marched" ] ||
  e2e_fail "the army does not march where the order sent it ($there of its pixels there, $left where it stood)"
# The march ends where its points run out: the castle's figures come back in the army's panel.
end=$((SECONDS + 20))
until [ "$(leather marching)" -lt 10000 ]; do
  [ "$SECONDS" -lt "$end" ] || e2e_fail "the army's march does not end"
  e2e_alive
  sleep 0.1
  e2e_grab marching
done

xdotool key Escape              # the pause menu
changed pause marching "$PAUSE_MENU"
settled pause "$PAUSE_MENU"
e2e_click 900 370               # Main menu
changed leave pause "$YES_DIALOG"
settled leave "$YES_DIALOG"
e2e_click 586 484               # Yes
e2e_menu_ready 60
e2e_alive
e2e_menu_exit

[ "$E2E_RC" -eq 0 ] || e2e_fail "dravolen exited with $E2E_RC"
echo "campaign_mouse: ok"
