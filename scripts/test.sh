#!/usr/bin/env bash
# Everything a fresh machine needs, then every test: the Linux suites twice (plain, and under
# AddressSanitizer with UndefinedBehaviorSanitizer), then the Windows pass: the DLL and the
# suites cross-built with mingw-w64 and run under Wine (through qemu-i386 where the kernel runs
# no 32-bit program), with a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/wine.sh

pt_apt_install g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev binutils \
  libyaml-cpp-dev libcli11-dev nlohmann-json3-dev librsvg2-bin
pt_install_cross_compilers
pt_install_wine
pt_enable_i386

jobs=$(nproc)
started=$SECONDS
elapsed() { echo "== $1: $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s since start =="; }

run_pass() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

echo "== plain pass =="
run_pass build -DCMAKE_BUILD_TYPE=RelWithDebInfo
elapsed "plain pass"

echo "== sanitizer pass (ASan + UBSan) =="
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_pass build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPT_SANITIZE=ON -DPT_BENCHMARKS=OFF
elapsed "sanitizer pass"

echo "== Windows pass (mingw-w64 i686, Wine) =="
trap pt_stop_wine EXIT
cmake -S . -B build-win32 -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.toolchain.cmake
cmake --build build-win32 -j "$jobs"
pt_start_wine "$(pwd)/build-win32/wine-prefix"
# Each suite is one Wine program; two at a time keep both cores busy.
xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
  ctest --test-dir build-win32 --output-on-failure -j "$jobs" --timeout 1800
elapsed "Windows pass"
