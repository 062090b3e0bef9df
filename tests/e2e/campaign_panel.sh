#!/usr/bin/env bash
# The castle panel follows the campaign in the real window: the first saved slot's campaign is
# loaded, Enter ends the turn (its pop-ups turned away, the automatic save written), and the
# castle panel's title (a castle's name) and figures as the player's next turn shows them are
# read from the screen.
# Back in the main menu the automatic save of that state is loaded: its castle panel reads the
# same. Esc opens the map's pause menu over the panel and Esc closes it again: the panel's pixel
# the menu covered shows as before.
source "$(dirname "$0")/lib.sh"

e2e_setup

e2e_auto_save_on

# A frozen wall clock makes the menu's seed, and so most of what the computer nations do, the
# same in every run.
e2e_start_game_frozen 500

BUTTON=112,80,30
WOOD=99,63,36
STATUS_AREA=612x170+412+561
# The castle panel's title and figures (nation, governor, generals, armies and the six stores),
# above the panel's buttons.
FIGURES=600x128+418+592
map_ready() {
  e2e_wait_pixel "$WIN" 332 654 not "$BUTTON" 120
  e2e_wait_pixel "$WIN" 300 720 is "$WOOD" 60
  e2e_part_settled map_rest "$STATUS_AREA" 15 "the map's status area"
}
# The title between the castle browsing arrows: the castle's name in light letters on the dark
# wood, which shows none of them without a title.
TITLE=150x22+640+592
# The panel at rest with the mouse away from its buttons, as the picture NAME; its title names
# a castle.
panel_figures() {
  local bright
  xdotool mousemove --window "$WIN" 200 150
  e2e_part_settled "$1" "$STATUS_AREA" 15 "the castle panel"
  e2e_crop "$1" "$1_figures" "$FIGURES"
  e2e_colourful "$1_figures" 20
  bright=$(convert "$E2E_WORK/$1.bmp" -crop "$TITLE" +repage -colorspace Gray -threshold 70% \
    -format "%[fx:int(1000*mean)]" info:)
  [ "$bright" -ge 15 ] || e2e_fail "the castle panel of $1 names no castle ($bright per mille of light pixels)"
}

xdotool key Escape              # ends the logo film: the main menu follows
e2e_menu_ready
e2e_alive
e2e_shot menu 5000

e2e_load_slot 1
map_ready
e2e_shot map 500
panel_figures loaded_first

e2e_end_turn map
panel_figures after_turn
# The turn changed what the panel shows (its stores at least).
cmp -s "$E2E_WORK/loaded_first_figures.bmp" "$E2E_WORK/after_turn_figures.bmp" &&
  e2e_fail "the castle panel reads as before the turn"

# The automatic save holds the state the turn left: loaded from the main menu (the slot it wrote,
# whose panel stands at the row of its number), the panel reads as it did.
slot=$(find "$E2E_WORK" -newer "$E2E_WORK/map.bmp" -name "save_game_slot*_info.slt" |
  sed -E -n 's/.*save_game_slot([0-9]+)_info\.slt$/\1/p' | head -1)
[ -n "$slot" ] || e2e_fail "no slot of the automatic save"
e2e_campaign_to_menu after_turn
e2e_load_slot "$slot"
e2e_wait_pixel "$WIN" 300 720 is "$WOOD" 120
e2e_part_settled map_rest "$STATUS_AREA" 15 "the loaded map's status area"
panel_figures after_load
if ! cmp -s "$E2E_WORK/after_turn_figures.bmp" "$E2E_WORK/after_load_figures.bmp"; then
  convert "$E2E_WORK/after_turn_figures.bmp" "$E2E_WORK/after_load_figures.bmp" -append \
    "$E2E_WORK/panel_turn_and_load.png" 2>/dev/null || true
  e2e_fail "the castle panel after the turn differs from the panel of its saved state"
fi

# Esc opens the pause menu, whose frame covers the panel's left edge; Esc closes it, and the
# panel shows there again.
PANEL_EDGE=$(e2e_pixel "$WIN" 415 640)
xdotool key Escape
e2e_wait_pixel "$WIN" 415 640 not "$PANEL_EDGE" 20
e2e_pause_menu_ready pause_open
closed=$(grep -c "^pause menu: closed" "$E2E_WORK/result.txt" || true)
xdotool key Escape
e2e_wait_pixel "$WIN" 415 640 is "$PANEL_EDGE" 20
e2e_wait_lines "$E2E_WORK/result.txt" "^pause menu: closed" $((closed + 1)) 20 "the pause menu closing"
panel_figures unpaused
cmp -s "$E2E_WORK/after_load_figures.bmp" "$E2E_WORK/unpaused_figures.bmp" ||
  e2e_fail "the castle panel changed under the pause menu"

e2e_leave_campaign unpaused
echo "campaign panel: ok (pop-ups of the turn turned away: $E2E_POPUPS)"
