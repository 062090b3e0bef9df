#!/usr/bin/env bash
# Installs what is missing, builds, writes the sample data set into build/sample when it is missing
# or older than the tool that writes it, and starts the game there. Arguments pass through to the
# game (for example -win).
set -euo pipefail
DRAVOLEN_ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$DRAVOLEN_ROOT/scripts/deps.sh"
dravolen_install_deps
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/dravolen-ccache}

dravolen_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
SET="$DRAVOLEN_ROOT/build/sample"
TOOL="$DRAVOLEN_ROOT/build/dravolen-sampledata"
if [ ! -f "$SET/.written" ] || [ "$TOOL" -nt "$SET/.written" ]; then
  # A new set is written beside the old one; the player's own files in the old one (his saves and
  # options in the profile folders, his screenshots) go over into it in place of the shipped ones.
  rm -rf "$SET.new"
  "$TOOL" "$SET.new"
  if [ -d "$SET" ]; then
    (cd "$SET" && find . \( -path '*/data/cmn/profile*' -o -path './screenshots/*' \) -type f) |
      while IFS= read -r f; do
        mkdir -p "$SET.new/$(dirname "$f")"
        cp -p "$SET/$f" "$SET.new/$f"
      done
  fi
  touch "$SET.new/.written"
  rm -rf "$SET"
  mv "$SET.new" "$SET"
fi

cd "$SET"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  # No display: SDL draws off screen with Mesa's software GL.
  export SDL_VIDEODRIVER=offscreen
fi
exec "$DRAVOLEN_ROOT/build/dravolen" "$@"
