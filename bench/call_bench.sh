#!/usr/bin/env bash
# `arraycnv call --vcf` on cohort BCFs of growing size on one map: CPU seconds per sample
# (user + system, end to end: reading, GC adjustment, QC, the likelihood caller, writing) and
# peak resident memory, so that memory is seen to follow the batch of samples decoded at once,
# never the cohort. The reference is synthesised; the first cohort is simulated, the larger
# ones are copies of its samples under new names (bcftools merge), so every run reads the same
# kind of signal. A merged copy compresses far better than distinct samples (each record
# repeats its values), so its passes decompress less: to time the reading of a real cohort,
# simulate as many samples as wanted with COPIES 1.
#
#   bench/call_bench.sh WORK_DIR [MARKERS [SAMPLES [COPIES...]]]   (default 60000 200 1 10)
#
# Each cohort runs single-threaded once per --batch-samples of CALL_BATCHES (default "0 100";
# 0 is the default batch, as many samples as fit in 1 GB of signals; empty for none), then
# once with CALL_THREADS threads (default: common.sh's, at most 4; 1 leaves this run out) and
# the default batch, whose wall time is shown beside its CPU time over the threads, with their
# ratio (1 when the threads never wait).
#
# The reference's synthesised map gains X (one marker in 40) and Y (one in 400) markers, which
# its GC model covers too, so that every default stage of the caller runs: GC adjustment, QC,
# sex inference, the likelihood caller on autosomes, X and Y. CALL_SEX_CHROMOSOMES=0 builds it
# on the autosomal map alone. ARRAYCNV_BUILD (common.sh) chooses the build, so that two builds
# can run on one WORK_DIR.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
require_tools arraycnv reference/arraycnv-reference simulate/arraycnv-simulate
command -v bcftools > /dev/null || { echo "bcftools is needed to make the larger cohorts" >&2; exit 1; }

work="$(mkdir -p "$1" && cd "$1" && pwd)"
markers="${2:-60000}"
samples="${3:-200}"
shift $(( $# < 3 ? $# : 3 ))
copies=("$@")
[[ ${#copies[@]} -gt 0 ]] || copies=(1 10)

# The autosomal reference, then with CALL_SEX_CHROMOSOMES other than 0 its map with X and Y
# markers appended (positions over GRCh37's X, both pseudo-autosomal ranges included, and Y;
# frequencies and GC percents taken from the autosomes') and the reference built on that map
# and GC table.
build_reference() {
    local auto="$work/ref"
    [[ "${CALL_SEX_CHROMOSOMES:-1}" == 0 ]] || auto="$work/auto"
    if [[ ! -f "$auto/manifest.tsv" ]]; then
        "$bin/reference/arraycnv-reference" --markers "$markers" --null-samples 20 -q \
            --out "$auto" --threads "$threads" 2> "$work/reference.log"
    fi
    [[ "$auto" != "$work/ref" && ! -f "$work/ref/manifest.tsv" ]] || return 0
    awk -v nx="$(( markers / 40 ))" -v ny="$(( markers / 400 ))" 'BEGIN { OFS = "\t"; n = 0; m = 0 }
         FNR == 1 { file++ }
         file == 1 { print > out_map; if (FNR > 1) pfb[n++] = $4; next }
         { print > out_gc; if (FNR > 1) { gc[m] = $4; gc50[m++] = $5 } }
         END {
             for (i = 0; i < nx; ++i) {
                 pos = 60001 + int(i * (155150000 / (nx - 1))) + (i * 7919) % 20000
                 print "rsX" i, "X", pos, pfb[(17 * i) % n] > out_map
                 print "rsX" i, "X", pos, gc[(17 * i) % m], gc50[(17 * i) % m] > out_gc
             }
             for (i = 0; i < ny; ++i) {
                 pos = 2700000 + int(i * (26000000 / ny))
                 print "rsY" i, "Y", pos, pfb[(31 * i + 5) % n] > out_map
                 print "rsY" i, "Y", pos, gc[(31 * i + 5) % m], gc50[(31 * i + 5) % m] > out_gc
             }
         }' out_map="$work/map-xy.pfb" out_gc="$work/map-xy.gc" "$auto/Illumina.550k.pfb" \
        "$auto/Illumina.550k.gcmodel"
    "$bin/reference/arraycnv-reference" --map "$work/map-xy.pfb" --gc-model "$work/map-xy.gc" \
        --null-samples 20 -q --out "$work/ref" --threads "$threads" 2>> "$work/reference.log"
}
build_reference
if [[ ! -f "$work/sim/cohort.bcf" ]]; then
    "$bin/simulate/arraycnv-simulate" --reference "$work/ref" --out "$work/sim" --samples "$samples" \
        --null-samples 0 --cnvs 10 --vcf "$work/sim/cohort.bcf" 2> "$work/simulate.log"
    rm -f "$work"/sim/sim*.txt  # only the BCF is read
fi

# The cohort of k copies of the simulated samples, the copy's number added to each name.
cohort_of() {
    local k="$1" out="$work/cohort$1.bcf"
    if [[ "$k" == 1 ]]; then echo "$work/sim/cohort.bcf"; return; fi
    if [[ ! -f "$out" ]]; then
        local parts=()
        for ((c = 1; c <= k; c++)); do
            bcftools query -l "$work/sim/cohort.bcf" | sed "s/\$/_$c/" > "$work/names$c.txt"
            bcftools reheader -s "$work/names$c.txt" -o "$work/part$c.bcf" "$work/sim/cohort.bcf"
            bcftools index -f "$work/part$c.bcf"
            parts+=("$work/part$c.bcf")
        done
        bcftools merge -m none -O b -o "$out" "${parts[@]}"
        bcftools index -f "$out"
        rm -f "$work"/part*.bcf* "$work"/names*.txt
    fi
    echo "$out"
}

# Runs the caller on vcf with the options after it; sets user, sys (CPU s), wall (s), rss (KB).
run_call() {
    local vcf="$1"
    shift
    rm -rf "$work"/run.*
    /usr/bin/time -f '%U %S %e %M' -o "$work/time.txt" \
        "$bin/arraycnv" call --reference "$work/ref" --vcf "$vcf" -o "$work/run" --quiet "$@" \
        2> "$work/call.log" || { cat "$work/call.log" >&2; exit 1; }
    read -r user sys wall rss < "$work/time.txt"
}

printf '%-8s %-9s %-8s %-8s %10s %12s %10s %12s\n' samples markers batch threads "cpu s" "cpu s/sample" \
    "wall s" "peak RSS MB"
row() {
    awk -v n="$1" -v m="$markers" -v b="$2" -v t="$3" -v u="$user" -v s="$sys" -v w="$wall" -v r="$rss" \
        'BEGIN { printf "%-8d %-9d %-8s %-8d %10.2f %12.4f %10.2f %12.1f\n", n, m, (b == 0 ? "default" : b), t,
                 u + s, (u + s) / n, w, r / 1024 }'
}
many="${CALL_THREADS:-$threads}"
read -r -a batches <<< "${CALL_BATCHES-0 100}"
ratios=()
for k in "${copies[@]}"; do
    vcf="$(cohort_of "$k")"
    n=$(( samples * k ))
    for batch in "${batches[@]}"; do
        run_call "$vcf" --batch-samples "$batch"
        row "$n" "$batch" 1
    done
    [[ "$many" -gt 1 ]] || continue
    run_call "$vcf" --threads "$many"
    row "$n" 0 "$many"
    ratios+=("$(awk -v n="$n" -v u="$user" -v s="$sys" -v w="$wall" -v t="$many" \
        'BEGIN { printf "%d samples at %d threads: wall %.2f s, CPU over the threads %.2f s, ratio %.2f", n, t, w, (u + s) / t, w / ((u + s) / t) }')")
done
printf '%s\n' "${ratios[@]}"
