#!/usr/bin/env bash
# Cohort-scale figures of the caller: start-up from text and from the binary reference cache,
# scaling of --threads over a set of full-chip samples, and the sharded workflow on the same
# set. Prints one table; every run's outputs are compared with the single-threaded run's.
#
#   bench/cohort_bench.sh REFERENCE_DIR WORK_DIR [SAMPLES]
#
# REFERENCE_DIR holds configfile/ (e.g. made by arraycnv-reference --markers 560000); WORK_DIR
# receives the simulated samples (reused when already there) and the runs' outputs.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ref="$(cd "$1" && pwd)"
work="$(mkdir -p "$2" && cd "$2" && pwd)"
samples="${3:-100}"
cores="$(nproc)"

require_tools arraycnv simulate/arraycnv-simulate

if [[ ! -f "$work/samples/samples.list" ]] ||
   [[ "$(wc -l < "$work/samples/samples.list")" -ne "$samples" ]]; then
    echo "Simulating $samples samples into $work/samples ..." >&2
    rm -rf "$work/samples"
    "$bin/simulate/arraycnv-simulate" --reference "$ref/configfile" --out "$work/samples" \
        --samples "$samples" --null-samples 0 --cnvs 20 2> "$work/simulate.log"
fi
list="$work/samples/samples.list"
markers=$(($(wc -l < "$(head -n1 "$list" | cut -f1 -d' ' | cut -f1)") - 1))

# Runs the caller from REFERENCE_DIR; prints "wall cpu peak_MB".
measure() {
    local out="$1"; shift
    rm -f "$out.calls"
    (cd "$ref" && /usr/bin/time -f "%e %U %S %M" -o "$out.time" \
        "$bin/arraycnv" --callcnv --filelist "$list" --outfile "$out.calls" "$@" \
        > "$out.quality" 2> "$out.log")
    read -r wall user sys rss < "$out.time"
    awk -v w="$wall" -v u="$user" -v s="$sys" -v m="$rss" \
        'BEGIN { printf "%8.1f %8.1f %8.0f", w, u + s, m / 1024 }'
}

same_as_single() {
    cmp -s "$1.calls" "$work/t1.calls" && cmp -s "$1.quality" "$work/t1.quality" && echo yes || echo NO
}

printf 'cohort: %d samples of %d markers, reference %s, %d cores\n\n' \
    "$samples" "$markers" "$ref" "$cores"
printf '%-34s %8s %8s %8s  %s\n' "run" "wall s" "cpu s" "peak MB" "same bytes"

cache="$work/cache"
rm -rf "$cache"
printf '%-34s %s\n' "start-up, text (--no-cache)" "$(measure "$work/s0" -end 0 --no-cache)"
printf '%-34s %s\n' "start-up, writing the cache" "$(measure "$work/s1" -end 0 --cache "$cache")"
printf '%-34s %s\n' "start-up, from the cache" "$(measure "$work/s2" -end 0 --cache "$cache")"

thread_counts=(1 2 4)
[[ "$cores" -gt 4 ]] && thread_counts+=("$cores")
for t in "${thread_counts[@]}"; do
    figures="$(measure "$work/t$t" --threads "$t" --cache "$cache")"
    printf '%-34s %s  %s\n' "$samples samples, --threads $t" "$figures" "$(same_as_single "$work/t$t")"
done

shard=$(((samples + cores - 1) / cores))
rm -rf "$work/workflow"
start=$(date +%s.%N)
# Snakemake keeps its bookkeeping in the folder it runs from.
(cd "$work" && snakemake -s "$root/workflow/Snakefile" --cores "$cores" --quiet all \
    --config samples="$list" workdir="$ref" outdir="$work/workflow" shard_size="$shard" \
    arraycnv="$bin/arraycnv" options="--cache $cache" > "$work/workflow.log" 2>&1)
wall=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
same=$(cmp -s "$work/workflow/calls.txt" "$work/t1.calls" &&
       cmp -s "$work/workflow/quality.txt" "$work/t1.quality" && echo yes || echo NO)
printf '%-34s %8.1f %8s %8s  %s\n' "workflow, --cores $cores, shards of $shard" "$wall" "-" "-" "$same"

read -r w1 _ < "$work/t1.time"
read -r w0 _ < "$work/s2.time"
awk -v w="$w1" -v s="$w0" -v n="$samples" \
    'BEGIN { printf "\nper sample, one thread: %.2f s (run %.1f s minus cached start-up %.1f s)\n", (w - s) / n, w, s }'
