#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz, then runs each target in turn, one process at a
# time at the lowest priority, starting from its seed corpus, and prints executions and
# findings per target.
#
#   scripts/fuzz.sh [--time SECONDS] [--runs N] [TARGET...]
#
# TARGET is message_stream, stored_data or supplied_files (all three when none is given);
# by default each runs 60 seconds; with both limits a target stops at whichever comes first. New inputs the fuzzer keeps go to build-fuzz/corpus/<target>,
# findings (crash-*, leak-*, timeout-*, oom-*) to build-fuzz/findings/<target>. A finding is
# kept as a regression input by copying it, reduced (-minimize_crash=1), into
# tests/fuzz/corpus/<target>/ under a name that says what it found.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=()
targets=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --time) limit+=(-max_total_time="$2"); shift 2 ;;
    --runs) limit+=(-runs="$2"); shift 2 ;;
    -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[[ ${#targets[@]} -gt 0 ]] || targets=(message_stream stored_data supplied_files)
[[ ${#limit[@]} -gt 0 ]] || limit=(-max_total_time=60)

source scripts/lib/wine.sh
pt_apt_install clang libclang-rt-14-dev cmake ninja-build libgtest-dev libgmock-dev ccache

dir=build-fuzz
compiler=$(command -v clang++-14 || command -v clang++)
export CCACHE_BASEDIR=$(pwd) CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# Coverage instrumentation on every library the targets link; the sanitizers come with
# PT_SANITIZE, libFuzzer's main with PT_FUZZ_LIBFUZZER.
nice -n 19 cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPT_BENCHMARKS=OFF -DPT_PCH=OFF \
  -DCMAKE_CXX_COMPILER="$compiler" "${launcher[@]}" -DPT_SANITIZE=ON -DPT_FUZZ_LIBFUZZER=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
nice -n 19 cmake --build "$dir" -j "${PT_FUZZ_BUILD_JOBS:-1}" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
summary=()
for target in "${targets[@]}"; do
  work="$dir/corpus/$target"
  findings="$dir/findings/$target"
  log="$dir/fuzz-$target.log"
  mkdir -p "$work" "$findings"
  echo "== fuzzing $target (${limit[*]}) =="
  set +e
  nice -n 19 "$dir/tests/fuzz/fuzz_$target" "$work" "tests/fuzz/corpus/$target" "${limit[@]}" \
    -artifact_prefix="$findings/" -print_final_stats=1 -timeout=30 -rss_limit_mb=2048 >"$log" 2>&1
  status=$?
  set -e
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  found=$(find "$findings" -type f | wc -l)
  tail -n 5 "$log"
  summary+=("$target: ${executions:-?} executions, exit $status, $found finding(s) in $findings")
done
echo "== summary =="
printf '%s\n' "${summary[@]}"
