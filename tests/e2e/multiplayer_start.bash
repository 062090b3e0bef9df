# The start of a network battle between two real games on 127.0.0.1, shared by the network runs:
# each game gets a copy of the sample set, the host creates the game and the other joins, each takes a
# preset army, gets ready and deploys, and both close the battle's first-time help. Sourced after
# lib.sh; the caller sets the games' environment first.
PORT=$((20000 + RANDOM % 20000))
HOST_DIR="$E2E_WORK/host"
JOIN_DIR="$E2E_WORK/join"
mkdir -p "$HOST_DIR" "$JOIN_DIR"
for d in "$HOST_DIR" "$JOIN_DIR"; do e2e_sample "$d"; done
# The sample set has a persons file of a network battle: only the one the lobby writes counts.
find "$HOST_DIR" "$JOIN_DIR" -name 'cmn_data_MultiplayerBattle.per' -delete
# A caller that changes a game's data before it starts names that step e2e_before_games.
[ "$(type -t e2e_before_games)" != function ] || e2e_before_games
export DRAVOLEN_MESSAGE_BOXES=log
# Files written after this point are the games' own.
touch "$E2E_WORK/started"

# The second display, for the joining program (the first is the library's).
JOIN_XVFB_PID=""
e2e_start_display 1024x768x24
HOST_DISPLAY=$DISPLAY
HOST_XVFB_PID=$E2E_XVFB_PID
e2e_start_display 1024x768x24
JOIN_DISPLAY=$DISPLAY
JOIN_XVFB_PID=$E2E_XVFB_PID
E2E_XVFB_PID=$HOST_XVFB_PID
export DISPLAY=$HOST_DISPLAY
HOST_PID=""
JOIN_PID=""
keep() {
  [ -n "${E2E_KEEP_SHOTS:-}" ] || return 0
  for side in host join; do
    cp "$E2E_WORK/$side/result.txt" "$E2E_KEEP_SHOTS/$side.txt" 2>/dev/null || true
    cp "$E2E_WORK/$side/out.txt" "$E2E_KEEP_SHOTS/$side.out" 2>/dev/null || true
    for f in "$E2E_WORK/$side"/multiplayDump-*.txt; do
      [ -f "$f" ] && cp "$f" "$E2E_KEEP_SHOTS/$side-$(basename "$f")"
    done
  done
}
finish() {
  set +e
  keep
  for p in $HOST_PID $JOIN_PID; do kill "$p" 2>/dev/null || true; done
  [ -n "$JOIN_XVFB_PID" ] && kill "$JOIN_XVFB_PID" 2>/dev/null
  e2e_cleanup
  return 0
}
trap finish EXIT

# The window of the program on a display.
window_on() {
  local display=$1 w=""
  for _ in $(seq 1 1200); do
    w=$(DISPLAY=$display xdotool search --name "Velmar" 2>/dev/null | head -1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.05
  done
  return 1
}
# SIDE (host or join) sets D, W and P to that side's display, window and process.
side() {
  if [ "$1" = host ]; then D=$HOST_DISPLAY; W=$HOST_WIN; P=$HOST_PID; else D=$JOIN_DISPLAY; W=$JOIN_WIN; P=$JOIN_PID; fi
}
alive() { side "$1"; kill -0 "$P" 2>/dev/null || e2e_fail "the $1 program ended early"; }
# A left click at (x, y) of the side's window. Each action is followed by a wait for what it
# brings: the games take their input in the order given.
click() { side "$1"; DISPLAY=$D xdotool mousemove --window "$W" "$2" "$3" sleep 0.2 click 1; }
# Keys (xdotool key names) or text typed into the side's window.
keys() { side "$1"; shift; DISPLAY=$D xdotool windowfocus "$W" 2>/dev/null || true; DISPLAY=$D xdotool key --delay 80 "$@"; }
text() { side "$1"; DISPLAY=$D xdotool windowfocus "$W" 2>/dev/null || true; DISPLAY=$D xdotool type --delay 80 "$2"; }
# Waits up to LIMIT seconds until the pixel of the side's window has the colour.
pixel_is() { side "$1"; (DISPLAY=$D; e2e_wait_pixel "$W" "$2" "$3" is "$4" "$5") || e2e_fail "the $1 program: $6"; }
# Runs a command of the library (a screenshot or a wait) on the side's window: DISPLAY, WIN and
# GAME_PID are the side's for it, and its failure names the side.
on() {
  local s=$1; shift
  side "$s"
  (export DISPLAY=$D; WIN=$W; GAME_PID=$P; "$@") || e2e_fail "the $s program: $*"
}
shot() { [ -n "${E2E_KEEP_SHOTS:-}" ] || return 0; side "$1"; DISPLAY=$D import -window "$W" "$E2E_KEEP_SHOTS/$2.png" || true; }
# The second slot's row of the side's lobby, kept as slot_NAME.ppm.
slot_row() {
  side "$1"
  DISPLAY=$D import -window "$W" "$E2E_WORK/lobby.ppm" || e2e_fail "no picture of the $1 lobby"
  convert "$E2E_WORK/lobby.ppm" -crop 1024x30+0+120 +repage "$E2E_WORK/slot_$2.ppm"
}
window_size() {
  side "$1"
  local size
  size=$(DISPLAY=$D xdotool getwindowgeometry "$W" | awk '/Geometry:/ { print $2 }')
  [ "$size" = "$2" ] || e2e_fail "the $1 program's $3 is $size, not $2"
}

# The time the run has taken at each stage.
phase() { echo "multiplayer: ${SECONDS}s: $*"; }

# Colours of the sample pictures that tell the screens apart.
PARCHMENT=208,186,137      # the deployment help, at (500, 400)
DEPLOYMENT_AREA=1024x640+0+0  # the deployment screen above its line of chat (whose caret blinks)
BATTLE_HELP=219,199,153    # the battle help, at (500, 400)
BATTLE=49,44,49            # the battle's Help button, at (990, 14)
AFTER_BATTLE=214,176,88    # the after-battle screen's OK button, at (990, 760)
MENU=19,17,37              # the main menu's sky, at (20, 20)
MENU_BUTTON=112,80,30      # the rested last menu button, at (332, 654)
FAREWELL=43,42,40          # the farewell stone, at (20, 20)
READY=40,170,60            # a lobby's ready light, clear of its tick: the Ready button's (699, 724), a row's (753, y)
NOT_READY=170,40,40        # and before Ready: only the lobby has the light
CREATE_FIELD=98,122,63     # the create-game screen's chosen battlefield, whole in the large slot: its ground at (220, 270)
SESSION_ROW=400x24+20+148  # the first session the connect screen lists

# The host creates the game on the create-game screen; the other searches on the connect screen,
# picks the first session and joins.
# The create-game screen at rest, its battlefield's picture drawn.
create_game() {
  pixel_is host 220 270 "$CREATE_FIELD" 30 "no create-game screen"
  on host e2e_part_settled create all 20 "the create-game screen"
  click host 800 713
  pixel_is host 699 724 "$NOT_READY" 30 "no lobby after creating the game"
  alive host
}
# The search lists the host's session once its wait is over; the session chosen, Join leads into
# the lobby.
search_and_join() {
  on join e2e_part_settled connect 1024x600+0+100 20 "the connect screen"
  click join 480 713      # Search
  on join e2e_part_changed sessions connect "$SESSION_ROW" 40
  click join 100 160      # the first session found
  click join 600 713      # Join
  pixel_is join 699 724 "$NOT_READY" 30 "no lobby after joining"
  alive join
}

(cd "$HOST_DIR" && DISPLAY=$HOST_DISPLAY exec timeout 600 "$E2E_GAME" -host "$PORT" -playersName '"Anna"' \
  >"$HOST_DIR/out.txt" 2>&1) &
HOST_PID=$!
HOST_WIN=$(window_on "$HOST_DISPLAY") || e2e_fail "no host window"
create_game
# The host's second slot row while he is alone, for the check that the other has come.
slot_row host alone
(cd "$JOIN_DIR" && DISPLAY=$JOIN_DISPLAY exec timeout 600 "$E2E_GAME" -join "127.0.0.1:$PORT" -playersName '"Boris"' \
  >"$JOIN_DIR/out.txt" 2>&1) &
JOIN_PID=$!
JOIN_WIN=$(window_on "$JOIN_DISPLAY") || e2e_fail "no joining window"
side join
(DISPLAY=$D; e2e_wait_pixel "$W" 20 20 not 0,0,0 30) || e2e_fail "the joining program: no connect screen"
search_and_join

phase "both in the lobby"
# The joining player takes the other team with his row's team arrow; each takes a preset army
# and gets ready; the host starts.
# Each step shows in the lobby of the one who takes it: his row's team, the preset army's
# portraits and his ready light. The host starts once his lobby shows the other in the second row
# and both rows ready.
on join e2e_grab lobby
click join 550 135
on join e2e_part_changed team lobby 1024x30+0+120 15
for s in host join; do
  on $s e2e_grab army_$s
  click $s 380 630        # Preset army
  on $s e2e_part_changed preset_$s army_$s 640x280+60+320 15
  click $s 700 722        # Ready
  pixel_is $s 699 724 "$READY" 15 "no ready light after Ready"
done
end=$((SECONDS + 30))
while :; do
  slot_row host both
  cmp -s "$E2E_WORK/slot_alone.ppm" "$E2E_WORK/slot_both.ppm" || break
  [ "$SECONDS" -lt "$end" ] || e2e_fail "the host's lobby does not show the joiner"
  sleep 0.2
done
pixel_is host 753 99 "$READY" 30 "the host's row is not ready"
pixel_is host 753 139 "$READY" 30 "the host's lobby does not show the joiner ready"
shot join join_lobby
click host 830 722        # Start

# Both hand the battle to the deployment screen, having written the battle's persons file.
persons_file() { find "$1" -name 'cmn_data_MultiplayerBattle.per' 2>/dev/null | head -1; }
end=$((SECONDS + 60))
while [ "$SECONDS" -lt "$end" ]; do
  [ -n "$(persons_file "$HOST_DIR")" ] && [ -n "$(persons_file "$JOIN_DIR")" ] && break
  sleep 0.5
done
HOST_PERSONS=$(persons_file "$HOST_DIR")
JOIN_PERSONS=$(persons_file "$JOIN_DIR")
[ -n "$HOST_PERSONS" ] || e2e_fail "the host did not hand the battle over"
[ -n "$JOIN_PERSONS" ] || e2e_fail "the joining program did not hand the battle over"
# Each writes the file as it goes: the two are compared once they agree or after 20 seconds.
end=$((SECONDS + 20))
until cmp -s "$HOST_PERSONS" "$JOIN_PERSONS"; do
  [ "$SECONDS" -lt "$end" ] || e2e_fail "the two persons files differ"
  sleep 0.2
done
[ "$(stat -c %s "$HOST_PERSONS")" -gt 1000 ] || e2e_fail "the persons file holds no armies"

phase "both at the deployment"
# The deployment: the help closes on a click, Deploy places the army, OK starts; the battle
# begins once both have started.
for s in host join; do
  pixel_is $s 500 400 "$PARCHMENT" 30 "no deployment screen"
  on $s e2e_part_settled help_$s "$E2E_HELP_AREA" 15 "the deployment's help"
  click $s 500 400        # closes the first-time help
  side $s
  (DISPLAY=$D; e2e_wait_pixel "$W" 500 400 not "$PARCHMENT" 15) || e2e_fail "the $s program: the deployment's help stays"
  on $s e2e_part_settled deployment_$s "$DEPLOYMENT_AREA" 15 "the deployment screen"
  click $s 872 162        # Deploy
  on $s e2e_part_changed deployed_$s deployment_$s "$DEPLOYMENT_AREA" 15
  on $s e2e_part_settled deployed_$s "$DEPLOYMENT_AREA" 15 "the deployed army"
  shot $s ${s}_deployed
  click $s 975 757        # OK
done
phase "both started the battle"
# The battle, with its first-time help; a click closes it.
for s in host join; do
  pixel_is $s 500 400 "$BATTLE_HELP" 90 "no battle help"
  on $s e2e_part_settled battle_help_$s "$E2E_HELP_AREA" 15 "the battle's help"
  click $s 500 400
  pixel_is $s 990 14 "$BATTLE" 30 "no battle"
done
