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

BATTLE=107,69,41
BATTLE_HELP=219,199,153

# Teal figure pixels (lit or shaded) in the area WxH+X+Y of a screenshot.
teal_pixels() {
  convert "$E2E_WORK/$1.bmp" -crop "$2" +repage \
    -fx "(g>0.12 && g>2*r && b>1.5*r && b<1.1*g && b>0.55*g)?1:0" -format "%[fx:int(mean*w*h)]" info:
}

e2e_quick_battle_deployment
e2e_click 500 400               # closes the first-time help
sleep 1
e2e_shot deployment_bare 1000
e2e_click 872 162               # Deploy
e2e_changed deployed deployment_bare
sleep 1
xdotool key Return
e2e_wait_pixel "$WIN" 628 528 is "$BATTLE_HELP" 90
sleep 1
e2e_click 500 400               # closes the help
e2e_wait_pixel "$WIN" 20 20 is "$BATTLE" 60
sleep 1
e2e_alive
e2e_shot opening 3000
# The field between the mini-map and button rows above and the portraits below.
FIELD=1280x620+0+230
OPENING=$(teal_pixels opening "$FIELD")
[ "$OPENING" -ge 600 ] || e2e_fail "the opening view shows no soldiers ($OPENING teal pixels)"

# Away from the army by a click on the mini-map's far corner, then back by the first portrait.
e2e_click 60 60
sleep 1
e2e_shot away 3000
AWAY=$(teal_pixels away "$FIELD")
e2e_click 55 950                # the first general's portrait
sleep 1.5
e2e_alive
e2e_shot portrait 3000
PORTRAIT=$(teal_pixels portrait "$FIELD")
[ "$PORTRAIT" -ge 600 ] || e2e_fail "the view on the first division shows no soldiers ($PORTRAIT teal pixels)"

kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
echo "battleview: ok ($OPENING teal pixels at the opening view, $AWAY away from the army, $PORTRAIT after the portrait click)"
