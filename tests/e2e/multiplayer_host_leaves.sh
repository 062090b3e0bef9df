#!/usr/bin/env bash
# The network battle of tests/e2e/multiplayer_leave.sh, the host's player leaving it with Alt+X:
# the joining player is told, his battle goes on under his command, and his Alt+X ends his
# program with code 0.
export E2E_LEAVER=host
source "$(dirname "$0")/multiplayer_leave.sh"
