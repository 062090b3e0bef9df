#!/usr/bin/env bash
# The tournament in the real window, as the Ulvo game has it (the build's own variant has no road
# there): the whole game started as Ulvo, its main menu's Tournament button opens the tournament
# with the clans' flags in their places; a click on one clan's flag makes it the player's (its
# banner and Rest show), a click on another makes it the opponent (Attack shows), and Attack hands
# the battle of the two capitals to the deployment screen. From there the pause menu's Main menu,
# its question answered with a click on Yes, leads back to the main menu, whose Exit shows the
# farewell screen, which a key ends with exit code 0.
source "$(dirname "$0")/lib.sh"

E2E_WINDOW_NAME=Ulvo
e2e_setup
e2e_start 180 "$E2E_BUILD/tests/dravolen-ulvowindow" -win
e2e_wait_window 60
xdotool windowfocus "$WIN" 2>/dev/null || true

# The Ulvo menu's column: buttons 300 x 48 from x 284, 45 pixels apart from y 369; the dark gold
# line four pixels inside the normal cell of a button at rest; the menu's sky at (20, 20).
button_y() { echo $((369 + 45 * $1 + 24)); }
MENU_SKY=19,17,37
BUTTON=112,80,30
ulvo_menu_ready() {
  e2e_wait_pixel "$WIN" 20 20 is "$MENU_SKY" "${1:-20}"
  e2e_wait_pixel "$WIN" 288 598 is "$BUTTON"
  e2e_part_settled menu_rest 300x280+284+369 15 "the main menu's buttons"
}

xdotool key Escape              # ends the logo film
ulvo_menu_ready 60
e2e_alive
e2e_shot menu 3000

# The tournament's clans stand by their ids: Varnholt (2) and Oskelund (4) in the top row, flag
# buttons 92 x 150 from 46 pixels left and 18 above their anchors (350, 200) and (750, 200), in
# the gold frames and colours of the sample flags. None of it is on the menu.
VARNHOLT=246,217,44
OSKELUND=40,71,186
FLAG_FRAME=242,207,118
e2e_click 434 "$(button_y 2)"   # Tournament
e2e_wait_pixel "$WIN" 350 200 is "$VARNHOLT" 30
e2e_wait_pixel "$WIN" 750 200 is "$OSKELUND"
e2e_wait_pixel "$WIN" 308 186 is "$FLAG_FRAME"
e2e_part_settled tournament all 15 "the tournament"
e2e_alive
# Every clan of the sample stands on a place of its own: eight flags in their frames, four a row
# from (150, 200) and (150, 450), 200 pixels apart. Clans without a place would all stand on the
# first one, their texts on one another.
for row in 200 450; do
  for x in 150 350 550 750; do
    e2e_wait_pixel "$WIN" $((x - 42)) $((row - 14)) is "$FLAG_FRAME" 2
  done
done

# The player's banner at (5, 83), the Rest button at (675, 735) and Attack at (565, 735) show once
# their clans are chosen: the yellow field of Varnholt's banner (the sample banners are the clans'
# flags), and the stone of the buttons' faces right of their labels.
BANNER=241,212,43
BUTTON_STONE=61,55,60
e2e_click 350 257               # Varnholt: the player's clan
e2e_wait_pixel "$WIN" 20 100 is "$BANNER"
e2e_wait_pixel "$WIN" 727 754 is "$BUTTON_STONE"
e2e_click 750 257               # Oskelund: the opponent
e2e_wait_pixel "$WIN" 617 754 is "$BUTTON_STONE"
e2e_part_settled chosen all 15 "the chosen clans"
e2e_alive
# Its label stands on the button: light letters on the dark stone of its 60 x 22 face.
light=$(convert "$E2E_WORK/chosen.bmp" -crop 60x22+565+737 +repage -colorspace Gray -depth 8 txt:- |
  awk -F'[()]' 'NR > 1 { split($2, v, ","); if (v[1] + 0 >= 150) n++ } END { print n + 0 }')
[ "$light" -ge 40 ] || e2e_fail "the Attack button has no label ($light light pixels)"

# The deployment screen: the gold frame of its battlefield map from (23, 188) and the field's
# meadow inside it, and its Deploy button at the top right.
MAP_FRAME=255,236,169
MAP_INSIDE=90,119,65
DEPLOY=52,47,53
e2e_click 595 748               # Attack
e2e_wait_pixel "$WIN" 23 188 is "$MAP_FRAME" 60
e2e_wait_pixel "$WIN" 30 400 is "$MAP_INSIDE"
e2e_wait_pixel "$WIN" 870 172 is "$DEPLOY"
e2e_part_settled deployment all 15 "the deployment screen"
e2e_alive

# Back: Esc opens the pause menu, whose Main menu panel (at (700, 290)) slides in; the question
# in its gold frame follows a click on it, and a click on its Yes button (90 x 20 at (543, 271),
# the question at (213, 171)) answers it.
PAUSE_PANEL=43,31,23
xdotool key Escape
e2e_wait_pixel "$WIN" 700 290 is "$PAUSE_PANEL"
e2e_part_settled pause 330x150+690+180 15 "the pause menu"
e2e_click 900 290               # Main menu
for _ in $(seq 1 100); do e2e_dialog_up && break; e2e_alive; sleep 0.2; done
e2e_dialog_up || e2e_fail "no question after Main menu"
e2e_part_settled question 220x30+535+266 15 "the question's buttons"
e2e_click 588 281               # Yes
ulvo_menu_ready 60
e2e_alive

# Exit shows the farewell screen, whose stone shows at (20, 20); any key there ends the game.
FAREWELL=40,39,37
e2e_click 434 "$(button_y 5)"   # Exit
e2e_wait_pixel "$WIN" 20 20 is "$FAREWELL"
xdotool key space
set +e
wait "$GAME_PID"
E2E_RC=$?
set -e
[ "$E2E_RC" -eq 0 ] || e2e_fail "the game exited with $E2E_RC"
if grep -q 'Invalid Mode specified' "$E2E_WORK/result.txt"; then
  e2e_fail "a screen on the way was missing"
fi
# Every name on the way comes from the texts: a key they lack shows a block's number or "Unknown"
# (the tournament's clan leaders did).
if grep -q 'Text Block with tag .* not found' "$E2E_WORK/result.txt"; then
  e2e_fail "a name the texts lack: $(grep -m1 'Text Block with tag' "$E2E_WORK/result.txt")"
fi
echo "tournament: menu, tournament with its eight clans, both clans chosen, deployment and back to the menu"
