#!/usr/bin/env bash
# Sensitivity and false calls of the mosaic caller on phased input: SAMPLES simulated samples
# with EVENTS mosaic events each (5 Mb, cell fractions 0.02-0.15, loss, gain and CN-LOH) as one
# BCF with phased genotypes, called with `arraycnv call --vcf --mosaic`, against the same
# samples' intensity files (the same signals without phase); then NULL phased samples without
# CNVs or events, plain and with LRR waves, heavy-tailed noise and 1.3x the noise. Prints the
# scores of both (arraycnv-evaluate --mosaic-truth; also WORK_DIR/phased_score.tsv and
# unphased_score.tsv) and the calls per event-free sample.
#
#   bench/mosaic_phased_bench.sh WORK_DIR [SAMPLES] [EVENTS] [NULL] [SEED] [SWITCH_ERRORS_PER_MB]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
work="$(mkdir -p "$1" && cd "$1" && pwd)"
samples="${2:-100}"
events="${3:-8}"
nulls="${4:-100}"
seed="${5:-1}"
switches="${6:-0}"
require_tools arraycnv reference/arraycnv-reference simulate/arraycnv-simulate evaluate/arraycnv-evaluate
cd "$work"
[[ -d simref ]] || "$bin/reference/arraycnv-reference" --out simref --null-samples 50 \
    --threads "$threads" --quiet 2> reference.log
call() {  # PREFIX INPUT-OPTION FILE
    "$bin/arraycnv" call --reference simref -o "$1" "$2" "$3" --mosaic --threads "$threads" \
        --force 2>> caller.log
}
rm -rf events null null-noisy
"$bin/simulate/arraycnv-simulate" --reference simref --out events --samples "$samples" \
    --null-samples 0 --cnvs 10 --mosaic-events "$events" --mosaic-lengths 5000000 \
    --mosaic-fractions 0.02,0.03,0.05,0.1,0.15 --seed "$seed" --vcf events/cohort.bcf --phased \
    --phase-switch-errors "$switches" 2> simulate.log
call events/phased --vcf events/cohort.bcf
call events/unphased --samples events/samples.list
for kind in phased unphased; do
    echo "== $kind: $samples samples, $events events each (and 10 germline CNVs)"
    "$bin/evaluate/arraycnv-evaluate" --mosaic-truth events/mosaic_truth.tsv \
        --mosaic-calls "events/$kind.mosaic.tsv" --samples events/samples.list \
        --tsv "${kind}_score.tsv"
done
for kind in null null-noisy; do
    noise=()
    [[ $kind == null-noisy ]] && noise=(--wave-amplitude 0.05 --heavy-tails --noise-scale 1.3)
    "$bin/simulate/arraycnv-simulate" --reference simref --out "$kind" --samples "$nulls" \
        --null-samples "$nulls" --seed "$(( seed + 1 ))" "${noise[@]}" --vcf "$kind/cohort.bcf" \
        --phased --phase-switch-errors "$switches" 2>> simulate.log
    call "$kind/phased" --vcf "$kind/cohort.bcf"
    echo "== $kind: $(( $(wc -l < "$kind/phased.mosaic.tsv") - 1 )) mosaic calls in $nulls phased samples without CNVs"
done
