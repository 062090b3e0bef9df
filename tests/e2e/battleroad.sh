#!/usr/bin/env bash
# A battle from the main menu and back, as a player goes it in the real window: Ctrl+L and the
# number 12 start the quick battle; the deployment screen's help closes on a click, its Deploy
# button places the army and Enter starts the battle. In the battle the first-time help closes on
# a click, the army's Forward button sends the player's army against the castle's defenders, and
# Shift+P and Page Up let the battle run ten frames a step at the shortest frame time. The battle
# ends by its own rules (an army beaten and off the field, or nightfall) and hands over to the
# after-battle screen, whose OK button returns to the main menu; its Exit button ends the game.
source "$(dirname "$0")/lib.sh"

# The battle lays its screen out for the display's mode: its buttons sit where a 1024 x 768
# screen puts them.
e2e_setup 1024x768x24
e2e_start_game 420

# The battle's mini-map frame in the screen's top-left corner.
BATTLE=107,69,41
# The battle help's parchment where the deployment's help has its own.
BATTLE_HELP=222,200,150

e2e_quick_battle_deployment
e2e_click 500 400               # closes the first-time help
sleep 1
e2e_shot deployment_bare 1000
e2e_click 872 162               # Deploy: the divisions take their places
e2e_changed deployed deployment_bare
sleep 1
xdotool key Return              # the battle, with its first-time help over the loading picture
e2e_wait_pixel "$WIN" 500 400 is "$BATTLE_HELP" 90
sleep 1
e2e_click 500 400               # closes the help
e2e_wait_pixel "$WIN" 20 20 is "$BATTLE" 60
sleep 1
e2e_alive
e2e_shot battle 3000
e2e_click 812 18                # the army's Forward order
sleep 0.5
for _ in $(seq 1 9); do xdotool key shift+p; done
for _ in $(seq 1 8); do xdotool key Prior; done

# The after-battle screen replaces the battle once the battle has ended.
e2e_wait_pixel "$WIN" 20 20 not "$BATTLE" 240
sleep 3
e2e_alive
e2e_shot afterbattle 3000
e2e_differ battle afterbattle

e2e_click 960 757               # OK
e2e_menu_ready 60
e2e_alive
e2e_menu_exit
[ "$E2E_RC" -eq 0 ] || e2e_fail "the game exited with $E2E_RC"
echo "battleroad: ok"
