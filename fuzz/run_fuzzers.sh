#!/usr/bin/env bash
# Fuzzes every target of the fuzz build side by side.
# Usage: fuzz/run_fuzzers.sh [SECONDS] [TARGET...]   (default 180 s, all targets)
# JOBS=N runs N processes per target (libFuzzer's fork mode), stopping at the
# first crash, leak, timeout or out-of-memory all the same.
# New inputs go to build-fuzz/work/<target>/, crashes, leaks and timeouts to
# build-fuzz/artifacts/, the logs to build-fuzz/logs/<target>.log.
# FUZZ_BUILD=DIR takes the targets, seeds and folders from another build tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
seconds=${1:-180}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$root"/fuzz/*_fuzzer.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
mkdir -p "$build/artifacts" "$build/logs"
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/work/$t" "$build/corpus/$t"
  inputs=("$build/work/$t" "$build/corpus/$t")
  [ -d "$root/fuzz/regressions/$t" ] && inputs+=("$root/fuzz/regressions/$t")
  fork=()
  if [ "${JOBS:-1}" -gt 1 ]; then
    fork=(-fork="$JOBS" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0)
  fi
  "$build/$t" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=10 -print_final_stats=1 \
    "${fork[@]}" -artifact_prefix="$build/artifacts/$t-" "${inputs[@]}" \
    >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done
# Executions of a finished run: libFuzzer's final statistics, or in fork mode
# (which prints none) its last status line "#N ...". The banner lines of
# '#' signs carry no number.
executions() {
  local log=$1 runs rate
  runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9][0-9]*\).*/\1/p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *\([0-9][0-9]*\).*/\1/p' "$log" | tail -1)
  if [ -z "$runs" ]; then
    runs=$(sed -n 's/^#\([0-9][0-9]*\)[:[:space:]].*/\1/p' "$log" | tail -1)
    [ -n "$runs" ] && rate=$((runs / seconds))
  fi
  echo "${runs:-no} executions, ${rate:-?}/s"
}
status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${targets[$i]}: ok ($(executions "$build/logs/${targets[$i]}.log"))"
  else
    echo "${targets[$i]}: FAILED, see $build/logs/${targets[$i]}.log"
    status=1
  fi
done
exit $status
