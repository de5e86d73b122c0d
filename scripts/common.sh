# Shared by scripts/run and scripts/test: install what is missing, then build.
# Sourced, not run.

TRELVIK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TRELVIK_BUILD=${TRELVIK_BUILD:-$TRELVIK_ROOT/build}

# Debian packages the build, the tests and the program need.
TRELVIK_PACKAGES=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  7zip p7zip-full nsis wine64
  fonts-comic-neue fonts-dejavu-core
  xvfb xauth x11-utils imagemagick
  bsdutils
  openbox xdotool
  dpkg-dev lintian desktop-file-utils appstream
  fd-find
  exfat-fuse exfatprogs
)

trelvik_install_missing() {
  local missing=()
  local p
  for p in "${TRELVIK_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

trelvik_build() {
  cmake -S "$TRELVIK_ROOT" -B "$TRELVIK_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$TRELVIK_BUILD" --parallel "$(nproc)"
}
