#!/usr/bin/env bash
# Everything a fresh machine needs, then every test: the Linux suites twice (plain, and under
# AddressSanitizer with UndefinedBehaviorSanitizer), then the Windows pass: the DLL and the
# suites cross-built with mingw-w64 and run under Wine (through qemu-i386 where the kernel runs
# no 32-bit program), with a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/wine.sh
source scripts/lib/win32-deps.sh

pt_apt_install g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev binutils \
  libyaml-cpp-dev libcli11-dev nlohmann-json3-dev librsvg2-bin ccache
pt_install_cross_compilers
pt_install_wine
pt_enable_i386

jobs=$(nproc)
# The three passes compile the same sources again and again: a compiler cache, keyed on the
# sources relative to this checkout, serves what did not change since the last run here.
export CCACHE_BASEDIR=$(pwd) CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cache=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
started=$SECONDS
elapsed() { echo "== $1: $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s since start =="; }

run_pass() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "${cache[@]}" "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

echo "== plain pass =="
run_pass build -DCMAKE_BUILD_TYPE=RelWithDebInfo
elapsed "plain pass"

echo "== sanitizer pass (ASan + UBSan) =="
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_pass build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPT_SANITIZE=ON -DPT_BENCHMARKS=OFF \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
elapsed "sanitizer pass"

echo "== Windows pass (mingw-w64 i686, Wine) =="
trap 'pt_stop_wine; pt_stop_display' EXIT
# pt-host.exe links yaml-cpp, which Debian ships for Linux only: built once, then kept.
pt_win32_deps "$(pwd)/build-win32-deps"
cmake -S . -B build-win32 -G Ninja "${cache[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.toolchain.cmake -DPT_WIN32_DEPS="$(pwd)/build-win32-deps"
cmake --build build-win32 -j "$jobs"
# Wine must be able to make windows before the suites that show forms run: when it cannot,
# say why, and start the display and Wine once more.
probe() { wine build-win32/tests/pt_window_probe.exe </dev/null; }
pt_start_display
pt_start_wine "$(pwd)/build-win32/wine-prefix"
if ! probe; then
  echo "Wine makes no window on display $DISPLAY; what Wine says of it:" >&2
  WINEDEBUG=err+all probe 2>&1 | tail -20 >&2 || true
  pt_stop_wine
  pt_stop_display
  pt_start_display
  pt_start_wine "$(pwd)/build-win32/wine-prefix"
  probe || echo "still no window: the suites that show forms will fail" >&2
fi
# Each suite is one Wine program; two at a time keep both cores busy.
ctest --test-dir build-win32 --output-on-failure -j "$jobs" --timeout 1800
elapsed "Windows pass"
