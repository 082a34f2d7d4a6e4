#!/usr/bin/env bash
# Builds the plug-in module build/pt_Service.so (release, no tests run).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target pt_Service -j "$(nproc)"
echo "built: $(pwd)/build/pt_Service.so"
