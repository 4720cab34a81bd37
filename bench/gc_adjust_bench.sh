#!/usr/bin/env bash
# Cost of --gc-adjust on full-chip samples: the caller (single-threaded, --refine) on the same
# samples with and without it; prints seconds per sample and the ratio.
#
#   bench/gc_adjust_bench.sh REFERENCE_DIR WORK_DIR [SAMPLES]
#
# REFERENCE_DIR holds configfile/ with a GC model (arraycnv-reference --markers 560000 makes
# one); WORK_DIR receives the simulated samples (GC waves of amplitude 0.08) and the outputs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${ARRAYCNV_BUILD:-$root/build}/src"
ref="$(cd "$1" && pwd)"
work="$(mkdir -p "$2" && cd "$2" && pwd)"
samples="${3:-10}"

if [[ ! -f "$work/samples/samples.list" ]]; then
    "$bin/simulate/arraycnv-simulate" --reference "$ref/configfile" --out "$work/samples" \
        --samples "$samples" --null-samples 0 --cnvs 20 --gc-wave 0.08 2> "$work/simulate.log"
fi
list="$work/samples/samples.list"
n=$(wc -l < "$list")

# Seconds of one run over the list (the fastest of three).
run() {
    local best=""
    for _ in 1 2 3; do
        rm -f "$work/calls.txt"
        local start end
        start=$(date +%s.%N)
        (cd "$ref" && "$bin/arraycnv" --callcnv --filelist "$list" --outfile "$work/calls.txt" \
            --refine "$@" > /dev/null 2> "$work/run.log")
        end=$(date +%s.%N)
        local t
        t=$(echo "$end - $start" | bc)
        if [[ -z "$best" ]] || (( $(echo "$t < $best" | bc) )); then best=$t; fi
    done
    echo "$best"
}

plain=$(run)
adjusted=$(run --gc-adjust)
printf "samples %d\n" "$n"
printf "%-24s %8.3f s per sample\n" "--refine" "$(echo "$plain / $n" | bc -l)"
printf "%-24s %8.3f s per sample\n" "--refine --gc-adjust" "$(echo "$adjusted / $n" | bc -l)"
printf "%-24s %8.3f\n" "ratio" "$(echo "$adjusted / $plain" | bc -l)"
