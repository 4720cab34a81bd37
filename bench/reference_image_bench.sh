#!/usr/bin/env bash
# Figures of the reference image, side by side with another build when one is given: start-up
# from text and from the image, one sample end to end, the private and shared memory of six
# concurrent single-threaded processes on one image, and the image files one reference gets.
# Every run's outputs are compared with the text run's.
#
#   bench/reference_image_bench.sh REFERENCE_DIR WORK_DIR [OTHER_BUILD_DIR]
#
# REFERENCE_DIR holds configfile/ (e.g. made by arraycnv-reference --markers 560000; it is only
# read: images go to WORK_DIR); WORK_DIR receives simulated samples (reused when there) and
# the outputs. OTHER_BUILD_DIR (e.g. a build of an earlier commit) is measured the same way.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ref="$(cd "$1" && pwd)"
work="$(mkdir -p "$2" && cd "$2" && pwd)"
builds=("${ARRAYCNV_BUILD:-$root/build}")
[[ $# -ge 3 ]] && builds+=("$(cd "$3" && pwd)")
repeats=11

sim="${builds[0]}/src/simulate/arraycnv-simulate"
if [[ ! -f "$work/samples/samples.list" ]]; then
    "$sim" --reference "$ref/configfile" --out "$work/samples" --samples 20 --null-samples 2 \
        2> "$work/simulate.log"
fi
list="$work/samples/samples.list"
head -n1 "$list" > "$work/one.list"
: > "$work/none.list"
markers=$(($(wc -l < "$(head -n1 "$list" | cut -f1)") - 1))

# Median wall time in milliseconds of `repeats` runs of the caller from REFERENCE_DIR (a
# process start of the shell, about 4 ms here, included).
median_ms() {
    local bin="$1" out="$2"; shift 2
    local times=() start end
    cd "$ref"
    for ((i = 0; i < repeats; i++)); do
        rm -f "$out.calls"
        start=$(date +%s%N)
        "$bin" --callcnv --outfile "$out.calls" "$@" > "$out.quality" 2> "$out.log"
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    cd - > /dev/null
    printf '%s\n' "${times[@]}" | sort -n | awk -v n="$repeats" 'NR == int(n / 2) + 1 { printf "%8.1f", $1 / 1000 }'
}

# Private and shared MiB of each of six concurrent runs, sampled once every run has reached
# its third sample. An image written moments before is shared but still dirty in the page
# cache (smaps: Shared_Dirty), so it is written back first and then shows as Shared_Clean.
six_processes() {
    local bin="$1" out="$2"; shift 2
    local pids=()
    for k in 1 2 3 4 5 6; do
        (cd "$ref" && exec "$bin" --callcnv --filelist "$list" --outfile "$out.$k.calls" "$@" \
            > /dev/null 2> "$out.$k.log") &
        pids+=($!)
    done
    for k in 1 2 3 4 5 6; do
        until grep -q 'Reading File:\.\.\. 3 ' "$out.$k.log" 2> /dev/null; do sleep 0.02; done
    done
    for pid in "${pids[@]}"; do
        awk '/^Private_(Clean|Dirty):/ { p += $2 } /^Shared_(Clean|Dirty):/ { s += $2 }
             END { printf "%.0f/%.0f ", p / 1024, s / 1024 }' "/proc/$pid/smaps_rollup" 2> /dev/null || printf 'gone '
    done
    wait "${pids[@]}"
}

same() { cmp -s "$1.calls" "$2.calls" && cmp -s "$1.quality" "$2.quality" && echo yes || echo NO; }

printf 'reference %s: %d markers; median of %d runs, milliseconds\n\n' "$ref" "$markers" "$repeats"
for build in "${builds[@]}"; do
    bin="$build/src/arraycnv"
    tag="$(basename "$(dirname "$build")")-$(basename "$build")"
    out="$work/$tag"
    cache="$out.cache"
    rm -rf "$cache"
    mkdir -p "$out"
    echo "build $build"
    printf '  %-44s %s\n' "start-up, text (--no-cache)" "$(median_ms "$bin" "$out/s0" --filelist "$work/none.list" --no-cache)"
    (cd "$ref" && "$bin" --callcnv --filelist "$work/none.list" --outfile "$out/w.calls" --cache "$cache" 2> /dev/null)
    sync "$cache"/*
    printf '  %-44s %s\n' "start-up, from the image" "$(median_ms "$bin" "$out/s1" --filelist "$work/none.list" --cache "$cache")"
    printf '  %-44s %s\n' "one sample, text (--no-cache)" "$(median_ms "$bin" "$out/o0" --filelist "$work/one.list" --no-cache)"
    printf '  %-44s %s  same: %s\n' "one sample, from the image" "$(median_ms "$bin" "$out/o1" --filelist "$work/one.list" --cache "$cache")" "$(same "$out/o1" "$out/o0")"
    printf '  %-44s %s\n' "one sample --refine, from the image" "$(median_ms "$bin" "$out/r1" --filelist "$work/one.list" --refine --cache "$cache")"
    printf '  %-44s %s\n' "six processes, private/shared MiB, text" "$(six_processes "$bin" "$out/p0" --no-cache)"
    printf '  %-44s %s\n' "six processes, private/shared MiB, image" "$(six_processes "$bin" "$out/p1" --cache "$cache")"
    printf '  %-44s %s\n' "image files after plain and --refine runs" "$(ls "$cache" | grep -c '\.cache$') ($(du -sm "$cache" | cut -f1) MB)"
done
