#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine.
# --linux-only leaves out the fuzzing compiler, the Windows cross compiler and Wine,
# and the WebAssembly compiler and the browser.
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
arch=$(dpkg --print-architecture)
# Picture loading on Linux: libpng and libjpeg decode PNG and JPEG; the other
# formats go through gdk-pixbuf, loaded when first needed (its headers are
# needed to build, and the tests compare with it): libgdk-pixbuf-2.0-0
# carries the GIF, BMP, TIFF and ICO loaders, shared-mime-info lets it
# recognise a file by its content. Named with the architecture because wine
# brings the i386 copy too. clang and its libFuzzer runtime build the
# fuzz preset; the Windows cross compilers and Wine (32- and 64-bit) the win32
# and win64 presets. Dask and its distributed scheduler run the Python
# package's cluster example. iso-codes gives the country and currency codes of
# the GS1 tables, which the build generates. emscripten and libstb-dev (its
# picture decoders) make the WebAssembly build; chromium runs the scanner
# page's test (the machine's own node runs the package: Debian's nodejs and
# npm are not installed over it).
packages=(cmake g++ make pkg-config python3 libgtest-dev libgmock-dev libbenchmark-dev
          iso-codes zint libpng-dev libjpeg-dev libgdk-pixbuf-2.0-dev "libgdk-pixbuf-2.0-0:$arch"
          shared-mime-info python3-venv python3-pybind11 python3-numpy python3-pil python3-pytest
          python3-dask python3-distributed)
[ "${1:-}" = "--linux-only" ] || packages+=(clang libclang-rt-14-dev g++-mingw-w64-i686 g++-mingw-w64-x86-64
                                            wine wine32:i386 wine64 emscripten libstb-dev chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "${1:-}" != "--linux-only" ]; then
    dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386
  fi
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq "${missing[@]}"
fi
