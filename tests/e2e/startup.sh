#!/usr/bin/env bash
# The real program starts in a window on a virtual display, writes its log and ends cleanly.
source "$(dirname "$0")/lib.sh"

e2e_sample
e2e_start_display
e2e_run 60 -win
[ "$E2E_RC" -eq 0 ] || e2e_fail "dravolen exited with $E2E_RC"
[ -f "$E2E_WORK/result.txt" ] || e2e_fail "no result.txt"
echo "startup: ok"
