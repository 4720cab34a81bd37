#!/usr/bin/env bash
# Builds everything, tests included, with clang and every warning an error (build-clang/), so
# code that one compiler accepts silently and the other warns about does not land.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs="${JOBS:-$(nproc)}"
CC=clang CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Release -DARRAYCNV_TESTS=ON -DBUILD_BENCHMARKS=ON \
    -DCMAKE_CXX_FLAGS=-Werror >/dev/null
cmake --build build-clang -j"$jobs"
