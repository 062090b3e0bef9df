#!/usr/bin/env bash
# Installs what is missing, builds, writes the sample data set into build/sample and starts the
# game there. Arguments pass through to the game (for example -win).
set -euo pipefail
DRAVOLEN_ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$DRAVOLEN_ROOT/scripts/deps.sh"
dravolen_install_deps
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/dravolen-ccache}

dravolen_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
"$DRAVOLEN_ROOT/build/dravolen-sampledata" "$DRAVOLEN_ROOT/build/sample"

cd "$DRAVOLEN_ROOT/build/sample"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  # No display: SDL draws off screen with Mesa's software GL.
  export SDL_VIDEODRIVER=offscreen
fi
exec "$DRAVOLEN_ROOT/build/dravolen" "$@"
