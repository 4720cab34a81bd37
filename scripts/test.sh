#!/usr/bin/env bash
# Builds everything (Release) and runs every test. With --sanitize: a debug build with the
# address and undefined-behaviour sanitizers instead. JOBS sets how many jobs the build and
# the tests run at once (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=build
# Tests on explicitly: a build folder the demo configured first has them off.
args=(-DCMAKE_BUILD_TYPE=Release -DARRAYCNV_TESTS=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-sanitize
  args=(-DCMAKE_BUILD_TYPE=Debug -DARRAYCNV_SANITIZE=ON -DARRAYCNV_TESTS=ON)
fi
cmake -S . -B "$build" "${args[@]}" >/dev/null
jobs="${JOBS:-$(nproc)}"
cmake --build "$build" -j"$jobs"
status=0
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$jobs" || status=$?
# ctest names a skipped test without its reason: the line after each test's "Skipped" in the
# log says why (the real-data tests name the folder they need).
log="$build/Testing/Temporary/LastTest.log"
if [ -f "$log" ] && grep -q ': Skipped$' "$log"; then
  echo "Why tests were skipped:"
  grep -A1 ': Skipped$' "$log" | grep -v -e ': Skipped$' -e '^--$' | sort | uniq -c || true
fi
exit "$status"
