#!/usr/bin/env bash
# The real program on a virtual display: from the main menu, Ctrl+L opens the number prompt; the
# number 12 and Enter start the quick battle, which goes on to the deployment screen with the two
# capitals' armies. The screenshot must show the deployment screen, not the menu. There Esc opens
# the pause menu, whose options open and close, and whose main menu button returns to the menu.
source "$(dirname "$0")/lib.sh"

e2e_setup
e2e_start_game 90

e2e_quick_battle_deployment
e2e_shot deployment 1000
cmp -s "$E2E_WORK/menu.bmp" "$E2E_WORK/deployment.bmp" && e2e_fail "the deployment screen looks like the menu"

# The pause menu over the deployment screen: its options come and go as its child, and its main
# menu button, once the question is answered yes, leads back to the main menu.
e2e_click 500 400               # closes the first-time help
e2e_wait_pixel "$WIN" 500 400 not 208,186,137 15
e2e_part_settled deployment_bare all 15 "the deployment screen"
e2e_shot deployment_bare 1000
xdotool key Escape
e2e_changed pause deployment_bare
e2e_pause_menu_ready pause
e2e_shot pause 1000
e2e_click 900 289               # Options
e2e_changed options pause
e2e_options_ready options
e2e_click 958 676               # the options' Return
e2e_changed pause_again options
e2e_pause_menu_ready pause_again
e2e_click 900 370               # Main menu: the question
e2e_changed question pause_again
e2e_question_ready question
e2e_click 586 484               # Yes
e2e_menu_ready 30
e2e_alive

kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
echo "quickbattle: ok"
