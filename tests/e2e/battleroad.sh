#!/usr/bin/env bash
# A battle from the main menu and back, as a player goes it in the real window: Ctrl+L and the
# number 12 start the quick battle; the deployment screen's help closes on a click, its Deploy
# button places the army and Enter starts the battle. In the battle the first-time help closes on
# a click, the army's Forward button sends the player's army against the castle's defenders, and
# Shift+P and Page Up let the battle run ten frames a step at the shortest frame time. The battle
# ends by its own rules (an army beaten and off the field, or nightfall; where its end dialog opens
# first, through its leave option) and hands over to the after-battle screen, whose OK button
# returns to the main menu; its Exit button ends the game.
source "$(dirname "$0")/lib.sh"

# The display is larger than the game's 1024 x 768 screens: the battle takes the window to the
# display's mode (the options name none, so the first the display offers), lays its interface out
# for it, and gives the window back its 1024 x 768 when it ends.
e2e_setup 1280x1024x24
e2e_start_game 900

# The battle's mini-map frame in the screen's top-left corner.
BATTLE=107,69,41
# The after-battle screen's OK button.
AFTER_BATTLE=214,176,88

e2e_quick_battle_deployment
e2e_deploy_into_battle
e2e_alive
e2e_window_size 1280x1024 "the battle's window"
e2e_shot battle 3000
e2e_click 1068 18               # the army's Forward order, at the panel's place for that width
e2e_battle_to_after_battle
e2e_alive
e2e_shot afterbattle 3000
e2e_differ battle afterbattle
e2e_window_size 1024x768 "the after-battle screen's window"

e2e_click 960 757               # OK
e2e_menu_ready 60
e2e_alive
e2e_menu_exit
[ "$E2E_RC" -eq 0 ] || e2e_fail "the game exited with $E2E_RC"
echo "battleroad: ok"
