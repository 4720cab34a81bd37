#!/usr/bin/env bash
# Sensitivity and false calls of arraycnv --mosaic on simulated samples: a full-chip reference
# (560,000 markers), SAMPLES samples with EVENTS mosaic events each, drawn from every type x
# length x cell fraction, and NULL samples without CNVs or events (plain, then with LRR waves
# and heavy-tailed noise). Prints the scores (arraycnv-evaluate --mosaic-truth; also in
# WORK_DIR/sim_score.tsv), the calls per event-free sample, and the CPU time the mosaic caller
# adds per sample (the same samples called with and without --mosaic, one thread).
#
#   bench/mosaic_sim_bench.sh WORK_DIR [SAMPLES] [EVENTS] [NULL] [SEED] [LENGTHS] [FRACTIONS]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
work="$(mkdir -p "$1" && cd "$1" && pwd)"
samples="${2:-100}"
events="${3:-8}"
nulls="${4:-100}"
seed="${5:-1}"
lengths="${6:-2000000,5000000,10000000}"
fractions="${7:-0.05,0.1,0.15,0.2,0.3,0.5}"
require_tools arraycnv reference/arraycnv-reference simulate/arraycnv-simulate evaluate/arraycnv-evaluate
cd "$work"
[[ -d simref ]] || "$bin/reference/arraycnv-reference" --out simref --null-samples 50 \
    --threads "$threads" --quiet 2> reference.log
call() {  # LIST TABLE [more options]
    local list=$1 table=$2
    shift 2
    "$bin/arraycnv" --callcnv --filelist "$list" --outfile /dev/null --reference simref \
        --mosaic "$table" "$@" > /dev/null 2>> caller.log
}
rm -rf events null null-noisy
"$bin/simulate/arraycnv-simulate" --reference simref --out events --samples "$samples" \
    --null-samples 0 --cnvs 10 --mosaic-events "$events" --mosaic-lengths "$lengths" \
    --mosaic-fractions "$fractions" --seed "$seed" 2> simulate.log
call events/samples.list events.mosaic.tsv --threads "$threads"
echo "== $samples samples, $events events each (and 10 germline CNVs)"
"$bin/evaluate/arraycnv-evaluate" --mosaic-truth events/mosaic_truth.tsv \
    --mosaic-calls events.mosaic.tsv --samples events/samples.list --tsv sim_score.tsv
for kind in null null-noisy; do
    noise=()
    [[ $kind == null-noisy ]] && noise=(--wave-amplitude 0.05 --heavy-tails --noise-scale 1.3)
    "$bin/simulate/arraycnv-simulate" --reference simref --out "$kind" --samples "$nulls" \
        --null-samples "$nulls" --seed "$(( seed + 1 ))" "${noise[@]}" 2>> simulate.log
    call "$kind/samples.list" "$kind.mosaic.tsv" --threads "$threads"
    echo "== $kind: $(( $(wc -l < "$kind.mosaic.tsv") - 1 )) mosaic calls in $nulls samples without CNVs"
done
head -n 21 events/samples.list | tail -n 20 > timed.list
seconds() { /usr/bin/time -f %U "$@" 2>&1 > /dev/null | tail -n 1; }
plain=$(seconds "$bin/arraycnv" --callcnv --filelist timed.list --outfile /dev/null --reference simref)
mosaic=$(seconds "$bin/arraycnv" --callcnv --filelist timed.list --outfile /dev/null --reference simref --mosaic timed.mosaic.tsv)
echo "== CPU per sample (20 samples, one thread): $(echo "scale=3; $plain / 20" | bc) s without" \
     "--mosaic, $(echo "scale=3; $mosaic / 20" | bc) s with"
