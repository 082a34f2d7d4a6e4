#!/usr/bin/env bash
# Builds the plug-in module (release, no tests run):
#   scripts/build.sh            build/pt_Service.so
#   scripts/build.sh --windows  build-win32/pt_Service.dll (32-bit, mingw-w64; installs the
#                               cross compilers when they are missing)
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ ${1:-} == --windows ]]; then
  source scripts/lib/wine.sh
  pt_install_cross_compilers
  cmake -S . -B build-win32 -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.toolchain.cmake
  cmake --build build-win32 --target pt_Service -j "$(nproc)"
  echo "built: $(pwd)/build-win32/pt_Service.dll"
  exit 0
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target pt_Service -j "$(nproc)"
echo "built: $(pwd)/build/pt_Service.so"
