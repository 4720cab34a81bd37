#!/usr/bin/env bash
# Sensitivity of arraycnv --mosaic on real noise: copies of the trio's father with mosaic
# events planted (bench/mosaic_spike.awk), one per chromosome (3, 11, 20) and copy, cycling
# through every type x length x cell fraction, at random places; then the unspiked trio, whose
# mosaic calls are printed. Writes the scores (arraycnv-evaluate --mosaic-truth) to standard
# output and WORK_DIR/trio_score.tsv. COMPRESSION plants the LRR shifts of an array that
# compresses by it (C log2(copies / 2); the trio's X gives this array about 0.445) instead of
# the signal model's.
#
#   bench/mosaic_trio_bench.sh WORK_DIR [COPIES] [SEED] [LENGTHS] [FRACTIONS] [COMPRESSION]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
work="$(mkdir -p "$1" && cd "$1" && pwd)"
copies="${2:-150}"
seed="${3:-1}"
lengths="${4:-2000000,5000000,10000000}"
fractions="${5:-0.1,0.15,0.2,0.3,0.5}"
compression="${6:-}"
data="$root/../shared/data/trio"
require_tools arraycnv reference/arraycnv-reference evaluate/arraycnv-evaluate
cd "$work"
[[ -d trioref ]] || "$bin/reference/arraycnv-reference" --out trioref --map "$data/example.pfb" \
    --null-samples 30 --threads "$threads" --quiet 2> reference.log
mkdir -p spiked
# The map positions of the father's markers, sorted, for the truth's marker numbers; events are
# placed between gaps of more than 1 Mb (centromeres), so that each spans its length.
awk -F'\t' 'NR == FNR { if (FNR > 1) held[$1] = 1; next }
            FNR > 1 && ($1 in held) && ($2 == 3 || $2 == 11 || $2 == 20) { print $2 "\t" $3 }' \
    "$data/father.txt" "$data/example.pfb" | sort -k1,1n -k2,2n > positions.tsv
IFS=, read -r -a length_list <<< "$lengths"
IFS=, read -r -a fraction_list <<< "$fractions"
types=(loss gain cnloh)
cells=$(( ${#types[@]} * ${#length_list[@]} * ${#fraction_list[@]} ))
printf 'sample\tchr\tstart\tend\tfirst_marker\tlast_marker\ttype\tcell_fraction\n' > truth.tsv
: > samples.list
RANDOM=$seed
cell=0
for ((k = 1; k <= copies; ++k)); do
    id=$(printf 'spike%03d' "$k")
    events=""
    for chr in 3 11 20; do
        c=$(( cell++ % cells ))
        type=${types[$(( c % 3 ))]}
        length=${length_list[$(( c / 3 % ${#length_list[@]} ))]}
        fraction=${fraction_list[$(( c / 3 / ${#length_list[@]} ))]}
        read -r first last < <(awk -v c="$chr" '$1 == c { if (!n++) f = $2; l = $2 } END { print f, l }' positions.tsv)
        span=$(( last - first - length ))
        while :; do
            start=$(( first + (RANDOM * 32768 + RANDOM) % span ))
            end=$(( start + length - 1 ))
            gap=$(awk -v c="$chr" -v a="$start" -v b="$end" 'BEGIN { p = a }
                    $1 == c && $2 >= a && $2 <= b { if ($2 - p > g) g = $2 - p; p = $2 }
                    END { if (b - p > g) g = b - p; print g + 0 }' positions.tsv)
            (( gap <= 1000000 )) && break
        done
        # The event's first and last marker, and their numbers within the chromosome.
        read -r s e fm lm < <(awk -v c="$chr" -v a="$start" -v b="$end" \
            '$1 == c { ++i; if ($2 >= a && $2 <= b) { if (!fm) { fm = i; s = $2 } lm = i; e = $2 } }
             END { print s, e, fm, lm }' positions.tsv)
        printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$id" "$chr" "$s" "$e" "$fm" "$lm" "$type" "$fraction" >> truth.tsv
        events+="${events:+;}$chr:$s:$e:$type:$fraction"
    done
    awk -v events="$events" -v seed="$(( seed * 100000 + k ))" -v map="$data/example.pfb" \
        -v compression="$compression" \
        -f "$root/bench/mosaic_spike.awk" \
        "$data/father.txt" > "spiked/$id.txt"
    printf '%s\t%s\n' "$work/spiked/$id.txt" "$id" >> samples.list
done
start_time=$(date +%s.%N)
"$bin/arraycnv" --callcnv --filelist samples.list --outfile calls.txt --reference trioref \
    --mosaic mosaic.tsv --threads "$threads" > /dev/null 2> caller.log
echo "called $copies spiked copies in $(echo "$(date +%s.%N) - $start_time" | bc) s"
"$bin/evaluate/arraycnv-evaluate" --mosaic-truth truth.tsv --mosaic-calls mosaic.tsv \
    --samples samples.list --tsv trio_score.tsv
for s in father mother offspring; do printf '%s\t%s\n' "$data/$s.txt" "$s"; done > trio.list
"$bin/arraycnv" --callcnv --filelist trio.list --outfile trio.calls.txt --reference trioref \
    --mosaic trio.mosaic.tsv > /dev/null 2> trio.log
echo "mosaic calls on the unspiked trio: $(( $(wc -l < trio.mosaic.tsv) - 1 ))"
tail -n +2 trio.mosaic.tsv
