#!/usr/bin/env bash
# The workbench's first command: builds pt-host and the module in build/ when needed, runs
# the demo order (scenarios/demo.yaml) on the embedded exchange, and says where the
# pictures of the form and the account panel went.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/wine.sh

pt_apt_install g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev \
  libyaml-cpp-dev libcli11-dev nlohmann-json3-dev librsvg2-bin

if [[ ! -x build/tools/pt-host/pt-host || ! -f build/pt_Service.so ]]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build --target pt-host pt_Service -j "$(nproc)"

out=build/pt-host-out
status=0
build/tools/pt-host/pt-host run scenarios/demo.yaml --out "$out" --report "$out/report.json" "$@" || status=$?
echo "pictures and record texts: $(pwd)/$out"
ls "$out" | sed 's/^/  /'
exit "$status"
