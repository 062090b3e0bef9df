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

# Teal figure pixels (lit or shaded) in the area WxH+X+Y of a screenshot.
teal_pixels() {
  convert "$E2E_WORK/$1.bmp" -crop "$2" +repage \
    -fx "(g>0.12 && g>2*r && b>1.5*r && b<1.1*g && b>0.55*g)?1:0" -format "%[fx:int(mean*w*h)]" info:
}

e2e_quick_battle_deployment
e2e_deploy_into_battle
e2e_alive
# The quick battle is fought at night, when the holders' divisions drift off the field, and it
# may end before a busy machine has taken the three views: Page Down sets the longest frame time
# (it stops at its end), so that the battle lasts while they are taken.
for _ in $(seq 1 14); do xdotool key Next; done
# The field between the mini-map and button rows above and the portraits below. The view may reach
# the window some frames after the click (a frame of this battle on a busy machine may take
# seconds): screenshots are taken until the count shows what is wanted, for up to a minute.
FIELD=1280x620+0+230
# Screenshots NAME until its teal pixels in the field (in TEAL) are at least (or, with "below",
# fewer than) 600; false after 60 seconds. The screenshot found must show many colours.
teal_until() {
  local name=$1 how=${2:-least} end=$((SECONDS + 60))
  while :; do
    e2e_grab "$name"
    TEAL=$(teal_pixels "$name" "$FIELD")
    if [ "$how" = below ]; then [ "$TEAL" -lt 600 ] && break
    else [ "$TEAL" -ge 600 ] && break; fi
    [ "$SECONDS" -lt "$end" ] || return 1
    e2e_alive
    sleep 0.2
  done
  e2e_colourful "$name" 3000
}
teal_until opening || e2e_fail "the opening view shows no soldiers ($TEAL teal pixels)"
OPENING=$TEAL

# Away from the army by a click on the mini-map's far corner (the view there shows none of its
# soldiers), then back by the first portrait.
e2e_click 60 60
teal_until away below || e2e_fail "the view did not leave the army ($TEAL teal pixels)"
AWAY=$TEAL
e2e_click 55 950                # the first general's portrait
teal_until portrait || e2e_fail "the view on the first division shows no soldiers ($TEAL teal pixels)"
PORTRAIT=$TEAL
e2e_alive

kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
echo "battleview: ok ($OPENING teal pixels at the opening view, $AWAY away from the army, $PORTRAIT after the portrait click)"
