#!/usr/bin/env bash
# Builds the libFuzzer harnesses (fuzz/, clang with the address and undefined-behaviour
# sanitizers) and runs each for a while, seeded from fuzz/corpus/<harness>/.
#
#   scripts/fuzz.sh [SECONDS] [HARNESS...]     default: 30 s each, every harness
#
#   FUZZ_JOBS   harnesses run at once (default 2; the machine is shared)
#   FUZZ_BUILD  build folder (default build/fuzz-libfuzzer)
#
# Working corpora grow in $FUZZ_BUILD/corpus/<harness>/ and are kept between runs; a crash, a
# timeout or a broken property leaves its input in $FUZZ_BUILD/findings/<harness>/ and makes the
# script fail. Keep each finding as a case in tests/fuzz_regressions/ once it is mended.
set -euo pipefail
# Read whole before it runs, so editing the script during a long run cannot change that run.
{
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

seconds="${1:-30}"
shift || true
all=(fuzz_records fuzz_content_pack fuzz_ui_layout fuzz_scene_layout fuzz_asset_lists fuzz_input_record fuzz_cloud
  fuzz_economy_records fuzz_service_content fuzz_lobby_records)
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=("${all[@]}")
jobs="${FUZZ_JOBS:-2}"
build="${FUZZ_BUILD:-build/fuzz-libfuzzer}"

bash scripts/setup.sh --fuzz
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${harnesses[@]}"

# The largest input each reader sees: records are small, layouts and pack files are not.
max_len() {
  case "$1" in
    fuzz_records) echo 4096 ;;
    fuzz_ui_layout) echo 32768 ;;
    fuzz_input_record) echo 16384 ;;
    *) echo 131072 ;;
  esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}"

run_one() {
  local h="$1"
  mkdir -p "$build/corpus/$h" "$build/findings/$h" "$build/logs"
  local log="$build/logs/$h.log"
  local rc=0
  # -timeout: an input taking this long is a hang; -rss_limit_mb: a runaway allocation.
  "$build/$h" "$build/corpus/$h" "fuzz/corpus/$h" -dict=fuzz/json.dict -max_len="$(max_len "$h")" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$h/" >"$log" 2>&1 || rc=$?
  local runs
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  local found
  found="$(find "$build/findings/$h" -type f -newer "$log.start" | wc -l)"
  if [ "$rc" -eq 0 ]; then
    echo "$h: ${seconds} s, ${runs:-?} inputs, no finding"
  else
    echo "$h: FAILED (exit $rc) after ${runs:-?} inputs, $found new finding(s) in $build/findings/$h/; log: $log"
    grep -E "^(==[0-9]+==ERROR|SUMMARY|.*property broken)" "$log" | head -5 | sed 's/^/    /'
  fi
  return "$rc"
}

# Each run's exit codes in a folder of its own, so two runs at once cannot mix them up.
status="$(mktemp -d)"
trap 'rm -rf "$status"' EXIT
for h in "${harnesses[@]}"; do
  mkdir -p "$build/logs"
  touch "$build/logs/$h.log.start"
  (
    rc=0
    run_one "$h" || rc=$?
    echo "$rc" >"$status/$h"
  ) &
  # At most $jobs harnesses at once.
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
done
wait

failed=0
for h in "${harnesses[@]}"; do
  [ "$(cat "$status/$h" 2>/dev/null || echo 1)" = 0 ] || failed=1
done
if [ "$failed" -ne 0 ]; then
  echo "fuzzing found faults"
  exit 1
fi
echo "fuzzing: no faults in ${#harnesses[@]} harness(es)"
exit
}
