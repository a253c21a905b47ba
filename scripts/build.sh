#!/usr/bin/env bash
# Configures and builds into ./build (Ninja, ccache): the targets named, or everything when none is named.
# OSTRA_CONFIGURE_ARGS adds CMake options to a first configuration (.ci/run asks for line tables only).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  # shellcheck disable=SC2086 # the options are words of their own
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${OSTRA_CONFIGURE_ARGS:-}
fi
TARGETS=()
for TARGET in "$@"; do
  TARGETS+=(--target "$TARGET")
done
cmake --build "$BUILD_DIR" --parallel "$(nproc)" "${TARGETS[@]}"
