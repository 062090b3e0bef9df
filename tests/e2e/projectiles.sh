#!/usr/bin/env bash
# Volleys seen in flight in the real window: the sample battle whose enemy starts close in front
# of the player's army, with the seed whose guns and bows open fire near frame 420 and keep firing
# until the battle ends near frame 1160 (the headless battle counts 29 to 215 projectiles in
# flight every 20 frames from frame 420 to 1100). The opening view stands behind the player's
# front line and looks over the ground between it and the enemy's; there the projectiles fly at
# the soldiers' height: the sample draws a bullet as a cream ball with a glowing trail and an
# arrow as a pale shaft, brighter than anything else on the night field. A series of pictures
# before the first shot finds (almost) no such pixels between the armies, one while the volleys
# fly finds them in numbers.
source "$(dirname "$0")/lib.sh"

SETUP=Brask/data/bttl/bttl_data_SamplePlayerNearSetup.bsr
SEED=3
# The band of the 1024 x 768 opening view between the horizon and the player's front line.
BAND=1024x140+0+195

e2e_setup 1024x768x24
e2e_start_battle 600 40

# The last frame the battle's dump holds (it writes every 100 frames).
last_frame() { grep -o '^frame=[0-9]*' "$DUMP" 2>/dev/null | tail -1 | cut -d= -f2; }
# Pixels of the band of picture NAME whose darkest channel is still bright (above half): the
# projectiles' pictures; soldiers are red or orange, flags black, the ground dark green.
bright() {
  convert "$E2E_WORK/$1.png" -crop "$BAND" +repage \
    -fx "(min(r,min(g,b)) > 0.5)?1:0" -format "%[fx:int(mean*w*h)]" info:
}

e2e_battle_runs || e2e_fail "the battle does not run (no frame 100 in its dump)"
# Before the first shot (the dump at frames 100 to 300).
BEFORE=0
n=0
while [ "$(last_frame)" -lt 400 ] && [ "$n" -lt 6 ]; do
  import -window "$WIN" "$E2E_WORK/before$n.png" || e2e_fail "no picture of the battle window"
  # A picture taken once frame 400 is dumped may already show the first volley.
  [ "$(last_frame)" -lt 400 ] || break
  count=$(bright "before$n")
  [ "$count" -gt "$BEFORE" ] && BEFORE=$count
  n=$((n + 1))
  sleep 0.5
done
[ "$n" -ge 1 ] || e2e_fail "no picture before the armies opened fire"

# While the volleys fly: pictures from frame 500 until frame 1000 is dumped (or 40 pictures).
end=$((SECONDS + 240))
until [ "$(last_frame)" -ge 500 ]; do
  [ "$SECONDS" -lt "$end" ] || e2e_fail "the battle did not reach frame 500"
  e2e_alive
  sleep 0.2
done
DURING=0
BEST=""
shots=0
while [ "$(last_frame)" -lt 1000 ] && [ "$shots" -lt 40 ]; do
  kill -0 "$GAME_PID" 2>/dev/null || break
  import -window "$WIN" "$E2E_WORK/during$shots.png" || break
  count=$(bright "during$shots")
  if [ "$count" -gt "$DURING" ]; then DURING=$count; BEST="during$shots (frame $(last_frame)+)"; fi
  shots=$((shots + 1))
  sleep 0.5
done
[ "$shots" -ge 3 ] || e2e_fail "only $shots pictures while the armies fired"
[ "$BEFORE" -le 10 ] ||
  e2e_fail "the ground between the armies shows $BEFORE bright pixels before any shot"
[ "$DURING" -ge 40 ] ||
  e2e_fail "no projectile seen in flight: at most $DURING bright pixels between the armies in $shots pictures while the guns and bows fired"

kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
echo "projectiles: ok (at most $BEFORE bright pixels between the armies in $n pictures before the first shot; up to $DURING in $shots pictures while they fired, most in $BEST)"
