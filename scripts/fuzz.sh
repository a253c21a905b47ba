#!/usr/bin/env bash
# Builds the fuzz harnesses (clang, AddressSanitizer and UndefinedBehaviorSanitizer, in their own
# build folder) and runs each for a given time, starting from its committed seed corpus.
#
#   scripts/fuzz.sh                       every harness for 60 s
#   scripts/fuzz.sh 600 fuzz_viewer_glb   one harness for ten minutes
#   scripts/fuzz.sh --ci                  every harness briefly: about a minute in all, from a fixed seed
#
# Fails when any harness finds a crash, a leak, undefined behaviour or a hang; the input that
# caused it is kept under <build folder>/findings/ (make it a fixture of the normal tests).
set -euo pipefail
cd "$(dirname "$0")/.."

ALL=(fuzz_viewer_ktx2 fuzz_viewer_exr fuzz_viewer_glb fuzz_viewer_data fuzz_plugin_json fuzz_loopback_request
  fuzz_ostra_glb fuzz_ostra_scene_graph fuzz_ostra_exr fuzz_plugin_resume_files fuzz_review_bodies fuzz_ktx_tile_reader
  fuzz_host_exr)
FUZZ_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=60
# On demand each run draws its own seed; the short CI run starts from the same one each time, so that
# a commit fuzzes the same way on every run (it still stops after a time, not a count of inputs).
SEED=()
if [ "${1:-}" = "--ci" ]; then
  SECONDS_EACH=5
  SEED=(-seed=1)
  shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  SECONDS_EACH=$1
  shift
fi
HARNESSES=("$@")
if [ ${#HARNESSES[@]} -eq 0 ]; then
  HARNESSES=("${ALL[@]}")
fi

if [ ! -f "$FUZZ_DIR/build.ninja" ]; then
  # shellcheck disable=SC2086 # OSTRA_CONFIGURE_ARGS (as for scripts/build.sh) holds words of their own
  cmake -S Tests/Fuzz -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ ${OSTRA_CONFIGURE_ARGS:-} >/dev/null
fi
cmake --build "$FUZZ_DIR" --parallel "${FUZZ_JOBS:-$(nproc)}" --target "${HARNESSES[@]}"

failed=()
for name in "${HARNESSES[@]}"; do
  work="$FUZZ_DIR/corpus/$name"
  findings="$FUZZ_DIR/findings/$name"
  log="$FUZZ_DIR/logs/$name.log"
  mkdir -p "$work" "$findings" "$(dirname "$log")"
  # New inputs go to the working corpus; the committed seeds are only read.
  if "$FUZZ_DIR/$name" "${SEED[@]}" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2560 -max_len=65536 \
    -artifact_prefix="$findings/" "$work" "Tests/Fuzz/Corpus/$name" >"$log" 2>&1; then
    echo "fuzz: $name: $(grep -Eo 'Done [0-9]+ runs.*' "$log" | tail -1 || true)"
  else
    echo "fuzz: $name FOUND A FAULT (log: $log, input kept in $findings):"
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -20 || tail -30 "$log"
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: faults found by ${failed[*]}"
  exit 1
fi
