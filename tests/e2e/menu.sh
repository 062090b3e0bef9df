#!/usr/bin/env bash
# The real program on a virtual display, driven with the mouse and keys: the logo film ends on
# Esc and the main menu's buttons slide in; Options opens the options dialog, whose return button
# closes it again; Load opens the saved slots, whose return button closes them again; Credits shows the credits screen, which a key leaves for the menu; Exit shows
# the farewell screen, which a key ends with exit code 0. Screenshots of the menu and the options
# dialog must show drawn pictures (many colours, not flat panels), and each screen must differ
# from the one before.
source "$(dirname "$0")/lib.sh"

e2e_sample
e2e_start_display
export DRAVOLEN_MESSAGE_BOXES=log

set +e
(cd "$E2E_WORK" && exec timeout 60 "$E2E_GAME" -win) &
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

# Picture of the window; fails when it shows fewer than the given number of colours.
shot() {
  local name=$1 least=$2
  import -window "$WIN" "$E2E_WORK/$name.bmp" || e2e_fail "no screenshot $name"
  local colours
  colours=$(convert "$E2E_WORK/$name.bmp" -format "%k" info:)
  [ "$colours" -ge "$least" ] || e2e_fail "the $name screenshot is blank ($colours colours)"
}
# Fails when two screenshots show the same picture.
differ() { ! cmp -s "$E2E_WORK/$1.bmp" "$E2E_WORK/$2.bmp" || e2e_fail "$2 looks like $1"; }
click() { xdotool mousemove --window "$WIN" "$1" "$2" sleep 0.1 click 1; }
alive() { kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended early"; }

# Brask menu buttons: x 328..628, 48 pixels high from y 390; the options dialog's return button
# stands at the right edge, 884 across and 656 down, the load dialog's 597 down. Colours of the sample pictures tell the
# screens apart: the menu's sky and the credits and farewell picture's stone at (20, 20), and the
# dark gold line four pixels inside the normal cell of every button.
BUTTON_X=478
button_y() { echo $((390 + 48 * $1 + 24)); }
MENU=19,17,37
CREDITS=43,42,40
BUTTON=112,80,30
# The menu is up and its last button has come to rest.
menu_ready() {
  e2e_wait_pixel "$WIN" 20 20 is "$MENU"
  e2e_wait_pixel "$WIN" 332 654 is "$BUTTON"
  sleep 0.3
}

xdotool key Escape              # ends the logo film: the main menu follows
menu_ready
alive
shot menu 5000

click "$BUTTON_X" "$(button_y 3)"   # Options: the buttons slide out, the dialog slides in
e2e_wait_pixel "$WIN" 888 668 is "$BUTTON"  # its return button has arrived
sleep 0.3
alive
shot options 3000
differ menu options

click 954 676                   # the options dialog's return button
menu_ready                      # the dialog slides out and the buttons back in
alive
shot menu_again 5000
differ options menu_again

click "$BUTTON_X" "$(button_y 1)"   # Load: the buttons slide out, the saved slots slide in
e2e_wait_pixel "$WIN" 888 609 is "$BUTTON"  # its return button has arrived
sleep 2                         # the last slot panel comes to rest 1.5 s after the backdrop
alive
shot load 3000
differ menu_again load
click 954 617                   # the load dialog's return button
menu_ready
alive

click "$BUTTON_X" "$(button_y 4)"   # Credits
e2e_wait_pixel "$WIN" 20 20 is "$CREDITS"
alive
shot credits 1000
differ menu_again credits
xdotool key space               # back to the main menu
menu_ready
alive

click "$BUTTON_X" "$(button_y 5)"   # Exit: the farewell screen
e2e_wait_pixel "$WIN" 20 20 is "$CREDITS"
xdotool key space               # any input ends the program
set +e
wait "$GAME_PID"
E2E_RC=$?
set -e

[ "$E2E_RC" -eq 0 ] || e2e_fail "dravolen exited with $E2E_RC"
if [ -f "$E2E_WORK/result.txt" ] && grep -q 'Invalid Mode specified' "$E2E_WORK/result.txt"; then
  e2e_fail "a screen on the way was missing"
fi
echo "menu: ok"
