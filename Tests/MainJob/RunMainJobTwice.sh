#!/usr/bin/env bash
# Runs the main job twice in a row over one project folder; both runs must succeed, and the second
# must say what it restored of the state the first one left.
set -euo pipefail
HOST_EXE=$1
PLUGIN_DIR=$2
WORK=$3
rm -rf "$WORK"
mkdir -p "$WORK/config"
# The runs keep their credentials to themselves, away from the user's and from other suites running at once.
export XDG_CONFIG_HOME="$WORK/config"
for RUN in 1 2; do
  if ! "$HOST_EXE" --plugin "$PLUGIN_DIR" --project "$WORK/Project" --screenshots "$WORK/Screenshots$RUN" \
      > "$WORK/run$RUN.log" 2>&1; then
    echo "run $RUN of the main job failed:"
    cat "$WORK/run$RUN.log"
    exit 1
  fi
done
if ! grep -q "Selection   cleared" "$WORK/run2.log"; then
  echo "the second run did not say what it restored:"
  cat "$WORK/run2.log"
  exit 1
fi
# Optional members are read with the getters that stay quiet: an error from the JSON module is a real fault.
for RUN in 1 2; do
  if grep -q "LogJson: Error" "$WORK/run$RUN.log"; then
    echo "run $RUN logged JSON errors:"
    grep "LogJson: Error" "$WORK/run$RUN.log"
    exit 1
  fi
done
echo "the main job ran twice in a row"
