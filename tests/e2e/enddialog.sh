#!/usr/bin/env bash
# The battle's end dialog as a player meets it in a 1280 x 1024 window: the sample battle whose
# army 0 is the player's runs to its outcome, and 15 s later the victory dialog opens over the
# battle. The battle shows around the dialog's panel: no key colour (magenta) anywhere, the
# mini-map in the top-left corner as it was before the dialog. Its two options are one choice:
# a click on "Leave" moves the chosen mark from "Watch on" to "Leave" and ends nothing; the
# dialog's button then ends the battle, which asks for the after-battle screen.
source "$(dirname "$0")/lib.sh"

SETUP=Brask/data/bttl/bttl_data_SamplePlayerNearSetup.bsr
# A battle the player's army wins (at frame 1661). The beaten enemy walks off unpursued, since the
# player's army takes no orders here, and stays on the field for some 2600 frames more: the
# battle cannot end by itself while the dialog is looked at, however slowly. (Where the player's
# army is the beaten one, its fleeing divisions are cut down within some 250 frames, under the
# dialog.)
SEED=1

e2e_setup 1280x1024x24
e2e_start_battle 600 0
e2e_wait_window_size 1280x1024 60 "the battle's window"
e2e_battle_runs || e2e_fail "the battle does not run"
e2e_end_dialog_in 1280 1024

# Pixels of the crop (WxH+X+Y) of the screenshot NAME that are light gold: frames.
gold() {
  convert "$E2E_WORK/$1.bmp" -crop "$2" +repage -fx "(r>0.6&&g>0.45&&b<0.75*r)?1:0" \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}
MINIMAP=260x200+0+0
e2e_grab before_dialog
frame_before=$(gold before_dialog "$MINIMAP")
[ "$frame_before" -ge 200 ] || e2e_fail "no mini-map frame before the dialog ($frame_before gold pixels)"

# The outcome, then the dialog (its button in the window's lower middle). Page Down sets the
# slowest frames (it stops there), which the battle keeps under the dialog.
outcome="^frame=[0-9]+ army\[[0-9]\]\.noActiveDivisions=1$"
e2e_wait_line "$DUMP" "$outcome" 400 "an outcome of the battle"
for _ in $(seq 1 15); do xdotool key Next 2>/dev/null || true; done
grep -q -E "^frame=[0-9]+ army\[1\]\.noActiveDivisions=1$" "$DUMP" ||
  e2e_fail "the outcome is not the player's victory, which this battle is: $(grep -m 1 -E "$outcome" "$DUMP")"
end=$((SECONDS + 90))
until e2e_end_dialog_up; do
  grep -q "^mode change: " "$E2E_WORK/game_out.txt" 2>/dev/null &&
    e2e_fail "the battle ended by itself before its end dialog showed"
  [ "$SECONDS" -lt "$end" ] || e2e_fail "no end dialog within 90 s of the outcome"
  e2e_alive
  sleep 0.2
done
dx=$E2E_END_DX
dy=$E2E_END_DY
# A loaded machine takes seconds for each look; the dialog stands long enough.
e2e_part_settled end_dialog "$(e2e_end_options_area "$dx" "$dy")" 45 "the end dialog's options"

magenta=$(e2e_count_colour end_dialog 1280x1024+0+0 "255,0,255")
[ "$magenta" -eq 0 ] || e2e_fail "the end dialog shows its key colour ($magenta magenta pixels)"
frame_now=$(gold end_dialog "$MINIMAP")
[ "$frame_now" -ge $((frame_before * 9 / 10)) ] ||
  e2e_fail "the end dialog covers the mini-map ($frame_now gold pixels of its $frame_before)"
# The first option is the chosen one, the second not.
watch_x=$((E2E_END_WATCH_X + dx))
leave_x=$((E2E_END_LEAVE_X + dx))
y=$((E2E_END_OPTIONS_Y + dy))
[ "$(e2e_shot_pixel end_dialog "$watch_x" "$y")" = "$E2E_END_CHOSEN" ] ||
  e2e_fail "\"Watch on\" is not the chosen option at first"
[ "$(e2e_shot_pixel end_dialog "$leave_x" "$y")" != "$E2E_END_CHOSEN" ] ||
  e2e_fail "\"Leave\" shows chosen at first"

e2e_click "$leave_x" "$y"
e2e_wait_pixel "$WIN" "$leave_x" "$y" is "$E2E_END_CHOSEN" 30
e2e_grab chosen
[ "$(e2e_shot_pixel chosen "$watch_x" "$y")" != "$E2E_END_CHOSEN" ] ||
  e2e_fail "\"Watch on\" stays chosen beside \"Leave\""
# A click that ended the battle would have it ask for its next mode at once.
sleep 1
! grep -q "^mode change: " "$E2E_WORK/game_out.txt" 2>/dev/null ||
  e2e_fail "a click on \"Leave\" ended the battle without the dialog's button"
e2e_end_dialog_up || e2e_fail "the end dialog went on a click on \"Leave\""

e2e_click $((E2E_END_OK_X + dx)) $((E2E_END_OK_Y + dy))
e2e_wait_line "$E2E_WORK/game_out.txt" "^mode change: 7" 30 "the after-battle screen asked for" ended-ok
e2e_battle_exit
echo "enddialog: ok"
