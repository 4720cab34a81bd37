#!/usr/bin/env bash
# The whole road on simulated data: build the tools, build a small reference, simulate a few
# samples with planted CNVs, call them with arraycnv call and score the calls against the
# truth, then the classic entry's modes on the same samples.
# Everything it writes goes to build/ and demo-output/ at the top of the source tree.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
out="$root/demo-output"
jobs="${DEMO_JOBS:-2}"
start=$SECONDS

step() { printf '\n== %s (%d s)\n' "$1" "$((SECONDS - start))"; }

step "Installing missing packages, building (Release) in build/"
"$root/scripts/setup.sh"
configure=(-S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release)
# A first configure leaves the unit tests out, so a machine without GoogleTest can run the
# demo; an existing build folder keeps its own settings.
[[ -f "$build/CMakeCache.txt" ]] || configure+=(-DARRAYCNV_TESTS=OFF)
cmake "${configure[@]}" >/dev/null
cmake --build "$build" -j "$jobs" \
    --target arraycnv arraycnv-reference arraycnv-simulate arraycnv-evaluate >/dev/null

rm -rf "$out"
mkdir -p "$out"
cd "$out"

step "Reference: 50,000 markers, simulated panel, quick p-value calibration"
"$build/src/reference/arraycnv-reference" --out "$out/configfile" --markers 50000 \
    --null-samples 50 --threads "$jobs" --quiet 2> "$out/reference.log"

step "Simulating 8 samples (2 of them without CNVs)"
"$build/src/simulate/arraycnv-simulate" --reference "$out/configfile" --out "$out/samples" \
    --samples 8 --null-samples 2 --cnvs 20 2> "$out/simulate.log"

step "Calling CNVs: arraycnv call (the likelihood caller, GC adjustment, QC)"
"$build/src/arraycnv" call --reference "$out/configfile" --samples "$out/samples/samples.list" \
    -o "$out/cohort" --threads "$jobs" 2> "$out/call.log"
tail -n 1 "$out/call.log"

step "Accuracy of arraycnv call (50% reciprocal overlap in markers)"
"$build/src/evaluate/arraycnv-evaluate" --truth "$out/samples/truth.tsv" \
    --results "$out/cohort.results.txt" --samples "$out/samples/samples.list" \
    --tsv "$out/accuracy.tsv" | tee "$out/accuracy.txt"

# Each class's "all" row of an accuracy table, under the class's name.
all_rows() {
    awk '/^class/ { print; next }
         /^[^ ]/ { name = substr($0, 1, 23) }
         $1 == "all" { print name substr($0, 24) }' "$1"
}

step "The same samples with the classic detectors (arraycnv --callcnv, no options), each class over all lengths"
# The classic entry reads its reference from ./configfile, here demo-output/configfile.
"$build/src/arraycnv" --callcnv --filelist "$out/samples/samples.list" \
    --outfile "$out/calls.classic.txt" --threads "$jobs" > "$out/quality.txt" 2> "$out/caller.log"
"$build/src/evaluate/arraycnv-evaluate" --truth "$out/samples/truth.tsv" \
    --results "$out/calls.classic.txt" --samples "$out/samples/samples.list" \
    --tsv "$out/accuracy.classic.tsv" > "$out/accuracy.classic.txt"
all_rows "$out/accuracy.classic.txt"

step "The classic detectors with --refine: calls grown to whole CNVs"
"$build/src/arraycnv" --callcnv --filelist "$out/samples/samples.list" --refine \
    --outfile "$out/calls.refine.txt" --threads "$jobs" > /dev/null 2> "$out/caller.refine.log"
"$build/src/evaluate/arraycnv-evaluate" --truth "$out/samples/truth.tsv" \
    --results "$out/calls.refine.txt" --samples "$out/samples/samples.list" \
    --tsv "$out/accuracy.refine.tsv" > "$out/accuracy.refine.txt"
all_rows "$out/accuracy.refine.txt"

cat <<DONE

Done in $((SECONDS - start)) s. Outputs in $out:
  configfile/          the reference the caller read
  samples/             intensity files, samples.list, truth.tsv (the planted CNVs)
  cohort.calls.tsv     arraycnv call's calls (a header line, one row per call)
  cohort.qc.tsv        its per-sample QC table; cohort.pass.txt the samples that pass
  cohort.results.txt   the same calls as the classic results file (14 fields per CNV)
  accuracy.txt, .tsv   the first table (arraycnv call), for people and for scripts
  calls.classic.txt    the classic entry's results; accuracy.classic.txt, .tsv its table
  quality.txt          the classic entry's quality lines: ID, LRR median, robust LRR sd
  calls.refine.txt     the results with --refine; accuracy.refine.txt, .tsv its whole table
  *.log                what each step wrote to standard error
DONE
