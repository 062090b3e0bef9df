#!/usr/bin/env bash
# A replay chosen from the main menu plays in the real window as the headless battle plays it:
# Ctrl+R opens the replay picker, the sample replay's row and OK start it. In a fresh data folder
# the battle's first-time help opens over the replay as over any first battle, and closes as it
# does: one click once it has come to rest, after which the field is no longer covered. The window
# shows the battle (the sample's red soldiers on the field, the generals' portraits) and its
# volleys in flight: no projectile is fired before frame 1000, and from then to frame 1260 the
# headless replay has 30 to 60 in the air between the armies' lines, which the view sees from far
# behind; there the night's fog dims a bullet's cream ball and an arrow's pale shaft to a dull
# cream that nothing else on the field shows. Every
# digest the window's battle dumped (every 100 frames) up to the replay's end (the frame of its
# outcome, which `dravolen-battle --replay` finds) is the one the headless replay computes for
# the same file, the draws on the battle's random stream among them. The window has a sound
# object and the player's pointer, the tool neither: nothing the window does for the eye or the
# ear, nor the pointer moving and clicking over the field, may move the battle.
source "$(dirname "$0")/lib.sh"

REPLAY=Brask/data/bttl/replays/SampleReplay.rpd

e2e_setup 1024x768x24
# The replay's end: the frame of the headless replay's outcome.
"$E2E_BUILD/dravolen-battle" --data "$E2E_WORK" --replay "$REPLAY" --frames 20000 --every 100 \
  >"$E2E_WORK/tool_all.txt"
END=$(sed -E -n 's/^outcome frame=([0-9]+) .*/\1/p' "$E2E_WORK/tool_all.txt")
[ -n "$END" ] || e2e_fail "the headless replay has no outcome within 20000 frames"
export DRAVOLEN_DEBUG_DUMP=1
DUMP="$E2E_WORK/ReplayDump.txt"
e2e_start_game 480 >"$E2E_WORK/game_out.txt" 2>&1
xdotool key Escape
e2e_menu_ready
e2e_alive
e2e_shot menu 3000
xdotool key ctrl+r
# The picker's gold frame and its OK button at rest, then its first row (the sample replay) and OK.
e2e_wait_pixel "$WIN" 204 300 is 250,218,131 10
e2e_wait_pixel "$WIN" 630 430 is 214,176,88 10   # left of the centred word
e2e_click 400 215
sleep 0.3
e2e_click 664 430

# The battle's frame FRAME in its dump; fails after the limit in seconds.
wait_frame() {
  local frame=$1 limit=$2
  for _ in $(seq 1 $((limit * 10))); do
    grep -q "^frame=$frame " "$DUMP" 2>/dev/null && return 0
    e2e_alive
    sleep 0.1
  done
  e2e_fail "the replay did not reach frame $frame (last: $(grep -o '^frame=[0-9]*' "$DUMP" 2>/dev/null | tail -1))"
}

# The pixels of the area WxH+X+Y of a screenshot for which the -fx test is 1.
pixels() {
  convert "$E2E_WORK/$1.bmp" -crop "$2" +repage -fx "$3" -format "%[fx:int(mean*w*h)]" info:
}
# Red figure pixels (the replay's armies are drawn in red).
red_pixels() { pixels "$1" "$2" "(r>0.35 && g<0.5*r && b<0.5*r)?1:0"; }
# Dull cream pixels (projectiles far off at night) over the armies' lines, right of the mini-map.
LINES=764x120+260+190
pale_pixels() { pixels "$1" "$LINES" "(r>0.3 && g>0.8*r && b>0.55*r)?1:0"; }

# The first-time help over the replay (the data folder is fresh), at rest; one click closes it
# and the field shows within a few seconds.
e2e_help_ready help
e2e_differ menu help
e2e_click 500 400
end=$((SECONDS + 5))
while e2e_help_up after_help; do
  [ "$SECONDS" -lt "$end" ] || e2e_fail "the help still covers the replay 5 s after the click"
  sleep 0.2
done
wait_frame 300 60
e2e_shot field 500
# The field between the mini-map and the portrait row, and the portrait row.
FIELD=1024x400+0+230
SOLDIERS=$(red_pixels field "$FIELD")
[ "$SOLDIERS" -ge 300 ] || e2e_fail "the replay's field shows no soldiers ($SOLDIERS red pixels)"
e2e_look "$E2E_WORK/field.bmp" 690x125+10+632 300 60 "the portrait row"
BRIGHT=$(convert "$E2E_WORK/field.bmp" -crop "$FIELD" +repage -colorspace Gray \
  -format "%[fx:int(1000*mean)]" info:)
[ "$BRIGHT" -ge 40 ] || e2e_fail "the replay's field is black (mean grey $BRIGHT per mille)"

# Before the first shot.
PALE_BEFORE=$(pale_pixels field)
[ "$PALE_BEFORE" -le 10 ] ||
  e2e_fail "the armies' lines show $PALE_BEFORE cream pixels before any shot"

# The pointer over the field, and a click on its ground, as a watching player gives them.
for x in 200 400 600 800; do xdotool mousemove --window "$WIN" "$x" 380 sleep 0.2; done
e2e_click 600 330

# While the volleys fly: pictures from frame 1000 until frame 1300 is dumped (or 20 pictures).
wait_frame 1000 120
PALE=0
VOLLEYS=0
until grep -q "^frame=1300 " "$DUMP" || [ "$VOLLEYS" -ge 20 ]; do
  e2e_alive
  e2e_grab "volley$VOLLEYS"
  count=$(pale_pixels "volley$VOLLEYS")
  [ "$count" -gt "$PALE" ] && PALE=$count
  VOLLEYS=$((VOLLEYS + 1))
  sleep 0.4
done
[ "$VOLLEYS" -ge 3 ] || e2e_fail "only $VOLLEYS pictures while the armies fired"
[ "$PALE" -ge 40 ] ||
  e2e_fail "no projectile seen in flight: at most $PALE cream pixels over the armies' lines in $VOLLEYS pictures from frame 1000"

wait_frame $((END / 100 * 100)) 300
kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true

# Every digest before the outcome's frame: the window dumps the frame of the outcome only with
# its last digest, when the player has left the battle.
grep -v -E "^(outcome|frame=[0-9]+ result\.)" "$E2E_WORK/tool_all.txt" |
  awk -v end="$END" '{split($1, f, "="); if (f[2] < end) print}' >"$E2E_WORK/tool.txt"
grep -E "^frame=[0-9]+ " "$DUMP" | awk -v end="$END" '{split($1, f, "="); if (f[2] < end) print}' \
  >"$E2E_WORK/window.txt"
[ -s "$E2E_WORK/tool.txt" ] || e2e_fail "the headless replay printed no digest"
cmp -s "$E2E_WORK/window.txt" "$E2E_WORK/tool.txt" ||
  e2e_fail "the window's replay differs from the headless one: $(diff "$E2E_WORK/window.txt" "$E2E_WORK/tool.txt" | head -3)"
DRAWS=$(grep -E "^frame=$((END / 100 * 100)) random.draws=" "$E2E_WORK/window.txt" | cut -d= -f3)
echo "replaywindow: ok (the help closed on a click; $SOLDIERS red pixels on the field, mean grey $BRIGHT per mille; $PALE_BEFORE cream pixels over the lines before the first shot, up to $PALE in $VOLLEYS pictures of the volleys; $(grep -c . "$E2E_WORK/window.txt") digest values equal up to frame $((END / 100 * 100)) of the replay's end at $END, $DRAWS draws on the battle's stream by then)"
