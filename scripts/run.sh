#!/usr/bin/env bash
# Installs what is needed, builds, and runs the main job in Host.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
"$BUILD_DIR/bin/ostra_host" --plugin "$BUILD_DIR/OstraPlugin" "$@"
