#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (address and undefined-behaviour sanitizers) in
# build-fuzz/ and runs each for SECONDS (default 600), FUZZ_JOBS targets at a time (default 6),
# one core each. Usage: scripts/fuzz.sh [SECONDS] [TARGET...] (default: every target).
# Corpora grow in build-fuzz/corpus/<target>/ across runs; inputs that crash, leak or hang
# land in build-fuzz/findings/<target>/, and the log of each target in build-fuzz/logs/.
# Inputs that once crashed a target live in fuzz/regressions/<target>/ and are replayed first.
# Exits non-zero when a regression input fails again or any target found something.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
seconds="${1:-600}"
shift || true
jobs="${FUZZ_JOBS:-6}"

"$root/scripts/setup.sh" --fuzz
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DARRAYCNV_FUZZ=ON -DARRAYCNV_TESTS=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in "$root"/fuzz/*_fuzzer.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
cmake --build "$build" -j"$jobs" --target "${targets[@]}" >/dev/null
[ -d "$build/corpus" ] || "$root/scripts/fuzz-corpus.sh" "$build/corpus" >/dev/null
mkdir -p "$build/logs"

# Inputs that once crashed a target are replayed first, then fuzzed from with the corpus.
failed=0
for target in "${targets[@]}"; do
    regressions="$root/fuzz/regressions/$target"
    [ -d "$regressions" ] || continue
    if ! "$build/fuzz/$target" "$regressions"/* >"$build/logs/$target.regressions.log" 2>&1; then
        echo "$target: a regression input fails again, see build-fuzz/logs/$target.regressions.log"
        failed=1
    fi
done

run() {
    local target="$1" extra=()
    mkdir -p "$build/corpus/$target" "$build/findings/$target"
    [ -d "$root/fuzz/regressions/$target" ] && extra=("$root/fuzz/regressions/$target")
    "$build/fuzz/$target" "$build/corpus/$target" "${extra[@]}" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target/" >"$build/logs/$target.log" 2>&1
}

pids=()
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    run "$target" &
    pids+=($!)
done
for i in "${!targets[@]}"; do
    if ! wait "${pids[$i]}"; then failed=1; fi
done

printf '%-22s %12s %8s %s\n' target executions seconds result
for target in "${targets[@]}"; do
    log="$build/logs/$target.log"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
    found=$(find "$build/findings/$target" -type f | wc -l)
    result="clean"
    [ "$found" -gt 0 ] && result="$found finding(s) in build-fuzz/findings/$target"
    printf '%-22s %12s %8s %s\n' "$target" "${runs:-?}" "${time:-?}" "$result"
    [ "$found" -gt 0 ] && failed=1
done
exit "$failed"
