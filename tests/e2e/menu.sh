#!/usr/bin/env bash
# The real program on a virtual display, driven with the mouse and keys: the logo film ends on
# Esc and the main menu's buttons slide in; Options opens the options dialog, whose return button
# closes it again; Load opens the saved slots, whose return button closes them again; Credits shows the credits screen, which a key leaves for the menu; Exit shows
# the farewell screen, which a key ends with exit code 0. Screenshots of the menu and the options
# dialog must show drawn pictures (many colours, not flat panels), and each screen must differ
# from the one before. The game's log holds its opening lines while the game runs, and its closing
# line once the game has ended.
source "$(dirname "$0")/lib.sh"

e2e_setup
e2e_start_game 180

# Brask menu buttons: x 328..628, 48 pixels high from y 390; the options dialog's return button
# stands at the right edge, 884 across and 656 down, the load dialog's 597 down. Colours of the sample pictures tell the
# screens apart: the menu's sky and the credits and farewell picture's stone at (20, 20), and the
# dark gold line four pixels inside the normal cell of every button.
BUTTON_X=478
button_y() { echo $((390 + 48 * $1 + 24)); }
MENU=19,17,37
CREDITS=43,42,40
BUTTON=112,80,30

xdotool key Escape              # ends the logo film: the main menu follows
e2e_menu_ready
e2e_alive
e2e_shot menu 5000
# The game's log is on disk while the game still runs (a crash would keep it): its opening lines
# are there before anything else happens.
LOG="$E2E_WORK/result.txt"
grep -q '^\*\*\* Log File Opened \*\*\*$' "$LOG" || e2e_fail "the running game's log lacks its opening line"
grep -q '^Time: ' "$LOG" || e2e_fail "the running game's log lacks its start time"

e2e_click "$BUTTON_X" "$(button_y 3)"   # Options: the buttons slide out, the dialog slides in
e2e_options_ready options         # its return button has arrived, and the dialog is at rest
e2e_alive
e2e_shot options 3000
e2e_differ menu options

e2e_click 954 676               # the options dialog's return button
e2e_menu_ready                      # the dialog slides out and the buttons back in
e2e_alive
e2e_shot menu_again 5000
e2e_differ options menu_again

e2e_click "$BUTTON_X" "$(button_y 1)"   # Load: the buttons slide out, the saved slots slide in
e2e_wait_pixel "$WIN" 888 609 is "$BUTTON"  # its return button has arrived
e2e_part_settled load all 15 "the saved slots"  # the last slot panel comes 1.5 s after the backdrop
e2e_alive
e2e_shot load 3000
e2e_differ menu_again load
e2e_click 954 617               # the load dialog's return button
e2e_menu_ready
e2e_alive

e2e_click "$BUTTON_X" "$(button_y 4)"   # Credits
e2e_wait_pixel "$WIN" 20 20 is "$CREDITS"
e2e_alive
e2e_shot credits 1000
e2e_differ menu_again credits
xdotool key space               # back to the main menu
e2e_menu_ready
e2e_alive

e2e_menu_exit                   # Exit: the farewell screen, which any input ends

[ "$E2E_RC" -eq 0 ] || e2e_fail "dravolen exited with $E2E_RC"
grep -q 'Log file closed' "$LOG" || e2e_fail "the log was not closed at the end"
if [ -f "$E2E_WORK/result.txt" ] && grep -q 'Invalid Mode specified' "$E2E_WORK/result.txt"; then
  e2e_fail "a screen on the way was missing"
fi
echo "menu: ok"
