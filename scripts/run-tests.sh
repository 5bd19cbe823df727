#!/usr/bin/env bash
# Sets up a Debian machine, builds every target and runs every test:
# the Linux tests under the sanitizers, and the 32- and 64-bit Windows tests
# under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
for preset in default asan win32 win64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
ctest --preset asan
ctest --preset win32
ctest --preset win64
