# Shared by scripts/run and scripts/test: install what is missing, then
# configure and build. Sourced, not run.
#
# Both scripts configure the same build folder with the same options, so the
# build scripts/run leaves is the start of the one scripts/test finishes.

TRELVIK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TRELVIK_BUILD=${TRELVIK_BUILD:-$TRELVIK_ROOT/build}

# Debian packages the build, the tests and the program need.
TRELVIK_PACKAGES=(
  cmake g++ ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  7zip p7zip-full nsis wine64
  fonts-comic-neue fonts-dejavu-core
  xvfb xauth x11-utils imagemagick
  bsdutils e2fsprogs mount
  openbox xdotool
  dpkg-dev lintian desktop-file-utils appstream
  fd-find bash-completion
  libarchive-dev liblzma-dev zlib1g-dev
  exfat-fuse exfatprogs btrfs-progs
  g++-mingw-w64-x86-64-posix
  darkplaces-server quakespasm fteqcc
)

trelvik_install_missing() {
  local missing=()
  local p
  for p in "${TRELVIK_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  # Nothing here may wait for an answer: without a terminal sudo must fail
  # rather than ask for a password, and sudo would drop DEBIAN_FRONTEND if it
  # were set in front of it.
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
    [ -t 0 ] || sudo+=(-n)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq </dev/null
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
}

trelvik_configure() {
  local options=(-G Ninja -DCMAKE_BUILD_TYPE=Release)
  if command -v ccache >/dev/null; then
    # Paths below the clone are hashed relative to it, so another clone of
    # the same sources, anywhere, finds the objects this one compiled. The
    # setting lives in the build folder's launcher rather than in this
    # shell, so a later `ninja` or `cmake --build` run by hand compiles
    # alike; ccache hands the compiler the paths it rewrote, which end up in
    # the debug information, so a mixed build would not be reproducible.
    options+=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$TRELVIK_ROOT;ccache")
  fi
  cmake -S "$TRELVIK_ROOT" -B "$TRELVIK_BUILD" "${options[@]}" "$@"
}

# trelvik_build [TARGET...]: the given targets, or everything.
trelvik_build() {
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$TRELVIK_BUILD" --parallel "$(nproc)" "${targets[@]}"
}
