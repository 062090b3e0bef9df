#!/usr/bin/env bash
# The campaign map's memory: the real game on a virtual display loads the first saved slot and,
# once the map has come to rest, its resident size (VmRSS) and its peak so far (VmHWM) are read
# from /proc and printed in MB; then the zones-of-influence button lays the overlay over the map
# and, once the map's part of the window shows it, the two are read and printed again. A
# yardstick of its own: the figures are compared with the 200 MB the map at rest may hold, not
# with another program.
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
# /proc gives KiB: the figures in MiB and in decimal MB, the limit being 200 MB (190.7 MiB).
report() {
  local rss hwm
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$game/status")
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$game/status")
  printf '%s: rss_mib=%d rss_mb=%d peak_mib=%d peak_mb=%d (limit 200 MB at rest)\n' "$1" \
    $((rss / 1024)) $((rss * 1024 / 1000000)) $((hwm / 1024)) $((hwm * 1024 / 1000000))
}
report "campaign map at rest"
# The zones button: the frame that shows it pressed shows the overlay made in the same step.
e2e_click 284 602
xdotool mousemove --window "$WIN" 700 100
e2e_part_changed zones map_rest 28x24+270+590 30
e2e_part_settled zones 28x24+270+590 15 "the zones button"
report "campaign map with the zones shown"
