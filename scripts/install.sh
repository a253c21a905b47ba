#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the demo need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libglfw3-dev libgl1-mesa-dev libgl1-mesa-dri libegl-dev python3-glad
  libimgui-dev libstb-dev nlohmann-json3-dev libtinygltf-dev libtinyexr-dev
  zlib1g-dev libdeflate-dev libzstd-dev libastcenc-dev astcenc
  libssl-dev libcurl4-openssl-dev libcpp-httplib-dev libbrotli-dev
  libgtest-dev libgmock-dev googletest libturbojpeg0-dev libpng-dev
  xvfb xauth mesa-utils ffmpeg fonts-dejavu-core
  libvips-tools libembree-dev openexr
  clang libclang-rt-dev clang-format-14
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
