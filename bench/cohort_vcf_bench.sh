#!/usr/bin/env bash
# The cohort VCF on a simulated cohort with common CNVs: builds a synthesised reference
# (reused when there), simulates SAMPLES samples with 30 common CNVs (allele frequencies 1-30%)
# and 5 rare CNVs each (10-100 markers), calls them, joins fragments with arraycnv-cohort merge,
# writes the cohort VCF and scores it against the truth (bench/cohort_vcf_eval.py).
#
#   bench/cohort_vcf_bench.sh WORK_DIR [SAMPLES] [SEED] [MARKERS]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
work="$(mkdir -p "$1" && cd "$1" && pwd)"
samples="${2:-500}"
seed="${3:-7}"
markers="${4:-100000}"
require_tools arraycnv reference/arraycnv-reference simulate/arraycnv-simulate cohort/arraycnv-cohort
cd "$work"
[[ -d configfile ]] || "$bin/reference/arraycnv-reference" --out configfile --markers "$markers" > reference.log 2>&1
rm -rf sim calls.txt
"$bin/simulate/arraycnv-simulate" --reference configfile --out sim --samples "$samples" --null-samples 0 \
    --cnvs 5 --min-length 10 --max-length 100 --common-cnvs 30 --seed "$seed" 2> simulate.log
"$bin/arraycnv" --callcnv --filelist sim/samples.list --outfile calls.txt --threads "$threads" \
    > quality.txt 2> call.log
"$bin/cohort/arraycnv-cohort" merge calls.txt -o merged.txt 2> merge.log
start=$(date +%s.%N)
"$bin/cohort/arraycnv-cohort" vcf --samples sim/samples.list --qc quality.txt merged.txt -o cohort.vcf.gz 2> vcf.log
end=$(date +%s.%N)
tail -n1 merge.log
tail -n1 vcf.log
printf "vcf run time: %.1f s\n" "$(echo "$end - $start" | bc)"
python3 "$root/bench/cohort_vcf_eval.py" sim cohort.vcf.gz
