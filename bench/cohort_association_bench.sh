#!/usr/bin/env bash
# arraycnv-cohort association on a simulated case-control cohort VCF: N samples (half cases),
# null regions of carrier frequencies spread over 1-30%, and one region whose carriers are
# enriched in cases at the given odds ratio. Prints the enriched region's p-values, the
# genomic inflation (the tool's line: over the regions with at least 5 carriers and
# non-carriers) and the QQ points by decile of the null regions among them;
# WORK_DIR/association.svg is the QQ and Manhattan plot. The median of a few hundred regions'
# chi-squares is noisy (with 300 regions lambda's 95% interval is some +/- 0.25): take
# thousands of null regions to see whether lambda is 1.
#
#   bench/cohort_association_bench.sh WORK_DIR [SAMPLES] [NULL_REGIONS] [ODDS] [FREQUENCY] [SEED] [LOWEST] [HIGHEST]
#
# LOWEST and HIGHEST bound the null regions' carrier frequencies (0.01 and 0.30).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
work="$(mkdir -p "$1" && cd "$1" && pwd)"
samples="${2:-1000}"
regions="${3:-5000}"
odds="${4:-4}"
frequency="${5:-0.05}"
seed="${6:-1}"
lowest="${7:-0.01}"
highest="${8:-0.30}"
require_tools cohort/arraycnv-cohort

python3 - "$work" "$samples" "$regions" "$odds" "$frequency" "$seed" "$lowest" "$highest" <<'PY'
import random, sys
work, n, regions, odds, freq, seed, lowest, highest = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]), int(sys.argv[6]), float(sys.argv[7]), float(sys.argv[8])
rng = random.Random(seed)
cases = set(range(n // 2))
with open(f"{work}/pheno.txt", "w") as pheno:
    for s in range(n):
        pheno.write(f"s{s} {2 if s in cases else 1}\n")
# Carrier frequency in cases at the odds ratio against the controls' frequency.
case_freq = odds * freq / (1 - freq + odds * freq)
with open(f"{work}/cohort.vcf", "w") as vcf:
    vcf.write("##fileformat=VCFv4.2\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\t")
    vcf.write("\t".join(f"s{s}" for s in range(n)) + "\n")
    for r in range(regions + 1):
        enriched = r == regions
        f = rng.uniform(lowest, highest)
        pos = 1_000_000 * (r + 1)
        gts = []
        for s in range(n):
            p = (case_freq if s in cases else freq) if enriched else f
            gts.append("0/1" if rng.random() < p else "0/0")
        name = "ENRICHED" if enriched else f"NULL_{r + 1}"
        vcf.write(f"chr1\t{pos}\t{name}\tN\t<DEL>\t.\tPASS\tSVTYPE=DEL;END={pos + 50000}\tGT\t" + "\t".join(gts) + "\n")
PY

start=$(date +%s.%N)
"$bin/cohort/arraycnv-cohort" association --vcf "$work/cohort.vcf" --pheno "$work/pheno.txt" \
    --permutations 10000 --seed "$seed" --plot "$work/association.svg" -o "$work/association.tsv" \
    2> "$work/association.log"
end=$(date +%s.%N)
echo "samples $samples, null regions $regions (carrier frequency $lowest-$highest), odds ratio $odds, control frequency $frequency, seed $seed"
awk -F'\t' '$5 == "ENRICHED" { print "enriched region: case carriers " $6 "/" $7 ", control carriers " $8 "/" $9 ", OR " $10 ", Fisher p " $13 ", mid-p " $11 ", permutation p " $12 }' "$work/association.tsv"
cat "$work/association.log"
echo "QQ of the null regions' mid-p by decile (expected -log10 p, observed), those of >= 5 carriers and non-carriers:"
awk -F'\t' 'NR > 1 && $4 == "DEL" && $5 != "ENRICHED" && $6 + $8 >= 5 && $7 + $9 - $6 - $8 >= 5 { print $11 }' \
    "$work/association.tsv" | sort -g |
    awk '{ p[NR] = $1 } END { for (d = 1; d <= 10; ++d) { i = int(NR * d / 10); if (i < 1) i = 1;
          printf "  %.2f %.2f\n", -log(i / (NR + 1)) / log(10), -log(p[i]) / log(10) } }'
printf "run time: %.2f s\n" "$(echo "$end - $start" | bc)"
