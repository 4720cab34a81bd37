#!/usr/bin/env bash
# Cost of --gc-adjust on full-chip samples: the caller (single-threaded, --refine) on the same
# samples with and without it; prints seconds per sample and the ratio, for samples without
# waves (the cost of the step itself) and with GC waves of amplitude 0.08 (where the false
# calls it saves also save their refinement).
#
#   bench/gc_adjust_bench.sh REFERENCE_DIR WORK_DIR [SAMPLES]
#
# REFERENCE_DIR holds configfile/ with a GC model (arraycnv-reference --markers 560000 makes
# one); WORK_DIR receives the simulated samples and the outputs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${ARRAYCNV_BUILD:-$root/build}/src"
ref="$(cd "$1" && pwd)"
work="$(mkdir -p "$2" && cd "$2" && pwd)"
samples="${3:-10}"

for wave in 0 0.08; do
    if [[ ! -f "$work/wave$wave/samples.list" ]]; then
        "$bin/simulate/arraycnv-simulate" --reference "$ref/configfile" --out "$work/wave$wave" \
            --samples "$samples" --null-samples 0 --cnvs 20 --gc-wave "$wave" 2> "$work/simulate.log"
    fi
done

# Seconds of one run over the list (the fastest of three).
run() {
    local best=""
    for _ in 1 2 3; do
        rm -f "$work/calls.txt"
        local start end
        start=$(date +%s.%N)
        (cd "$ref" && "$bin/arraycnv" --callcnv --filelist "$work/wave$wave/samples.list" --outfile "$work/calls.txt" \
            --refine "$@" > /dev/null 2> "$work/run.log")
        end=$(date +%s.%N)
        local t
        t=$(echo "$end - $start" | bc)
        if [[ -z "$best" ]] || (( $(echo "$t < $best" | bc) )); then best=$t; fi
    done
    echo "$best"
}

for wave in 0 0.08; do
    n=$(wc -l < "$work/wave$wave/samples.list")
    plain=$(run)
    adjusted=$(run --gc-adjust)
    printf "GC wave %s, %d samples\n" "$wave" "$n"
    printf "  %-22s %8.3f s per sample\n" "--refine" "$(echo "$plain / $n" | bc -l)"
    printf "  %-22s %8.3f s per sample\n" "--refine --gc-adjust" "$(echo "$adjusted / $n" | bc -l)"
    printf "  %-22s %8.3f\n" "ratio" "$(echo "$adjusted / $plain" | bc -l)"
done
