#!/usr/bin/env bash
# Start-up of the caller with and without the likelihood caller: the median wall time of whole
# runs over an empty sample list, from the shell's fork to the process's exit (process start,
# loading the reference, each caller's per-run set-up and the exit), nothing of a sample.
#
#   bench/hmm_startup_bench.sh REFERENCE_DIR [REPEATS] [SAMPLE_FILE]
#
# REFERENCE_DIR holds configfile/ (e.g. made by `arraycnv-reference --out configfile`, 560,000
# markers by default); its reference image is written there by the first run. The build is
# ARRAYCNV_BUILD (default build/ of this tree). Prints one line per kind of run: from the
# image without and with --hmm, and from the text files (--no-cache) with --hmm. With
# SAMPLE_FILE (an intensity file on that map, e.g. from arraycnv-simulate) also runs of that
# one sample with --hmm, from the image and from the text files, so that set-up work moved
# into the first sample (tables read where they lie in the image) shows there.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ref="$(cd "$1" && pwd)"
repeats="${2:-11}"
caller="$(cd "${ARRAYCNV_BUILD:-$root/build}" && pwd)/src/arraycnv"
[[ -x $caller ]] || { echo "no caller at $caller" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
: >"$work/none.list"
list="$work/none.list"

# Median wall milliseconds of `repeats` runs with the options given (a process start of the
# shell included, a few ms).
median_ms() {
    local times=() start end
    for ((i = 0; i < repeats; i++)); do
        start=$(date +%s%N)
        rm -f "$work/o.txt"
        (cd "$ref" && "$caller" --callcnv --filelist "$list" --outfile "$work/o.txt" \
            "$@" >/dev/null 2>"$work/err") || { cat "$work/err" >&2; exit 1; }
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n |
        awk -v n="$repeats" 'NR == int(n / 2) + 1 { printf "%.1f", $1 / 1000 }'
}

# The first run writes the image the others read.
(cd "$ref" && "$caller" --callcnv --filelist "$work/none.list" --outfile "$work/o.txt" \
    >/dev/null 2>&1)
markers=$(($(grep -c . "$ref/configfile/Illumina.550k.pfb") - 1))
echo "start-up over an empty sample list, $markers markers, median of $repeats runs (wall ms):"
echo "  image, detectors only:      $(median_ms)"
echo "  image, --hmm:               $(median_ms --hmm)"
echo "  text files, --hmm:          $(median_ms --hmm --no-cache)"
[[ $# -ge 3 ]] || exit 0
printf '%s\tS1\n' "$(cd "$(dirname "$3")" && pwd)/$(basename "$3")" >"$work/one.list"
list="$work/one.list"
echo "one sample, median of $repeats runs (wall ms):"
echo "  image, --hmm:               $(median_ms --hmm)"
cp "$work/o.txt" "$work/image.txt"
echo "  text files, --hmm:          $(median_ms --hmm --no-cache)"
cmp -s "$work/o.txt" "$work/image.txt" && echo "  same calls: yes" || echo "  same calls: NO"
