#!/usr/bin/env bash
# Sets up a Debian machine, builds every target and runs every test:
# the Linux tests under the sanitizers (the threaded ones under
# ThreadSanitizer too), and the Windows tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
for preset in default asan tsan win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
ctest --preset asan
ctest --preset tsan
ctest --preset win32
