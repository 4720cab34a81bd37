#!/usr/bin/env bash
# The whole road on a genome other than the human one: writes a dog-like map (38 autosomes,
# chrX, chr-prefixed labels; bench/dog_map.sh), builds its reference, simulates a cohort with
# CNVs, calls it plain, --refine and --hmm in --reference mode, evaluates each, converts the
# --refine calls to BED and VCF (read back by bcftools when it is installed) and draws one
# sample's pictures. Prints the times and the accuracy tables.
#
#   bench/other_genome_bench.sh WORK_DIR [MARKERS] [SAMPLES] [human]
#
# With "human", the same road on a synthesised human map of as many autosomal markers as the
# dog-like map holds, for comparison.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
work="$(mkdir -p "$1" && cd "$1" && pwd)"
markers="${2:-300000}"
samples="${3:-20}"
genome="${4:-dog}"

require_tools arraycnv reference/arraycnv-reference
cd "$work"
rm -rf ref sim plots ./*.calls ./*.time

timed() { # label, command...; the figures are printed at the end
    local label="$1"; shift
    local start end
    start=$(date +%s.%N)
    "$@"
    end=$(date +%s.%N)
    printf '%-22s %8.1f s\n' "$label" "$(echo "$end - $start" | bc)" > "$label.time"
}

"$root/bench/dog_map.sh" dog.pfb "$markers"
if [[ $genome == human ]]; then
    autosomal="$(awk 'NR > 1 && $2 ~ /^chr[0-9]+$/' dog.pfb | wc -l)"
    timed "build" "$bin/reference/arraycnv-reference" --out ref --markers "$autosomal" \
        --threads "$threads" -q 2> build.log
else
    # The dog's pseudo-autosomal region lies at the start of its X.
    timed "build" "$bin/reference/arraycnv-reference" --out ref --map dog.pfb --par 1-6600000 \
        --threads "$threads" -q 2> build.log
fi
grep "marker map" build.log >&2
"$bin/simulate/arraycnv-simulate" --reference ref --out sim --samples "$samples" \
    --null-samples 4 --cnvs 20 2> simulate.log
# The autosomes' figures on their own, beside the whole table by sex and chromosome.
awk -F'\t' '$2 != "X" && $2 != "Y"' sim/truth.tsv > autosomes.truth
sexes=(); [[ -f sim/sexes.tsv ]] && sexes=(--sexes sim/sexes.tsv)
for mode in plain refine hmm; do
    extra=(); [[ $mode != plain ]] && extra=(--$mode)
    timed "call $mode" "$bin/arraycnv" --callcnv --filelist sim/samples.list --outfile "$mode.calls" \
        --reference ref --threads "$threads" --no-cache "${extra[@]}" > "$mode.quality" 2> "$mode.log"
    "$bin/evaluate/arraycnv-evaluate" --truth sim/truth.tsv --results "$mode.calls" \
        --samples sim/samples.list ${sexes[@]+"${sexes[@]}"} > "$mode.accuracy"
    awk -F'\t' '$2 != "chrX" && $2 != "chrY"' "$mode.calls" > "$mode.autosomes.calls"
    "$bin/evaluate/arraycnv-evaluate" --truth autosomes.truth --results "$mode.autosomes.calls" \
        --samples sim/samples.list > "$mode.autosomes.accuracy"
done
"$bin/convert/arraycnv-convert" bed -o refine.bed refine.calls
"$bin/convert/arraycnv-convert" vcf-out -m ref/Illumina.550k.pfb --samples sim/samples.list \
    -o refine.vcf.gz refine.calls 2> convert.log
if command -v bcftools > /dev/null; then
    echo "bcftools reads $(bcftools view -H refine.vcf.gz | wc -l) records on" \
         "$(bcftools view -h refine.vcf.gz | grep -c '^##contig') contigs"
fi
first="$(awk 'NR == 1 { print $2 }' sim/samples.list)"
"$bin/plot/arraycnv-plot" -r refine.calls -s sim/samples.list -m ref/Illumina.550k.pfb \
    --sample "$first" -o plots 2> plot.log
echo "pictures of $first in $work/plots"
cat ./*.time
for mode in plain refine hmm; do
    echo "== $mode, autosomes"
    cat "$mode.autosomes.accuracy"
    echo "== $mode, by sex and chromosome"
    sed -n '/^By sex/,$p' "$mode.accuracy"
done
