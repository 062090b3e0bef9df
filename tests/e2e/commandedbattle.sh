#!/usr/bin/env bash
# A battle the player commands from the campaign map, in the real program: Load opens the saved
# slots and a double click on the fifth slot (the campaign on the eve of a battle) enters its map;
# Enter ends the turn, which passes January: the civil-reward offer is closed with its OK button.
# The player's army takes its ordered step, meets the enemy beside it and the command-the-battle
# question opens over the map. Y answers Yes: the deployment screen comes with its first-time
# help, which a click closes; its Deploy button places the army and Enter starts the battle. The
# battle runs fast until it ends by its own rules (through its end dialog where that opens first;
# by the army's Retreat where the armies stand apart) and hands over to the after-battle screen,
# whose OK button leads back to the campaign map with the battle's report over it. A click closes the
# report and the computer's turn the battle broke into goes on to its end and the automatic save
# (switched on in the options file); the month's news is closed with a click. Esc, Main menu and
# Yes lead back to the menu, whose Exit ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"

# The battle takes the window to the display's mode and lays its interface out for it, as in
# the quick battle's road.
e2e_setup 1280x1024x24
e2e_auto_save_on
e2e_start_game 600

# The deployment help's parchment.
PARCHMENT=208,186,137
# The battle help's parchment, in the middle of the battle's larger screen.
BATTLE_HELP=219,199,153
# The map is up when the wood of its interface bar shows (neither the menu nor the after-battle
# screen has it there).
WOOD=99,63,36
# And at rest once the opening picture has faded from the status area.
STATUS_AREA=612x170+412+561
map_ready() {
  e2e_wait_pixel "$WIN" 300 720 is "$WOOD" "${1:-120}"
  e2e_part_settled map_rest "$STATUS_AREA" 15 "the map's status area"
}

xdotool key Escape              # ends the logo film: the main menu follows
e2e_menu_ready
e2e_alive
e2e_shot menu 5000

e2e_load_slot 5                 # the campaign on the eve of a battle
map_ready
e2e_alive
e2e_shot map 500
e2e_differ menu map

# The date parchment's line under the date says whose turn it is.
turn_line() { convert "$E2E_WORK/$1.bmp" -crop 140x18+178+529 +repage "$E2E_WORK/$2.bmp"; }
turn_line map turn_player
xdotool key Return              # the end of the turn, which passes January
# The map has taken the key once the line says that the computer plays.
for _ in $(seq 1 100); do
  e2e_shot turn_next 500
  turn_line turn_next turn_computer
  cmp -s "$E2E_WORK/turn_player.bmp" "$E2E_WORK/turn_computer.bmp" || break
  e2e_alive
  sleep 0.2
done
cmp -s "$E2E_WORK/turn_player.bmp" "$E2E_WORK/turn_computer.bmp" && e2e_fail "the end of the turn was not taken"

# The question to command a battle shows the enemy's marshal at the right (his coat). The
# civil-reward offer has an OK button (a corner of it where it stands).
MARSHAL_COAT=36,64,168
OK_BUTTON=61,55,60
is_command() { e2e_is_question && [ "$(e2e_pixel "$WIN" 777 311)" = "$MARSHAL_COAT" ]; }
is_offer() { [ "$(e2e_pixel "$WIN" 728 476)" = "$OK_BUTTON" ]; }
# Turns the dialog over the map away (see e2e_dismiss); the reward offer coming in its place
# counts as its going.
dismiss() { e2e_dismiss "$1" "$2" is_offer; }
# Whether a visitor comes to the capital, and which questions and news the turn brings, depends
# on the random draws of the map's clouds, and so on how many frames the map drew before. Every
# such dialog is turned away; the civil-reward offer waits for its OK button.
end=$((SECONDS + 60))
until is_offer; do
  [ "$SECONDS" -lt "$end" ] || e2e_fail "no civil-reward offer after the end of the turn"
  e2e_alive
  # The click falls below the offer's frame.
  if e2e_dialog_up && ! is_offer; then dismiss 500 530; fi
  sleep 0.2
done
e2e_shot rewards 500
e2e_click 758 485
e2e_wait_pixel "$WIN" 728 476 not "$OK_BUTTON" 15
# The army's step meets the enemy: the question to command the battle.
end=$((SECONDS + 30))
until is_command; do
  [ "$SECONDS" -lt "$end" ] || e2e_fail "no question to command the battle"
  e2e_alive
  if e2e_dialog_up && ! is_command && ! is_offer; then dismiss 500 300; fi
  sleep 0.2
done
e2e_part_settled question 580x280+222+182 15 "the question to command the battle"
e2e_shot question 500
e2e_differ map question

xdotool key y                   # Yes: the deployment screen with its first-time help
e2e_wait_pixel "$WIN" 500 400 is "$PARCHMENT" 90
e2e_part_settled deployment_help "$E2E_HELP_AREA" 15 "the deployment's help"
e2e_alive
e2e_shot deployment_help 1000
e2e_differ question deployment_help
e2e_click 500 400               # closes the help
e2e_wait_pixel "$WIN" 500 400 not "$PARCHMENT" 15
e2e_part_settled deployment all 15 "the deployment screen"
e2e_shot deployment 1000
e2e_click 872 162               # Deploy: the divisions take their places
e2e_changed deployed deployment
e2e_part_settled deployed all 15 "the deployed army"
xdotool key Return              # the battle, with its first-time help over the loading picture
e2e_wait_pixel "$WIN" 628 528 is "$BATTLE_HELP" 90
e2e_part_settled battle_help "$E2E_BATTLE_HELP_AREA" 15 "the battle's help"
# A click closes the help once it has come to rest: the click is taken again until the
# parchment has gone. Each click is given a few seconds to show, so that no second click lands
# on the battlefield after the help has gone (a click there clears the selection of divisions).
for _ in $(seq 1 20); do
  e2e_click 500 400
  for _ in $(seq 1 20); do
    [ "$(e2e_pixel "$WIN" 628 528)" != "$BATTLE_HELP" ] && break 2
    sleep 0.2
  done
done
e2e_wait_pixel "$WIN" 628 528 not "$BATTLE_HELP" 5
e2e_alive
e2e_window_size 1280x1024 "the battle's window"
e2e_shot battle 1000
e2e_differ deployed battle
# The player's soldiers, in his nation's teal, stand in the field of the opening view and of the
# view a click on his general's portrait brings, after a click on the mini-map's far corner has
# taken the view away (the enemy there wears red). Without figures the field holds no teal.
FIELD=1280x620+0+230
OPENING=$(e2e_army_until opening "$FIELD" least 600) ||
  e2e_fail "the opening view shows no soldiers ($OPENING teal pixels)"
e2e_click 60 60
e2e_changed away opening
e2e_click 55 950                # the general's portrait
PORTRAIT=$(e2e_army_until portrait "$FIELD" least 600) ||
  e2e_fail "the view on the general's division shows no soldiers ($PORTRAIT teal pixels)"
echo "commandedbattle: $OPENING teal pixels at the opening view, $(e2e_army_pixels away "$FIELD") away, $PORTRAIT after the portrait click"
# The army's Forward order, at the panel's place for that width; Shift+P and Page Up let the
# battle run ten frames a step at the shortest frame time. Orders and speed stop at their ends,
# so they are given again while the battle goes on: one that a busy machine let pass would
# otherwise leave the armies standing until nightfall.
forward_fast() {
  e2e_click 1068 18
  for _ in $(seq 1 9); do xdotool key shift+p; done
  for _ in $(seq 1 8); do xdotool key Prior; done
}
forward_fast
# Which battle the campaign brings depends on the random draws the map took before (see above),
# and in some the armies come to stand apart: after two minutes the player gives it up as a
# player would, with the army's Retreat order and Yes to its question, and the army leaving the
# field ends the battle.
RETREAT_YES_X=523   # the Yes button left of its centred word
RETREAT_YES_Y=446
retreat_fast() {
  e2e_click 1086 86
  local end=$((SECONDS + 15))
  until [ "$(e2e_pixel "$WIN" "$RETREAT_YES_X" "$RETREAT_YES_Y")" = "$E2E_END_OK" ]; do
    [ "$SECONDS" -lt "$end" ] || return 0
    sleep 0.2
  done
  e2e_click "$RETREAT_YES_X" "$RETREAT_YES_Y"
  for _ in $(seq 1 9); do xdotool key shift+p; done
  for _ in $(seq 1 8); do xdotool key Prior; done
}
# The end dialog opens once an outcome has stood on the field for 15 s of the game's clock, which
# a busy machine lets pass while the battle's frames come slowly and the beaten army is still
# leaving: then its leave option and its button end the battle.
e2e_end_dialog_in 1280 1024

# The after-battle screen replaces the battle once the battle has ended, and gives the window
# back its 1024 x 768.
window_size() { xdotool getwindowgeometry "$WIN" | awk '/Geometry:/ { print $2 }'; }
left=0
for i in $(seq 1 600); do
  [ "$(window_size)" = 1024x768 ] && break
  if [ "$left" = 0 ] && e2e_end_dialog_up; then
    e2e_leave_by_end_dialog
    left=1
  elif [ $((i % 40)) -eq 0 ]; then
    if [ "$i" -ge 240 ]; then retreat_fast; else forward_fast; fi
  fi
  e2e_alive
  sleep 0.5
done
# Its OK button shows once it is drawn.
e2e_wait_pixel "$WIN" 990 760 is 214,176,88 60
e2e_alive
e2e_shot afterbattle 3000
e2e_differ battle afterbattle
e2e_window_size 1024x768 "the after-battle screen's window"

e2e_click 960 757               # OK: back to the campaign map
map_ready
# The battle's report over it.
end=$((SECONDS + 20))
until e2e_dialog_up; do
  [ "$SECONDS" -lt "$end" ] || e2e_fail "no battle report over the map"
  e2e_alive
  sleep 0.2
done
e2e_part_settled map_after 580x280+222+182 15 "the battle's report"
e2e_alive
e2e_shot map_after 500
e2e_differ afterbattle map_after
# One account of the battle, from the lines the prompt, the after-battle screen and the report
# write of what they show: each side's soldiers at the prompt are the troops the battle fielded
# and the soldiers the report counts, the prompt's strengths are the report's strengths before,
# the report's losses are the after-battle screen's fallen and lost, and both tell one outcome.
LOG="$E2E_WORK/result.txt"
field() { sed -n "s/.*[ ;]$2=\(-\{0,1\}[0-9]*\).*/\1/p" <<<"$1"; }
side_of() { grep -a -o -E "$2 lord=[0-9]+ [^;]*" <<<"$1" | head -1; }
PROMPT_OWN=$(grep -a -E '^engagement prompt: own ' "$LOG" | tail -1)
PROMPT_ENEMY=$(grep -a -E '^engagement prompt: enemy ' "$LOG" | tail -1)
ACCOUNT=$(grep -a -E '^after-battle: ' "$LOG" | tail -1)
REPORT=$(grep -a -E '^battle report: (victory|defeat);' "$LOG" | tail -1)
REPORT_OWN=$(grep -a -E '^battle report: own army=' "$LOG" | tail -1)
REPORT_ENEMY=$(grep -a -E '^battle report: enemy army=' "$LOG" | tail -1)
for line in PROMPT_OWN PROMPT_ENEMY ACCOUNT REPORT REPORT_OWN REPORT_ENEMY; do
  [ -n "${!line}" ] || e2e_fail "no $line line in the log"
done
echo "commandedbattle: $PROMPT_OWN | $PROMPT_ENEMY"
echo "commandedbattle: $ACCOUNT"
echo "commandedbattle: $REPORT | $REPORT_OWN | $REPORT_ENEMY"
same() { [ "$2" = "$3" ] || e2e_fail "$1: $2 against $3"; }
PLAYER=$(side_of "$ACCOUNT" player)
ENEMY=$(side_of "$ACCOUNT" enemy)
same "the player's lord at the prompt and after the battle" "$(field "$PROMPT_OWN" lord)" "$(field "$PLAYER" lord)"
same "the enemy's lord at the prompt and after the battle" "$(field "$PROMPT_ENEMY" lord)" "$(field "$ENEMY" lord)"
for side in OWN ENEMY; do
  prompt_var=PROMPT_$side report_var=REPORT_$side
  [ "$side" = OWN ] && after=$PLAYER || after=$ENEMY
  same "$side soldiers at the prompt and troops in the battle" \
    "$(field "${!prompt_var}" soldiers)" "$(field "$after" troops)"
  same "$side soldiers at the prompt and in the report" \
    "$(field "${!prompt_var}" soldiers)" "$(field "${!report_var}" soldiers)"
  same "$side losses after the battle and in the report" \
    "$(( $(field "$after" fallen) + $(field "$after" lost) ))" "$(field "${!report_var}" lost)"
done
same "the strengths at the prompt and before the battle in the report" \
  "$(field "$PROMPT_OWN" strength)/$(field "$PROMPT_ENEMY" strength)" \
  "$(sed -n 's/.*before=\([0-9]*\/[0-9]*\).*/\1/p' <<<"$REPORT")"
case "$ACCOUNT/$REPORT" in
  "after-battle: Victory;"*"/battle report: victory;"*|"after-battle: Defeat;"*"/battle report: defeat;"*) ;;
  *) e2e_fail "the after-battle screen and the report tell two outcomes" ;;
esac

# The battle's report waits over the map, before the rest of the turn; a click closes it.
e2e_click 500 300
e2e_changed map_closed map_after
e2e_alive
# The rest of the computer's turn, to its automatic save (the slot's campaign and descriptor),
# and the month's news: every dialog the turn brings is turned away until the map stands bare
# after the save.
saved=0
bare=0
end=$((SECONDS + 90))
while [ "$bare" -lt 5 ]; do
  [ "$SECONDS" -lt "$end" ] || e2e_fail "the turn did not end with a bare map and its automatic save"
  e2e_alive
  if e2e_dialog_up; then
    bare=0
    dismiss 500 300
  else
    [ "$saved" -ge 2 ] && bare=$((bare + 1))
  fi
  saved=$(find "$E2E_WORK" -newer "$E2E_WORK/map_after.bmp" -type f \
            \( -name "*_saved_game.ste" -o -name "save_game_slot*_info.slt" \) | wc -l)
  sleep 0.2
done
e2e_shot map_idle 500
e2e_differ map_closed map_idle

e2e_leave_campaign map_idle
echo "commandedbattle: ok"
