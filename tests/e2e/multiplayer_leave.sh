#!/usr/bin/env bash
# Two real programs, each on its own virtual display and in its own folder with its own copy of
# the sample data set, start one network battle on 127.0.0.1 as tests/e2e/multiplayer.sh does
# (create and join, a preset army each, ready, start, deploy, start); in the battle one of them
# leaves: by default the joining program ends without a word (killed); with E2E_LEAVER=host the
# host's player ends his program with Alt+X, which ends with code 0. The other player reads on the
# battle screen that the other player has left and the computer commands that army, and his
# battle goes on; Alt+X then ends his program with code 0. With the default settings no file
# larger than 1 MB appears in either data folder.
# With E2E_KEEP_SHOTS naming a folder, pictures and logs of the run are kept there.
source "$(dirname "$0")/lib.sh"

# The games run with their default settings: no debug dump, and no big file in the data folders.
unset DRAVOLEN_DEBUG_DUMP
source "$(dirname "$0")/multiplayer_start.bash"
phase "both in the battle"
# The line of network news begins at (250, 240) of the battle screen, over the field below the
# mini-map; the bar of its first letter (a "T") is written in the chat's parchment colour. The
# line is empty while both play.
NOTICE_X=254
NOTICE_Y=244
NOTICE=240,226,188
LEAVER=${E2E_LEAVER:-join}
case "$LEAVER" in host) STAYER=join ;; join) STAYER=host ;; *) e2e_fail "E2E_LEAVER is host or join" ;; esac
name_of() { if [ "$1" = host ]; then echo "the host"; else echo "the joiner"; fi; }
# The staying player's battle runs: its field changes.
on $STAYER e2e_grab field_0
on $STAYER e2e_part_changed field_1 field_0 1024x400+0+200 30
shot $STAYER ${STAYER}_before
side $STAYER
before=$(DISPLAY=$D e2e_pixel "$W" "$NOTICE_X" "$NOTICE_Y")
[ "$before" != "$NOTICE" ] || e2e_fail "$(name_of $STAYER) shows the news before anybody left"

# A player's Alt+X ends his program, which closes and ends with code 0.
quit_by_alt_x() {
  local pid
  keys "$1" alt+x
  side "$1"
  pid=$P
  # A sanitizer build takes its time to check its heap at the exit: E2E_EXIT_WAIT seconds.
  local end=$((SECONDS + ${E2E_EXIT_WAIT:-60}))
  while kill -0 "$pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "Alt+X did not end the program of $(name_of "$1")"
    sleep 0.2
  done
  set +e
  wait "$pid"
  local rc=$?
  set -e
  if [ "$1" = host ]; then HOST_PID=""; else JOIN_PID=""; fi
  [ "$rc" -eq 0 ] || e2e_fail "the program of $(name_of "$1") ended with $rc after Alt+X"
}
if [ "$LEAVER" = join ]; then
  # The program itself, not the time-out that runs it.
  game=$(pgrep -P "$JOIN_PID" | head -1)
  [ -n "$game" ] || e2e_fail "no joining program to end"
  kill -9 "$game"
  wait "$JOIN_PID" 2>/dev/null || true
  JOIN_PID=""
  phase "the joining program was killed"
else
  quit_by_alt_x host
  phase "Alt+X ended the host's program"
fi
pixel_is $STAYER "$NOTICE_X" "$NOTICE_Y" "$NOTICE" 20 "no notice that the other player left"
shot $STAYER ${STAYER}_left
alive $STAYER
# His battle goes on without the other player.
on $STAYER e2e_grab field_2
on $STAYER e2e_part_changed field_3 field_2 1024x400+0+200 30
phase "$(name_of $STAYER) was told and his battle goes on"
# The staying player ends the program with Alt+X, the battle with nobody else in it going on.
quit_by_alt_x $STAYER
phase "Alt+X ended the program of $(name_of $STAYER)"
big=$(find "$HOST_DIR" "$JOIN_DIR" -type f -newer "$E2E_WORK/started" -size +1M)
[ -z "$big" ] || e2e_fail "files larger than 1 MB in the data folders: $big"
echo "multiplayer_leave: ok ($(name_of $LEAVER) left)"
