#!/usr/bin/env bash
# The battle road's screens stand inside the window a player sees them in, read from the pixels
# of crops of screenshots. On a 1280 x 1024 display the quick battle's deployment screen (in the
# game's 1024 x 768 window) keeps Record, Help and OK in the dark bar below its frame; the battle
# takes the display's mode, and there its pause menu's plates end with their right frames inside
# the window; the battle ends (through its end dialog's leave option where that opens first) and
# the after-battle screen, in the window given back its 1024 x 768, shows its OK in the bar below
# its frame, clear of the window's right edge. OK leads back to the main menu.
source "$(dirname "$0")/lib.sh"

e2e_setup 1280x1024x24
e2e_start_game 900

BATTLE=107,69,41
AFTER_BATTLE=214,176,88
# Pixels of the crop (WxH+X+Y) of the screenshot NAME that are light gold: the plates' frames.
gold() {
  convert "$E2E_WORK/$1.bmp" -crop "$2" +repage -fx "(r>0.6&&g>0.45&&b<0.75*r)?1:0" \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}
# Pixels of the crop of the screenshot NAME that are lighter than the dark bar.
light() {
  convert "$E2E_WORK/$1.bmp" -crop "$2" +repage -colorspace Gray -threshold 25% \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

e2e_quick_battle_deployment
e2e_deploy_into_battle
# The deployment screen: its bottom buttons in the bar, the frame above them whole. The bar's
# own rows are dark; the buttons make light pixels there, the frame above them lights its rows.
n=$(light deployed 300x20+720+747)
[ "$n" -ge 300 ] || e2e_fail "the deployment's bottom buttons do not show in the bar ($n light pixels)"
n=$(gold deployed 300x6+720+737)
[ "$n" -ge 1500 ] || e2e_fail "the deployment's frame above its buttons is broken ($n gold pixels)"
n=$(light deployed 1x20+1023+747)
[ "$n" -eq 0 ] || e2e_fail "the deployment's OK reaches the window's right edge"

e2e_alive
e2e_window_size 1280x1024 "the battle's window"
e2e_shot battle 3000
xdotool key Escape
# The plates slide in from the right edge: the first one's right frame, once it has come.
e2e_wait_pixel "$WIN" 1278 205 is 206,182,107 20
e2e_part_settled pause 330x300+950+180 15 "the pause menu"
# Each plate's right frame: a gold line in the window's last columns but one, the whole height of
# the plate; the window's last column stays clear of it.
for k in 0 1 2; do
  y=$((189 + 80 * k))
  n=$(gold pause 4x40+1275+$((y + 2)))
  [ "$n" -ge 36 ] || e2e_fail "plate $k of the pause menu has no right frame inside the window ($n gold pixels)"
  n=$(gold pause 1x40+1279+$((y + 2)))
  [ "$n" -le 4 ] || e2e_fail "plate $k of the pause menu runs to the window's edge ($n gold pixels there)"
  n=$(gold pause 4x40+949+$((y + 2)))
  [ "$n" -ge 36 ] || e2e_fail "plate $k of the pause menu has no left frame ($n gold pixels)"
done
e2e_click 1230 548              # Return: the menu slides away
e2e_part_changed battle_again pause 330x300+950+180 15

e2e_click 1068 18               # the army's Forward order
e2e_battle_to_after_battle
e2e_part_settled afterbattle 1024x40+0+728 15 "the after-battle screen's foot"
# The OK in the bar, whole: its colour in the bar's rows, none of it on the frame above or in the
# window's last column.
n=$(e2e_count_colour afterbattle 120x24+904+744 "$AFTER_BATTLE")
[ "$n" -ge 200 ] || e2e_fail "the after-battle's OK does not show in the bar ($n pixels)"
n=$(e2e_count_colour afterbattle 120x8+904+736 "$AFTER_BATTLE")
[ "$n" -eq 0 ] || e2e_fail "the after-battle's OK lies on the frame ($n pixels)"
n=$(light afterbattle 1x24+1023+744)
[ "$n" -eq 0 ] || e2e_fail "the after-battle's OK reaches the window's right edge"
n=$(gold afterbattle 120x6+904+737)
[ "$n" -ge 600 ] || e2e_fail "the after-battle's frame above its OK is broken ($n gold pixels)"

e2e_click 960 757               # OK
e2e_menu_ready 60
e2e_alive
e2e_menu_exit
[ "$E2E_RC" -eq 0 ] || e2e_fail "the game exited with $E2E_RC"
echo "battlescreens: ok"
