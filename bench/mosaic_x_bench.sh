#!/usr/bin/env bash
# Mosaic loss of X in women, on real noise and simulated: COPIES copies of the trio's mother
# with her whole X lost in a share of cells (bench/mosaic_spike.awk) at each of FRACTIONS, and
# simulated samples on the trio's map, every second one a woman losing one X at a share drawn
# from FRACTIONS (arraycnv-simulate --mosaic-x-loss). Prints the scores (arraycnv-evaluate
# --mosaic-truth; also WORK_DIR/x_real_score.tsv and x_sim_score.tsv), the X events of the
# simulated men (none expected) and of the unspiked trio.
#
#   bench/mosaic_x_bench.sh WORK_DIR [COPIES] [SEED] [FRACTIONS]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
work="$(mkdir -p "$1" && cd "$1" && pwd)"
copies="${2:-10}"
seed="${3:-1}"
fractions="${4:-0.05,0.1,0.15,0.2,0.3,0.5}"
data="$root/../shared/data/trio"
require_tools arraycnv reference/arraycnv-reference simulate/arraycnv-simulate evaluate/arraycnv-evaluate
cd "$work"
[[ -d trioref ]] || "$bin/reference/arraycnv-reference" --out trioref --map "$data/example.pfb" \
    --null-samples 30 --threads "$threads" --quiet 2> reference.log
# The map's X markers that the mother's export holds: the truth's first and last.
read -r first last count < <(awk -F'\t' 'NR == FNR { if (FNR > 1) held[$1] = 1; next }
    FNR > 1 && $2 == "X" && ($1 in held) { print $3 }' "$data/mother.txt" "$data/example.pfb" |
    sort -n | awk '{ if (!n++) f = $1; l = $1 } END { print f, l, n }')
mkdir -p spiked
printf 'sample\tchr\tstart\tend\tfirst_marker\tlast_marker\ttype\tcell_fraction\n' > truth.tsv
: > samples.list
IFS=, read -r -a fraction_list <<< "$fractions"
for f in "${fraction_list[@]}"; do
    for ((k = 1; k <= copies; ++k)); do
        id="mother_${f}_$k"
        awk -v events="X:1:300000000:loss:$f" -v seed="$(( seed * 100000 + k ))" \
            -v map="$data/example.pfb" -f "$root/bench/mosaic_spike.awk" "$data/mother.txt" \
            > "spiked/$id.txt"
        printf '%s\t%s\n' "$work/spiked/$id.txt" "$id" >> samples.list
        printf '%s\tX\t%s\t%s\t1\t%s\tloss\t%s\n' "$id" "$first" "$last" "$count" "$f" >> truth.tsv
    done
done
"$bin/arraycnv" --callcnv --filelist samples.list --outfile /dev/null --reference trioref \
    --mosaic real.mosaic.tsv --threads "$threads" > /dev/null 2> real.log
echo "== real noise: the mother's whole X lost, $copies copies per cell fraction"
"$bin/evaluate/arraycnv-evaluate" --mosaic-truth truth.tsv --mosaic-calls real.mosaic.tsv \
    --samples samples.list --tsv x_real_score.tsv
rm -rf sim
"$bin/simulate/arraycnv-simulate" --reference trioref --out sim \
    --samples "$(( 2 * copies * ${#fraction_list[@]} ))" --null-samples 0 --cnvs 3 \
    --mosaic-x-loss "$fractions" --seed "$seed" 2> simulate.log
"$bin/arraycnv" --callcnv --filelist sim/samples.list --outfile /dev/null --reference trioref \
    --sex sim/sexes.tsv --mosaic sim.mosaic.tsv --threads "$threads" > /dev/null 2> sim.log
echo "== simulated women (and as many men)"
"$bin/evaluate/arraycnv-evaluate" --mosaic-truth sim/mosaic_truth.tsv \
    --mosaic-calls sim.mosaic.tsv --samples sim/samples.list --tsv x_sim_score.tsv
echo "X events of the simulated men: $(awk -F'\t' 'NR == FNR { if ($2 == "M") man[$1] = 1; next }
    FNR > 1 && ($1 in man) && ($2 == "X" || $2 == "chrX")' sim/sexes.tsv sim.mosaic.tsv | wc -l)"
for s in father mother offspring; do printf '%s\t%s\n' "$data/$s.txt" "$s"; done > trio.list
"$bin/arraycnv" --callcnv --filelist trio.list --outfile /dev/null --reference trioref \
    --mosaic trio.mosaic.tsv > /dev/null 2> trio.log
echo "X events of the unspiked trio: $(awk -F'\t' '$2 == "X" || $2 == "chrX"' trio.mosaic.tsv | wc -l)"
