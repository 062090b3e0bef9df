#!/usr/bin/env bash
# Two real programs, each on its own virtual display and in its own folder with its own copy of
# the sample data set, meet on 127.0.0.1: the host opens the create-game screen ("-host PORT") and
# creates the game; the other opens the connect screen ("-join 127.0.0.1:PORT"), searches, picks
# the session and joins. In the lobby each takes a preset army and gets ready; the host starts.
# Both leave the lobby for the battle's deployment screen, having written the battle's persons
# file, which must be byte-identical on both. (The battle itself, the after-battle screen and the
# way back to the lobby are not driven yet.)
source "$(dirname "$0")/lib.sh"

PORT=$((20000 + RANDOM % 20000))
HOST_DIR="$E2E_WORK/host"
JOIN_DIR="$E2E_WORK/join"
mkdir -p "$HOST_DIR" "$JOIN_DIR"
e2e_sample
for d in "$HOST_DIR" "$JOIN_DIR"; do
  (cd "$E2E_WORK" && find . -mindepth 1 -maxdepth 1 ! -name host ! -name join -exec cp -r {} "$d/" \;)
done
# The sample set has a persons file of a network battle: only the one the lobby writes counts.
find "$HOST_DIR" "$JOIN_DIR" -name 'cmn_data_MultiplayerBattle.per' -delete
export DRAVOLEN_MESSAGE_BOXES=log

# The second display, for the joining program (the first is the library's).
JOIN_XVFB_PID=""
e2e_start_display 1024x768x24
HOST_DISPLAY=$DISPLAY
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$E2E_WORK/display2.txt" >/dev/null 2>&1 &
JOIN_XVFB_PID=$!
trap '[ -n "$JOIN_XVFB_PID" ] && kill "$JOIN_XVFB_PID" 2>/dev/null; e2e_cleanup' EXIT
JOIN_DISPLAY=""
for _ in $(seq 1 100); do
  n=$(head -1 "$E2E_WORK/display2.txt" 2>/dev/null || true)
  [ -n "$n" ] && { JOIN_DISPLAY=":$n"; break; }
  sleep 0.1
done
[ -n "$JOIN_DISPLAY" ] || e2e_fail "no second Xvfb display"

# The window of the program on a display.
window_on() {
  local display=$1 w=""
  for _ in $(seq 1 400); do
    w=$(DISPLAY=$display xdotool search --name "Velmar" 2>/dev/null | head -1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.05
  done
  return 1
}
# A left click at (x, y) of the window on the display.
click_on() { DISPLAY=$1 xdotool mousemove --window "$2" "$3" "$4" sleep 0.2 click 1; sleep 0.5; }
# Waits up to the given seconds for the log to hold the text.
wait_log() {
  local log=$1 text=$2 limit=$3
  local end=$((SECONDS + limit))
  while [ "$SECONDS" -lt "$end" ]; do
    grep -q -- "$text" "$log" 2>/dev/null && return 0
    sleep 0.2
  done
  return 1
}

(cd "$HOST_DIR" && DISPLAY=$HOST_DISPLAY exec timeout 120 "$E2E_GAME" -host "$PORT" -playersName '"Anna"' \
  >"$HOST_DIR/out.txt" 2>&1) &
HOST_PID=$!
HOST_WIN=$(window_on "$HOST_DISPLAY") || e2e_fail "no host window"
sleep 2
click_on "$HOST_DISPLAY" "$HOST_WIN" 800 713      # Create: the host's lobby opens the session
sleep 2
kill -0 "$HOST_PID" 2>/dev/null || e2e_fail "the host ended early"

(cd "$JOIN_DIR" && DISPLAY=$JOIN_DISPLAY exec timeout 120 "$E2E_GAME" -join "127.0.0.1:$PORT" -playersName '"Boris"' \
  >"$JOIN_DIR/out.txt" 2>&1) &
JOIN_PID=$!
JOIN_WIN=$(window_on "$JOIN_DISPLAY") || e2e_fail "no joining window"
sleep 2
click_on "$JOIN_DISPLAY" "$JOIN_WIN" 480 713      # Search
sleep 11                                         # the search's wait
click_on "$JOIN_DISPLAY" "$JOIN_WIN" 100 160      # the first session found
click_on "$JOIN_DISPLAY" "$JOIN_WIN" 600 713      # Join
sleep 3
kill -0 "$JOIN_PID" 2>/dev/null || e2e_fail "the joining program ended early"

# The joining player takes the other team with his row's team arrow; each takes a preset army
# and gets ready; the host starts.
click_on "$JOIN_DISPLAY" "$JOIN_WIN" 550 135     # slot 1's team, right arrow
sleep 1
for side in host join; do
  if [ $side = host ]; then d=$HOST_DISPLAY; w=$HOST_WIN; else d=$JOIN_DISPLAY; w=$JOIN_WIN; fi
  click_on "$d" "$w" 380 630                     # Preset army
  sleep 1
  click_on "$d" "$w" 700 722                     # Ready
  sleep 1
done
sleep 2
# With E2E_KEEP_SHOTS naming a folder, pictures and logs of the run are kept there.
[ -n "${E2E_KEEP_SHOTS:-}" ] && { DISPLAY=$JOIN_DISPLAY import -window "$JOIN_WIN" "$E2E_KEEP_SHOTS/join_lobby.png" || true; }
click_on "$HOST_DISPLAY" "$HOST_WIN" 830 722     # Start

# Both hand the battle to the deployment screen, having written the battle's persons file.
persons_file() { find "$1" -name 'cmn_data_MultiplayerBattle.per' 2>/dev/null | head -1; }
end=$((SECONDS + 60))
while [ "$SECONDS" -lt "$end" ]; do
  [ -n "$(persons_file "$HOST_DIR")" ] && [ -n "$(persons_file "$JOIN_DIR")" ] && break
  sleep 0.5
done
HOST_PERSONS=$(persons_file "$HOST_DIR")
JOIN_PERSONS=$(persons_file "$JOIN_DIR")
if [ -n "${E2E_KEEP_SHOTS:-}" ]; then
  DISPLAY=$HOST_DISPLAY import -window "$HOST_WIN" "$E2E_KEEP_SHOTS/host.png" || true
  DISPLAY=$JOIN_DISPLAY import -window "$JOIN_WIN" "$E2E_KEEP_SHOTS/join.png" || true
  cp "$HOST_DIR/result.txt" "$E2E_KEEP_SHOTS/host.txt" 2>/dev/null || true
  cp "$JOIN_DIR/result.txt" "$E2E_KEEP_SHOTS/join.txt" 2>/dev/null || true
fi
[ -n "$HOST_PERSONS" ] || e2e_fail "the host did not hand the battle over"
[ -n "$JOIN_PERSONS" ] || e2e_fail "the joining program did not hand the battle over"
sleep 1
cmp -s "$HOST_PERSONS" "$JOIN_PERSONS" || e2e_fail "the two persons files differ"
[ "$(stat -c %s "$HOST_PERSONS")" -gt 1000 ] || e2e_fail "the persons file holds no armies"
kill -0 "$HOST_PID" 2>/dev/null || e2e_fail "the host ended on the way to the deployment"
kill -0 "$JOIN_PID" 2>/dev/null || e2e_fail "the joining program ended on the way to the deployment"
# Both show the deployment screen, its first-time help on the parchment picture.
(DISPLAY=$HOST_DISPLAY; e2e_wait_pixel "$HOST_WIN" 500 400 is "208,186,137" 30)
(DISPLAY=$JOIN_DISPLAY; e2e_wait_pixel "$JOIN_WIN" 500 400 is "208,186,137" 30)
kill "$HOST_PID" "$JOIN_PID" 2>/dev/null || true
wait "$HOST_PID" 2>/dev/null || true
wait "$JOIN_PID" 2>/dev/null || true
echo "multiplayer: ok"
