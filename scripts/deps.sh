# Shared set-up of scripts/run.sh and scripts/test.sh: installs the Debian packages the game
# builds, runs and tests with, once (only what dpkg does not already have).
DRAVOLEN_PACKAGES=(
  cmake g++ make pkg-config ccache lld
  libsdl2-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libjpeg62-turbo-dev zlib1g-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev fonts-dejavu-core
  xvfb xauth xdotool imagemagick faketime
)

dravolen_install_deps() {
  local missing=()
  for p in "${DRAVOLEN_PACKAGES[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "Missing packages and no root: ${missing[*]}" >&2; return 1
    fi
  fi
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

dravolen_jobs() { nproc 2>/dev/null || echo 2; }

# Configures and builds into $1 with the extra cmake arguments that follow.
dravolen_build() {
  local dir=$1; shift
  cmake -S "$DRAVOLEN_ROOT" -B "$DRAVOLEN_ROOT/$dir" "$@" >/dev/null
  cmake --build "$DRAVOLEN_ROOT/$dir" -j "$(dravolen_jobs)"
}
