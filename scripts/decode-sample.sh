#!/usr/bin/env bash
# Sets up a Debian machine, builds the reader and decodes the bundled sample.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --linux-only
cmake --preset default >/dev/null
cmake --build --preset default --target ecc200_cli
./build/ecc200 -T 128 samples/sample.bmp
