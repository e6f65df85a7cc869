#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running tako need.
# Sourced by the other scripts; prints what it does and changes nothing when all is present.
set -euo pipefail

TAKO_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
  libglm-dev nlohmann-json3-dev libspdlog-dev libcli11-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libvorbis-dev libogg-dev libebur128-dev
  libfreetype-dev libfontconfig-dev libharfbuzz-dev libicu-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  fonts-dejavu-core fonts-noto-cjk fonts-tlwg-loma-otf
  xvfb xdotool glslang-tools
  libboost-graph-dev
  libbullet-dev  # benchmarks only: the physics queries side by side with Bullet's
  librsvg2-bin  # tools/menuart/render.sh only: the menu's pictures from their SVG sources
)

tako_missing_packages() {
  local missing=()
  for pkg in "${TAKO_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  echo "${missing[@]:-}"
}

tako_install_deps() {
  local missing
  missing=$(tako_missing_packages)
  if [ -z "$missing" ]; then
    echo "[deps] all required Debian packages are installed"
    return 0
  fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo="sudo"
    else
      echo "[deps] missing packages: $missing" >&2
      echo "[deps] run as root or install sudo, then try again" >&2
      return 1
    fi
  fi
  echo "[deps] installing missing Debian packages: $missing"
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}

tako_jobs() {
  nproc 2>/dev/null || echo 2
}
