#!/usr/bin/env bash
# Fuzzes every target of the fuzz build side by side.
# Usage: fuzz/run_fuzzers.sh [SECONDS] [TARGET...]   (default 180 s, all targets)
# JOBS=N runs N processes per target (libFuzzer's fork mode), stopping at the
# first crash, leak, timeout or out-of-memory all the same.
# New inputs go to build-fuzz/work/<target>/, crashes, leaks and timeouts to
# build-fuzz/artifacts/, the logs to build-fuzz/logs/<target>.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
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
status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    runs=$(grep -o '^#[0-9]*' "$build/logs/${targets[$i]}.log" | tail -1 | tr -d '#')
    echo "${targets[$i]}: ok (${runs:-0} runs)"
  else
    echo "${targets[$i]}: FAILED, see $build/logs/${targets[$i]}.log"
    status=1
  fi
done
exit $status
