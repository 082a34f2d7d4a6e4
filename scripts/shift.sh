#!/usr/bin/env bash
# A working shift under valgrind: `pt-host shift` plays the order scenarios round-robin in one
# start of the plug-in (a new order typed into the shown form, executed, connected, rated and
# archived; a stored order taken and annulled; the money running out mid-call; call B on a
# trunk line; each blank hidden and destroyed after its order), under memcheck: no invalid
# access, no leak, and the heap after the shift back to its figure after the first round.
#   scripts/shift.sh [--orders N]    N orders in all, 300 unless given (whole rounds of four)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/wine.sh

orders=300
while (($#)); do
  case $1 in
    --orders) orders=${2:-}; shift $(($# > 1 ? 2 : 1)) ;;
    --orders=*) orders=${1#*=}; shift ;;
    *) echo "usage: scripts/shift.sh [--orders N]" >&2; exit 2 ;;
  esac
done
if [[ ! $orders =~ ^[1-9][0-9]*$ ]]; then
  echo "scripts/shift.sh: --orders takes a number of orders above 0" >&2
  exit 2
fi

had_valgrind=$(dpkg -s valgrind >/dev/null 2>&1 && echo yes || echo no)
pt_apt_install g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev \
  libyaml-cpp-dev libcli11-dev nlohmann-json3-dev valgrind
# The heap is counted through valgrind's header when the build finds it: an object compiled
# before it was installed is compiled again.
if [[ $had_valgrind == no ]]; then
  rm -f build/src/CMakeFiles/pt_platform.dir/platform/posix/heap_usage.cpp.o
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target pt-host -j "$(nproc)"

scenarios=(scenarios/demo.yaml scenarios/stored_annulled.yaml scenarios/money_runs_out.yaml
  scenarios/trunk_call_b.yaml)
log=build/shift-valgrind.log
out=build/pt-host-out/shift
readonly kValgrindErrors=99
started=$SECONDS
status=0
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
  --errors-for-leak-kinds=definite,indirect --error-exitcode=$kValgrindErrors --log-file="$log" \
  build/tools/pt-host/pt-host shift "${scenarios[@]}" --orders "$orders" --out "$out" || status=$?
seconds=$((SECONDS - started))

# Each heap figure is a leak search of its own (a summary in the log): the summaries read here
# are the ones valgrind makes at the exit.
echo "== valgrind (memcheck), full log: $(pwd)/$log =="
awk '/HEAP SUMMARY/{exit_summary = 1} exit_summary' "$log" | sed 's/^==[0-9]*== *//' |
  grep -E '^(in use at exit|total heap usage|definitely lost|indirectly lost|possibly lost|still reachable|suppressed|All heap blocks|ERROR SUMMARY)' |
  sed 's/^/  /' || true
echo "wall time: $((seconds / 60)) min $((seconds % 60)) s"
case $status in
  0) echo "shift: every order held, no invalid access, no leak, the heap back after the shift" ;;
  "$kValgrindErrors") echo "shift: valgrind found errors (above and in $log)"
    grep -E -m 40 -A12 'Invalid|uninitialised|definitely lost in|indirectly lost in|Mismatched|overlap' "$log" || true ;;
  1) echo "shift: an order failed or the heap grew (above)" ;;
  *) echo "shift: could not be played (exit $status)" ;;
esac
exit "$status"
