#!/usr/bin/env bash
# What a player sees of the quick battle in the real window: Ctrl+L and 12 start it, the
# deployment's Deploy places the army and Enter starts the battle. The opening view must show the
# player's soldiers, figures in their nation's colour (the sample draws that nation's sheets in
# teal), where the army stands in the middle of the view; a click on the first general's
# portrait centres the view on his division, which must show them as well. The count of teal
# pixels is the check: without figures the field of the quick battle holds none.
source "$(dirname "$0")/lib.sh"

e2e_setup 1280x1024x24
e2e_start_game 300

e2e_quick_battle_deployment
e2e_deploy_into_battle
e2e_alive
# The quick battle is fought at night, when the holders' divisions drift off the field, and it
# may end before a busy machine has taken the three views: Page Down sets the longest frame time
# (it stops at its end), so that the battle lasts while they are taken.
for _ in $(seq 1 14); do xdotool key Next; done
# The field between the mini-map and button rows above and the portraits below.
FIELD=1280x620+0+230
OPENING=$(e2e_army_until opening "$FIELD" least 600) ||
  e2e_fail "the opening view shows no soldiers ($OPENING teal pixels)"

# Away from the army by a click on the mini-map's far corner (the view there shows none of its
# soldiers), then back by the first portrait.
e2e_click 60 60
AWAY=$(e2e_army_until away "$FIELD" below 600) || e2e_fail "the view did not leave the army ($AWAY teal pixels)"
e2e_click 55 950                # the first general's portrait
PORTRAIT=$(e2e_army_until portrait "$FIELD" least 600) ||
  e2e_fail "the view on the first division shows no soldiers ($PORTRAIT teal pixels)"
e2e_alive

kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
echo "battleview: ok ($OPENING teal pixels at the opening view, $AWAY away from the army, $PORTRAIT after the portrait click)"
