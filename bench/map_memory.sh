#!/usr/bin/env bash
# The campaign map's memory: the real game on a virtual display loads the first saved slot and,
# once the map has come to rest, its resident size (VmRSS) and its peak so far (VmHWM) are read
# from /proc and printed in MB. A yardstick of its own: the figure is compared with the 200 MB the
# map at rest may hold, not with another program.
# Usage: bench/map_memory.sh BUILD_DIR
source "$(dirname "$0")/../tests/e2e/lib.sh"

e2e_setup
e2e_start_game 300
xdotool key Escape
e2e_menu_ready
e2e_load_slot 1
# The map is up when the interface bar's wood shows where the menu's buttons were, and at rest
# once the opening picture has faded from the status area.
e2e_wait_pixel "$WIN" 332 654 not 112,80,30 120
e2e_wait_pixel "$WIN" 300 720 is 99,63,36 60
e2e_part_settled map_rest 612x170+412+561 15 "the map's status area"
game=$(pgrep -P "$GAME_PID" | head -1)
[ -n "$game" ] || e2e_fail "no game process under $GAME_PID"
rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$game/status")
hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$game/status")
# /proc gives KiB: the figures in MiB and in decimal MB, the limit being 200 MB (190.7 MiB).
printf 'campaign map at rest: rss_mib=%d rss_mb=%d peak_mib=%d peak_mb=%d (limit 200 MB at rest)\n' \
  $((rss / 1024)) $((rss * 1024 / 1000000)) $((hwm / 1024)) $((hwm * 1024 / 1000000))
