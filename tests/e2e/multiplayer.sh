#!/usr/bin/env bash
# Two real programs, each on its own virtual display and in its own folder with its own copy of
# the sample data set, play one network battle on 127.0.0.1 from the lobby to the lobby again:
# - the host opens the create-game screen ("-host PORT") and creates the game; the other opens the
#   connect screen ("-join 127.0.0.1:PORT"), searches, picks the session and joins;
# - in the lobby each takes a preset army and gets ready; the host starts; both write the battle's
#   persons file, which must be byte-identical;
# - each closes the deployment help, deploys and starts; in the battle each closes the help and
#   orders his army forward; the joiner then sounds the retreat and answers Yes, his army leaves
#   the field, and the host leaves the won battle through its end dialog;
# - both reach the after-battle screen; the two battle dumps (every 100 frames and the last one)
#   are byte-identical and show the divisions' orders changing on both sides;
# - OK leads both to the main menu; M opens the connect screen, where the host creates the game
#   again and the other searches and joins: both meet in one lobby again;
# - both leave the lobby for the main menu and end from there with exit code 0.
# With E2E_KEEP_SHOTS naming a folder, pictures and logs of the run are kept there.
source "$(dirname "$0")/lib.sh"

# The two games write their battle dumps (off by default) for the comparison below.
export DRAVOLEN_DEBUG_DUMP=1
source "$(dirname "$0")/multiplayer_start.bash"
HOST_DUMP="$HOST_DIR/multiplayDump-playerWithSlotIndex0.txt"
JOIN_DUMP="$JOIN_DIR/multiplayDump-playerWithSlotIndex1.txt"
last_frame() { sed -E -n 's/^frame=([0-9]+) .*/\1/p' "$1" 2>/dev/null | tail -1; }
phase "both in the battle"
# The host's soldiers, in the blue the lobby gives the host (colour 4), stand in the field
# between the mini-map and the portrait row of his opening view, and of the view a click on his
# first general's portrait brings. Both players lead the lobby's first clan, whose own pictures
# are teal: an army drawn in its clan's pictures instead of its colour shows no blue, nor does a
# field without figures. His army holds the castle, his first general just before its keep: a
# view from behind the general through the keep shows none of them.
FIELD=1024x395+0+232
OPENING=$(on host e2e_army_until opening "$FIELD" least 600 blue) ||
  e2e_fail "the host's opening view shows no soldiers in his colour ($OPENING blue pixels)"
shot host host_opening
click host 55 690
PORTRAIT=$(on host e2e_army_until portrait "$FIELD" least 600 blue) ||
  e2e_fail "the host's view on his first division shows no soldiers in his colour ($PORTRAIT blue pixels)"
shot host host_portrait
phase "the host sees his soldiers: $OPENING blue pixels at the opening view, $PORTRAIT after a portrait click"
# Each orders his army forward (the army panel's Forward button at the 1024-pixel screen's top).
for s in host join; do click $s 812 18; done
shot host host_battle
# Two hundred frames later the joiner sounds the retreat (the panel's Retreat button) and answers
# Yes.
until_frame=$(( $(last_frame "$JOIN_DUMP") + 200 ))
end=$((SECONDS + 90))
while [ "$(last_frame "$JOIN_DUMP")" -lt "$until_frame" ]; do
  [ "$SECONDS" -lt "$end" ] || e2e_fail "the battle does not run"
  alive host
  alive join
  sleep 0.5
done
phase "the joiner sounds the retreat"
click join 812 87
# The question whether to sound the retreat, its Yes button in the middle of the field.
pixel_is join 395 312 "$E2E_END_OK" 20 "no question whether to sound the retreat"
shot join join_retreat
keys join y
# His army leaves the field: the host has won, and 15 s later its end dialog asks; its second
# option (leave the battle) and its OK end the battle for both.
outcome="^frame=[0-9]+ army\[1\]\.noActiveDivisions=1$"
end=$((SECONDS + 150))
until grep -q -E "$outcome" "$HOST_DUMP" 2>/dev/null; do
  [ "$SECONDS" -lt "$end" ] || e2e_fail "the joiner's army did not leave the field"
  alive host
  alive join
  sleep 0.5
done
phase "the joiner's army has left the field"
# The end dialog opens once the outcome has stood on the field for 15 s; the box of the option
# taken lights up.
pixel_is host "$E2E_END_OK_X" "$E2E_END_OK_Y" "$E2E_END_OK" 60 "no end dialog"
on host e2e_part_settled end_dialog "$(e2e_end_options_area)" 15 "the end dialog's options"
shot host host_end_dialog
click host "$E2E_END_LEAVE_X" "$E2E_END_OPTIONS_Y"
pixel_is host "$E2E_END_LEAVE_X" "$E2E_END_OPTIONS_Y" "$E2E_END_CHOSEN" 15 "the end dialog's leave option is not taken"
click host "$E2E_END_OK_X" "$E2E_END_OK_Y"

phase "the host leaves the battle"
# Both reach the after-battle screen, in the 1024 x 768 window.
for s in host join; do
  pixel_is $s 990 760 "$AFTER_BATTLE" 60 "no after-battle screen"
  alive $s
  window_size $s 1024x768 "after-battle screen"
  shot $s ${s}_afterbattle
done

phase "both at the after-battle screen"
# One account of the battle: the host was told "Victory!" and his after-battle screen says so,
# the joiner's says "Defeat", and each side's troops, fallen, lost and merit are the same on both
# (each screen writes what its pages show into its log).
account() { grep -a -E '^after-battle: ' "$1/result.txt" | tail -1; }
side_figures() { echo "$1" | tr ';' '\n' | sed -n -E "s/^ $2 (lord=[0-9-]+ troops=.*)$/\1/p" | head -1; }
grep -a -q "end dialog: victory" "$HOST_DIR/result.txt" || e2e_fail "the host was not told of a victory"
HOST_ACCOUNT=$(account "$HOST_DIR")
JOIN_ACCOUNT=$(account "$JOIN_DIR")
echo "host: $HOST_ACCOUNT"
echo "joiner: $JOIN_ACCOUNT"
case "$HOST_ACCOUNT" in "after-battle: Victory;"*) ;; *) e2e_fail "the host's after-battle screen does not say Victory";; esac
case "$JOIN_ACCOUNT" in "after-battle: Defeat;"*) ;; *) e2e_fail "the joiner's after-battle screen does not say Defeat";; esac
for pair in "player enemy" "enemy player"; do
  set -- $pair
  host_side=$(side_figures "$HOST_ACCOUNT" "$1")
  join_side=$(side_figures "$JOIN_ACCOUNT" "$2")
  [ -n "$host_side" ] && [ "$host_side" = "$join_side" ] ||
    e2e_fail "the host's $1 side ($host_side) is not the joiner's $2 side ($join_side)"
done
# The two dumps agree byte for byte and show each army's division orders changing. They end on
# the frame the battle ended on: the beaten army leaves the field on that frame on both peers, so
# only the last frame's digest shows it off the field.
cmp -s "$HOST_DUMP" "$JOIN_DUMP" || e2e_fail "the two battle dumps differ"
last=$(last_frame "$HOST_DUMP")
grep -q -E "^frame=$last army\[1\]\.active=0$" "$HOST_DUMP" ||
  e2e_fail "the dump's last frame ($last) is not the one the battle ended on"
[ "$(grep -c -E '^frame=[0-9]+ army\[1\]\.active=0$' "$HOST_DUMP")" -eq 1 ] ||
  e2e_fail "the beaten army left the field before the battle's last frame"
for a in 0 1; do
  lines=$(grep -E "^frame=[0-9]+ army\[$a\]\.division\[[0-9]+\]\.order=" "$HOST_DUMP" | sed -E 's/^frame=[0-9]+ //' | sort -u)
  divisions=$(echo "$lines" | sed -E 's/\.order=.*//' | sort -u | wc -l)
  orders=$(echo "$lines" | wc -l)
  [ "$divisions" -gt 0 ] && [ "$orders" -gt "$divisions" ] || e2e_fail "army $a's division orders never change"
done

# OK: the main menu.
for s in host join; do
  click $s 960 757
  pixel_is $s 20 20 "$MENU" 60 "no main menu after the battle"
  pixel_is $s 332 654 "$MENU_BUTTON" 20 "the main menu does not come to rest"
  on $s e2e_part_settled menu_rest 320x300+318+380 15 "the main menu's buttons"
done

phase "both at the main menu"
# Back to the lobby: M opens the connect screen. The host types the port and creates the game;
# the other types the host's address and the port, searches and joins.
keys host m
side host
(DISPLAY=$D; e2e_wait_pixel "$W" 20 20 not "$MENU" 20) || e2e_fail "the host program: no connect screen"
on host e2e_part_settled connect all 20 "the connect screen"
click host 430 52         # the port box
text host "$PORT"
click host 720 713        # Create game: the create-game screen
create_game
pixel_is host 699 724 "$NOT_READY" 20 "no lobby after creating the game again"
slot_row host alone
keys join m
side join
(DISPLAY=$D; e2e_wait_pixel "$W" 20 20 not "$MENU" 20) || e2e_fail "the joining program: no connect screen"
on join e2e_part_settled connect all 20 "the connect screen"
click join 430 32         # the host box
text join 127.0.0.1
click join 430 52         # the port box
text join "$PORT"
search_and_join
shot host host_lobby_again
shot join join_lobby_again
# One lobby: the joiner shows the lobby, and the host's second slot row shows him.
pixel_is join 699 724 "$NOT_READY" 20 "no lobby after joining again"
end=$((SECONDS + 20))
while :; do
  slot_row host joined
  cmp -s "$E2E_WORK/slot_alone.ppm" "$E2E_WORK/slot_joined.ppm" || break
  [ "$SECONDS" -lt "$end" ] || e2e_fail "the host's lobby does not show the joiner"
  sleep 0.2
done

phase "both in one lobby again"
# Both leave: the lobby's Back, then the screens' Back buttons to the main menu, its Exit button
# and a key on the farewell screen.
# The Back buttons of the lobby and of the connect and create-game screens all lie under
# (970, 716), right of the lobby's Start button: the joiner goes back through the connect screen,
# the host through the create-game and the connect screen.
# Each Back is given once the screen it leaves has come to rest and the one before has changed.
for s in join host; do
  on $s e2e_grab back_0
  for i in $(seq 1 6); do
    click $s 970 716
    on $s e2e_part_changed "back_$i" "back_$((i - 1))" all 20
    on $s e2e_part_settled "back_$i" all 20 "the screen after Back"
    side $s
    [ "$(DISPLAY=$D e2e_pixel "$W" 20 20)" = "$MENU" ] && break
  done
done
phase "both back at the main menu"
for s in host join; do
  pixel_is $s 20 20 "$MENU" 30 "no main menu at the end"
  pixel_is $s 332 654 "$MENU_BUTTON" 20 "the main menu does not come to rest at the end"
  click $s 478 654        # Exit
  pixel_is $s 20 20 "$FAREWELL" 20 "no farewell screen"
  keys $s space
done
for s in host join; do
  side $s
  set +e
  wait "$P"
  rc=$?
  set -e
  [ "$rc" -eq 0 ] || e2e_fail "the $s program exited with $rc"
done
HOST_PID=""
JOIN_PID=""
echo "multiplayer: ok"
