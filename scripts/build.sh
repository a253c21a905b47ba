#!/usr/bin/env bash
# Configures and builds into ./build (Ninja, ccache): the targets named, or everything when none is named.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
TARGETS=()
for TARGET in "$@"; do
  TARGETS+=(--target "$TARGET")
done
cmake --build "$BUILD_DIR" --parallel "$(nproc)" "${TARGETS[@]}"
