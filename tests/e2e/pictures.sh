#!/usr/bin/env bash
# Every picture the game asks for on a player's usual way is in the sample set: the campaign of
# the first saved slot on its map at rest, the palace that P opens over it, and, back in the main
# menu, the quick battle (Ctrl+L, 12) through its deployment into the battle's 3D view. The
# game's log must then hold no line of a picture or file that could not be loaded.
source "$(dirname "$0")/lib.sh"

e2e_setup
e2e_start_game 400

# The map is up when the interface bar's wood shows where the menu's buttons were, and at rest
# once the opening picture has faded from the status area.
STATUS_AREA=612x170+412+561
xdotool key Escape              # ends the logo film
e2e_menu_ready
e2e_alive
e2e_shot menu 5000
e2e_load_slot 1
e2e_wait_pixel "$WIN" 332 654 not 112,80,30 120
e2e_wait_pixel "$WIN" 300 720 is 99,63,36 60
e2e_part_settled map "$STATUS_AREA" 15 "the map's status area"

xdotool key p                   # the palace, its first-visit help over it
e2e_changed palace_help map
e2e_help_ready palace_help
e2e_click 500 400               # closes the palace help; the messenger page's help follows
e2e_part_changed page_help palace_help "$E2E_HELP_AREA"
e2e_help_ready page_help
e2e_click 500 400
e2e_changed palace page_help
e2e_help_gone palace
e2e_part_settled palace all 15 "the palace"
xdotool key Escape              # back to the map, and by the pause menu to the main menu
e2e_changed map_back palace
e2e_wait_pixel "$WIN" 300 720 is 99,63,36 20
e2e_part_settled map_back "$STATUS_AREA" 15 "the map after the palace"
e2e_campaign_to_menu map_back

e2e_shot menu_again 5000
xdotool key ctrl+l              # the number prompt; 12 and Enter start the quick battle
e2e_part_changed prompt menu_again 600x380+212+170
e2e_part_settled prompt 600x230+212+275 15 "the number prompt"
xdotool type --delay 100 12
xdotool key Return
# The deployment screen is up once the middle of its formation preview shows the field's grass,
# or the parchment of its first-visit help, which comes unless the options record says it was
# shown; a help is closed with a click once the screen has come to rest.
PARCHMENT=208,186,137
end=$((SECONDS + 60))
until here=$(e2e_pixel "$WIN" 500 400); [ "$here" = "$PARCHMENT" ] || [ "$here" = 92,119,66 ]; do
  [ "$SECONDS" -lt "$end" ] || e2e_fail "no deployment screen (its pixel (500, 400) is ${here:-unreadable})"
  e2e_alive
  sleep 0.2
done
e2e_part_settled deployment all 15 "the deployment screen"
e2e_deploy_into_battle
# The field drawn with the player's soldiers on it: the 3D view has loaded what it shows.
for _ in $(seq 1 14); do xdotool key Next; done
SOLDIERS=$(e2e_army_until battle 1280x620+0+230 least 600) ||
  e2e_fail "the battle's view shows no soldiers ($SOLDIERS teal pixels)"
e2e_alive
kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true

# The game's own wordings for a picture or another file of the set that it could not load. A
# battlefield whose description holds its free zones already reads no zone file, and the game
# says so in the words of a zone file it could not load: such a line names a missing file only
# when the set has no file of that name.
MISSING="loading images? .*failed|CMyImage::[A-Za-z]+\(.*\) failed|could not (load|be loaded)|cannot (load|be loaded)|Could not (open|read) file|unable to find image shrink"
ZONES="could not load file name for free zone \((.*)\)!$"
: >"$E2E_WORK/missing.txt"
while IFS= read -r line; do
  if [[ "$line" =~ $ZONES ]]; then
    zone=$(tr '\\' / <<<"${BASH_REMATCH[1]}")
    [ -n "$(find "$E2E_WORK/$(dirname "$zone")" -maxdepth 1 -iname "$(basename "$zone")" 2>/dev/null)" ] && continue
  fi
  printf '%s\n' "$line" >>"$E2E_WORK/missing.txt"
done < <(grep -E "$MISSING" "$E2E_WORK/result.txt" || true)
if [ -s "$E2E_WORK/missing.txt" ]; then
  sort "$E2E_WORK/missing.txt" | uniq -c | sort -rn >&2
  e2e_fail "$(wc -l <"$E2E_WORK/missing.txt") lines of the log name files that could not be loaded, the first: $(head -1 "$E2E_WORK/missing.txt")"
fi
echo "pictures: ok ($SOLDIERS teal pixels in the battle's view)"
