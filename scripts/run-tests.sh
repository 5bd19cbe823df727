#!/usr/bin/env bash
# Sets up a Debian machine, builds every target and runs every test:
# the Linux tests under the sanitizers (the threaded ones under
# ThreadSanitizer too), and the 32- and 64-bit Windows tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The release build serves the golden check and the JavaScript package's
# comparisons with the native reader; every test runs in the sanitizer
# builds, so the release build makes only what those use.
cmake --preset default >/dev/null
cmake --build --preset default --target ecc200_corpus ecc200_golden ecc200_cli
for preset in asan tsan win32 win64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
ctest --preset default -L golden
ctest --preset asan
ctest --preset tsan
ctest --preset win32
ctest --preset win64
# The WebAssembly build: the JavaScript package's tests under node, and the
# scanner page's in chromium through puppeteer-core (from the lock file; it
# downloads no browser).
npm ci --no-audit --no-fund
cmake --preset wasm >/dev/null
cmake --build --preset wasm
ctest --preset wasm
# The Python package: installed offline into a virtual environment that sees
# Debian's numpy, PIL, pytest and pybind11, then its tests.
rm -rf build-python
python3_system=/usr/bin/python3
"$python3_system" -m venv --system-site-packages build-python/venv
# The package takes its library from the release build above.
ECC200_LIBRARY_BUILD="$PWD/build" build-python/venv/bin/python -m pip install --no-index --quiet ./python
build-python/venv/bin/python -m pytest -q python/tests
