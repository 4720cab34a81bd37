#!/usr/bin/env bash
# The same calls on a map of current-array names as on its rs-named twin: builds a reference
# from a synthesised rs-named map, renames its SNPs to a mix of kgp..., exm..., GSA-rs...,
# CHR:POS-A-G, AX-... and JHU_... names with chr-prefixed labels (positions, frequencies and
# cn probes kept), builds that one (--names all by default), simulates the same cohort on both,
# calls both in --reference mode (plain and --refine) and compares the calls by position and
# the accuracy tables. Prints the comparison and the times.
#
#   bench/current_names_bench.sh WORK_DIR [MARKERS] [SAMPLES]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
work="$(mkdir -p "$1" && cd "$1" && pwd)"
markers="${2:-560000}"
samples="${3:-20}"

require_tools arraycnv reference/arraycnv-reference
cd "$work"
rm -rf rs cur sim-rs sim-cur ./*.calls

timed() { # label, command...; the figures are printed at the end
    local label="$1"; shift
    /usr/bin/time -f "$label: %e s, peak %M KB" -o "$label.time" "$@"
}

timed "build rs" "$bin/reference/arraycnv-reference" --out rs --markers "$markers" \
    --null-samples 100 --threads "$threads" -q 2> rs.build.log
awk 'BEGIN { OFS = "\t" }
     NR == 1 { print; next }
     {
         k = NR - 2; c = $2; p = $3; n = 1000 + k
         if ($1 !~ /^cn/) {
             s = k % 6
             $1 = s == 0 ? "kgp" n : s == 1 ? "exm" n : s == 2 ? "GSA-rs" n : \
                  s == 3 ? c ":" p "-A-G" : s == 4 ? "AX-" n : "JHU_" c "." p
         }
         $2 = "chr" c; print
     }' rs/Illumina.550k.pfb > current.pfb
timed "build cur" "$bin/reference/arraycnv-reference" --out cur --map current.pfb \
    --null-samples 100 --threads "$threads" -q 2> cur.build.log
grep "marker names" cur.build.log >&2

for r in rs cur; do
    "$bin/simulate/arraycnv-simulate" --reference "$r" --out "sim-$r" --samples "$samples" \
        --null-samples 4 --cnvs 20 2> "sim-$r.log"
    for mode in plain refine; do
        extra=(); [[ $mode == refine ]] && extra=(--refine)
        timed "call $r $mode" "$bin/arraycnv" --callcnv --filelist "sim-$r/samples.list" \
            --outfile "$r.$mode.calls" --reference "$r" --threads "$threads" --no-cache \
            "${extra[@]}" > "$r.$mode.quality" 2> "$r.$mode.log"
        "$bin/evaluate/arraycnv-evaluate" --truth "sim-$r/truth.tsv" --results "$r.$mode.calls" \
            --samples "sim-$r/samples.list" > "$r.$mode.accuracy"
        # Placement and scores of each call, the chromosome written as its number.
        cut -f1-4,6,7,11-14 "$r.$mode.calls" | sed -E 's/^([^\t]*)\tchr/\1\t/' > "$r.$mode.placed"
    done
done
cat "build rs.time" "build cur.time" call*.time
grep -h "Markers read" cur.plain.log
status=0
for mode in plain refine; do
    if cmp -s "rs.$mode.placed" "cur.$mode.placed" && cmp -s "rs.$mode.accuracy" "cur.$mode.accuracy"; then
        echo "$mode: the same $(wc -l < "rs.$mode.placed") calls by position and the same accuracy table"
    else
        echo "$mode: the calls differ"; status=1
    fi
done
exit $status
