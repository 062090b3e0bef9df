#!/usr/bin/env bash
# The automatic save changes nothing of the campaign played on: the first saved slot's campaign
# is played twice in the real window, once with Auto save on and once with it off, three turns
# each ended by a click on the next-turn button (the civil rewards of January closed, the
# computer nations' pop-ups turned away). Every player's turn that follows opens, as the log
# tells, with the same date, treasury and castles in both games; with Auto save on each turn
# wrote its slot.
source "$(dirname "$0")/lib.sh"

e2e_setup

BUTTON=112,80,30
WOOD=99,63,36
STATUS_AREA=612x170+412+561
NEXT_TURN="355 618"
map_ready() {
  e2e_wait_pixel "$WIN" 332 654 not "$BUTTON" 120
  e2e_wait_pixel "$WIN" 300 720 is "$WOOD" 60
  e2e_part_settled map_rest "$STATUS_AREA" 15 "the map's status area"
}

# One game: the slot's campaign, three turns; the log's player's turns as turns_TAG.txt.
play() {
  local tag=$1 turn saves
  rm -f "$E2E_WORK/result.txt"
  # A frozen wall clock makes the menu's seed the same in both games.
  e2e_start_game_frozen 600
  xdotool key Escape              # ends the logo film: the main menu follows
  e2e_menu_ready
  e2e_alive
  e2e_load_slot 1
  map_ready
  e2e_shot "map_$tag" 500
  cp "$E2E_WORK/map_$tag.bmp" "$E2E_WORK/turn_before.bmp"
  for turn in 1 2 3; do
    # Only January's end offers the civil rewards; the log tells when the next turn has opened.
    E2E_TURN_CLICK=$NEXT_TURN E2E_TURN_SAVE=0 E2E_TURN_OFFER=$([ "$turn" = 1 ] && echo 1 || echo 0) \
      e2e_end_turn turn_before
    cp "$E2E_WORK/map_next.bmp" "$E2E_WORK/turn_before.bmp"
  done
  saves=$(find "$E2E_WORK" -newer "$E2E_WORK/map_$tag.bmp" -type f -name "*_saved_game.ste" | wc -l)
  grep "^player's turn:" "$E2E_WORK/result.txt" >"$E2E_WORK/turns_$tag.txt" || true
  e2e_leave_campaign turn_before
  echo "$tag: $(wc -l <"$E2E_WORK/turns_$tag.txt") turns, $saves saved games written" >&2
  if [ "$tag" = on ]; then
    [ "$saves" -ge 1 ] || e2e_fail "Auto save on wrote no saved game"
  else
    [ "$saves" = 0 ] || e2e_fail "Auto save off wrote $saves saved games"
  fi
}

e2e_auto_save_on
play on
rm -f "$E2E_WORK/Brask/data/cmn/profile1/cmn_data_option_settings.opt"
play off

[ "$(wc -l <"$E2E_WORK/turns_on.txt")" = 3 ] || e2e_fail "the game with Auto save on logged $(wc -l <"$E2E_WORK/turns_on.txt") player's turns, not 3"
if ! cmp -s "$E2E_WORK/turns_on.txt" "$E2E_WORK/turns_off.txt"; then
  diff "$E2E_WORK/turns_on.txt" "$E2E_WORK/turns_off.txt" >&2 || true
  e2e_fail "the campaign saved automatically goes on otherwise than the one never saved"
fi
echo "autosave: ok ($(tr '\n' ';' <"$E2E_WORK/turns_on.txt"))"
