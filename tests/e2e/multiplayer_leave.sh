#!/usr/bin/env bash
# Two real programs, each on its own virtual display and in its own folder with its own copy of
# the sample data set, start one network battle on 127.0.0.1 as tests/e2e/multiplayer.sh does
# (create and join, a preset army each, ready, start, deploy, start); in the battle the joining
# program ends without a word (killed): the host's player reads on the battle screen that the other
# player has left and the computer commands his army, and the host's battle goes on; Alt+X then
# ends the host's program with code 0. With the default settings no file larger than 1 MB appears
# in either data folder.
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
# The host's battle runs: its field changes.
on host e2e_grab field_0
on host e2e_part_changed field_1 field_0 1024x400+0+200 30
shot host host_before
side host
before=$(DISPLAY=$D e2e_pixel "$W" "$NOTICE_X" "$NOTICE_Y")
[ "$before" != "$NOTICE" ] || e2e_fail "the host shows the news before anybody left"
# The program itself, not the time-out that runs it.
game=$(pgrep -P "$JOIN_PID" | head -1)
[ -n "$game" ] || e2e_fail "no joining program to end"
kill -9 "$game"
wait "$JOIN_PID" 2>/dev/null || true
JOIN_PID=""
phase "the joining program was killed"
pixel_is host "$NOTICE_X" "$NOTICE_Y" "$NOTICE" 20 "no notice that the other player left"
shot host host_left
alive host
phase "the host's player was told"
# The host's player ends the program with Alt+X, the battle with nobody else in it going on: the
# program closes and ends with code 0.
keys host alt+x
end=$((SECONDS + 30))
while kill -0 "$HOST_PID" 2>/dev/null; do
  [ "$SECONDS" -lt "$end" ] || e2e_fail "Alt+X did not end the host's program"
  sleep 0.2
done
set +e
wait "$HOST_PID"
rc=$?
set -e
HOST_PID=""
[ "$rc" -eq 0 ] || e2e_fail "the host's program ended with $rc after Alt+X"
phase "Alt+X ended the host's program"
big=$(find "$HOST_DIR" "$JOIN_DIR" -type f -newer "$E2E_WORK/started" -size +1M)
[ -z "$big" ] || e2e_fail "files larger than 1 MB in the data folders: $big"
echo "multiplayer_leave: ok"
