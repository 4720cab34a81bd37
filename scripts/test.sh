#!/usr/bin/env bash
# Builds everything (Release) and runs every test. With --sanitize: a debug build with the
# address and undefined-behaviour sanitizers instead.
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
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)"
