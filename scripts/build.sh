#!/usr/bin/env bash
# Builds the plug-in module (release, no tests run):
#   scripts/build.sh            build/pt_Service.so
#   scripts/build.sh --windows  build-win32/pt_Service.dll and build-win32/tools/pt-host/pt-host.exe
#                               (32-bit, mingw-w64; installs the cross compilers when they are
#                               missing, builds yaml-cpp for them once)
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ ${1:-} == --windows ]]; then
  source scripts/lib/wine.sh
  source scripts/lib/win32-deps.sh
  pt_install_cross_compilers
  pt_apt_install libcli11-dev nlohmann-json3-dev
  pt_win32_deps "$(pwd)/build-win32-deps"
  cmake -S . -B build-win32 -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.toolchain.cmake -DPT_WIN32_DEPS="$(pwd)/build-win32-deps"
  cmake --build build-win32 --target pt_Service pt-host -j "$(nproc)"
  echo "built: $(pwd)/build-win32/pt_Service.dll $(pwd)/build-win32/tools/pt-host/pt-host.exe"
  exit 0
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target pt_Service -j "$(nproc)"
echo "built: $(pwd)/build/pt_Service.so"
