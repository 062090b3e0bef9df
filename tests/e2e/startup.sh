#!/usr/bin/env bash
# The real program starts in a window on a virtual display and writes its log. The first mode (the
# logo) has no screen in the game yet, so the mode factory shows its invalid-mode box (logged, as
# boxes never wait here) and the program ends by itself through the frame-step failure, with
# exit code 0.
source "$(dirname "$0")/lib.sh"

e2e_sample
e2e_start_display
export DRAVOLEN_MESSAGE_BOXES=log
e2e_run 60 -win
[ "$E2E_RC" -eq 0 ] || e2e_fail "dravolen exited with $E2E_RC"
[ -f "$E2E_WORK/result.txt" ] || e2e_fail "no result.txt"
grep -q 'Message box "Dravolen - Error": Invalid Mode specified' "$E2E_WORK/result.txt" ||
  e2e_fail "the invalid-mode box is not in result.txt"
echo "startup: ok"
