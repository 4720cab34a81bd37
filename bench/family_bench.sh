#!/usr/bin/env bash
# Accuracy of arraycnv-family on simulated trios: builds a reference, simulates trios with
# heavy-tailed LRR noise, calls them with and without --refine, classifies the children's calls
# and scores the classes against the simulator's origins (bench/family_score.awk).
#
#   bench/family_bench.sh WORK_DIR [TRIOS] [MARKERS] [DE_NOVO_RATE] [SEED]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${ARRAYCNV_BUILD:-$root/build}/src"
work="$(mkdir -p "$1" && cd "$1" && pwd)"
trios="${2:-30}"
markers="${3:-200000}"
rate="${4:-2}"
seed="${5:-1}"
jobs="${BENCH_JOBS:-4}"

[[ -x "$bin/family/arraycnv-family" ]] || { echo "Build first: $bin/family/arraycnv-family is missing" >&2; exit 1; }
cd "$work"
[[ -d configfile ]] || "$bin/reference/arraycnv-reference" --out configfile --markers "$markers" \
    --null-samples 100 --threads "$jobs" --quiet 2> reference.log
rm -rf trios calls.*.txt family.*.tsv
"$bin/simulate/arraycnv-simulate" --reference configfile --out trios --trios "$trios" --cnvs 20 \
    --de-novo "$rate" --heavy-tails --seed "$seed" 2> simulate.log
for mode in plain refine; do
    extra=(); [[ $mode == refine ]] && extra=(--refine)
    "$bin/arraycnv" --callcnv --filelist trios/samples.list --outfile "calls.$mode.txt" \
        --threads "$jobs" "${extra[@]}" > /dev/null 2> "caller.$mode.log"
    "$bin/family/arraycnv-family" --pedigree trios/pedigree.fam --results "calls.$mode.txt" \
        --samples trios/samples.list -o "family.$mode.tsv" > "summary.$mode.txt" 2> "family.$mode.log"
    echo "== $trios trios, $markers markers, heavy-tailed noise, seed $seed, calls $mode"
    awk -f "$root/bench/family_score.awk" trios/origins.tsv "family.$mode.tsv"
    tail -n 1 "summary.$mode.txt"
done
