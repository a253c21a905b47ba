#!/usr/bin/env bash
# Installs what is needed, builds what the main job runs, and runs the main job (MainJob/) against Host.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh
# ostra_host brings in what the job starts: the plug-in and its staged folder, the companion library and
# ktx tool stand-ins, the viewer and the local review service. The tests are left to scripts/test.sh.
bash scripts/build.sh ostra_host
BUILD_DIR=${BUILD_DIR:-build}
"$BUILD_DIR/bin/ostra_host" --plugin "$BUILD_DIR/OstraPlugin" "$@"
