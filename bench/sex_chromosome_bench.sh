#!/usr/bin/env bash
# Accuracy on X and Y against the autosomes': builds a reference from a synthesised map of
# MARKERS autosomal markers plus 4,000 X markers (positions spread over GRCh37's X, so that
# some fall in PAR1 and PAR2) and 300 Y markers, their frequencies taken from the autosomes',
# simulates COHORTS cohorts of 20 samples (10 male, with the simulator's default CNVs on
# autosomes, X and Y), calls each with --hmm in --reference mode and prints the evaluator's
# table by sex for each cohort and for all of them pooled, with the truth's counts.
#
#   bench/sex_chromosome_bench.sh WORK_DIR [MARKERS] [COHORTS] [Y_MARKERS]
#
# Y_MARKERS other than the default 300 (spread over 56 Mb, sparser than any array) puts that
# many Y markers on the male-specific 2.7-28.7 Mb at even spacing, as dense as arrays' Y.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
work="$(mkdir -p "$1" && cd "$1" && pwd)"
markers="${2:-100000}"
cohorts="${3:-5}"
y_markers="${4:-300}"
if [[ $y_markers == 300 ]]; then y_step=187666.6; y_jitter=90000; else
    y_step=$(( 26000000 / y_markers )); y_jitter=$(( y_step / 2 )); fi

require_tools arraycnv reference/arraycnv-reference
cd "$work"
rm -rf auto ref sim-* pool.*

"$bin/reference/arraycnv-reference" --out auto --markers "$markers" --threads "$threads" -q 2> auto.log
awk -v ny="$y_markers" -v ystep="$y_step" -v yjitter="$y_jitter" 'BEGIN { OFS = "\t" }
     { print }
     NR > 1 && $1 !~ /^cn/ { pfb[n++] = $4 }
     END {
         for (i = 0; i < 4000; ++i)
             print "rsX" i, "X", 60001 + int(i * 38800.14) + (i * 7919) % 20000, pfb[(17 * i) % n]
         for (i = 0; i < ny; ++i)
             print "rsY" i, "Y", 2700000 + int(i * ystep) + (i * 104729) % yjitter, pfb[(31 * i + 5) % n]
     }' auto/Illumina.550k.pfb > map-xy.pfb
/usr/bin/time -f "build: %e s, peak %M KB" "$bin/reference/arraycnv-reference" --out ref \
    --map map-xy.pfb --threads "$threads" -q 2> ref.log
tail -1 ref.log

: > pool.truth; : > pool.calls; : > pool.list; : > pool.sexes
for seed in $(seq 1 "$cohorts"); do
    sim="sim-$seed"
    "$bin/simulate/arraycnv-simulate" --reference ref --out "$sim" --samples 20 --seed "$seed" \
        --prefix "c${seed}_" 2> "$sim.log"
    /usr/bin/time -f "call cohort $seed: %e s, peak %M KB" "$bin/arraycnv" --callcnv --hmm \
        --reference ref --filelist "$sim/samples.list" --sex "$sim/sexes.tsv" --outfile "$sim.calls" \
        --threads "$threads" --no-cache > "$sim.quality" 2> "$sim.call.log"
    tail -1 "$sim.call.log"
    echo "== cohort $seed"
    "$bin/evaluate/arraycnv-evaluate" --truth "$sim/truth.tsv" --results "$sim.calls" \
        --samples "$sim/samples.list" --sexes "$sim/sexes.tsv" | sed -n '/^By sex/,$p'
    if [[ $seed == 1 ]]; then cat "$sim/truth.tsv" > pool.truth; else tail -n +2 "$sim/truth.tsv" >> pool.truth; fi
    cat "$sim.calls" >> pool.calls
    cat "$sim/samples.list" >> pool.list
    cat "$sim/sexes.tsv" >> pool.sexes
done

echo "== truth of all cohorts: CNVs by sex, chromosome and copy number"
awk -F '\t' 'NR == FNR { sex[$1] = $2; next }
             FNR > 1 { n[sex[$1] "\t" ($2 == "X" || $2 == "Y" ? $2 : "autosomes") "\tCN" ($7 > 3 ? 3 : $7)]++ }
             END { for (k in n) print k "\t" n[k] }' pool.sexes pool.truth | sort
echo "== all cohorts pooled"
"$bin/evaluate/arraycnv-evaluate" --truth pool.truth --results pool.calls --samples pool.list \
    --sexes pool.sexes | sed -n '/^By sex/,$p'
