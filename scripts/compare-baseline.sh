#!/usr/bin/env bash
# Byte-for-byte comparison of every tool's outputs against an earlier commit:
#
#   scripts/compare-baseline.sh BASE_COMMIT [WORKDIR]      (WORKDIR default: build-compare/)
#
# Builds BASE_COMMIT (in a temporary git worktree, WORKDIR/base-src, removed at the end) and
# the current working tree, uncommitted changes included (WORKDIR/build-current, kept for the
# next run), both Release with COMPARE_JOBS (default 4) jobs, the tools only. With
# COMPARE_SAMPLES=N, a cohort of N simulated samples is called too (plain, --refine, and
# --hmm --gc-adjust --qc on the classic reference), for a check at cohort size. Then each build
# runs every case below on the same fixed inputs, and the script prints one line per output
# file, "same:    CASE/FILE" or "DIFFERS: CASE/FILE", and a summary. Exit status 0 only when
# every output is the same; 1 when one differs; 2 when the run itself could not be done.
#
# Inputs. Every case reads inputs the BASE build made (WORKDIR/inputs), so that each tool's
# comparison isolates that tool: the callers of both builds call the same samples against the
# same reference, the converters convert the base caller's results, and so on. The inputs
# are small (40,000-marker references, a few samples), so the whole run, builds included,
# takes a few minutes on 4 cores. The real trio in ../shared/data/trio is used when present.
#
# Outputs. Each case runs in the same folder, WORKDIR/scratch, for both builds (files such as
# the simulator's samples.list record their own absolute paths), which is then moved to
# WORKDIR/out/base/CASE or WORKDIR/out/current/CASE; both stay there for inspection. Per tool
# invocation NAME the case keeps NAME.out (standard output), NAME.err (standard error) and
# NAME.status (exit status), besides the files the tool wrote.
#
# Normalised before comparing, in standard error (*.err) only, because they measure time:
#   - the caller's "Time: S" (seconds the reference load and each sample took),
#   - the reference builder's " (S.S s)" at the end of each step line.
# Not compared:
#   - --version texts (they name the commit of the build);
#   - the caller's reference image (arraycnv-reference-*.cache), which records its sources'
#     modification times and inodes; the case "call-image" compares the runs that read it.
#   - the reference folder a case copies in as input (configfile/, ref/), with any image.
# The reference builder's folders are compared whole, their manifests without the "builder"
# line (it names the build's commit): the rest records the options and each file's size and
# checksum, not the time or host, so no file is excluded.
set -Eeuo pipefail

usage() {
    echo "Usage: scripts/compare-baseline.sh BASE_COMMIT [WORKDIR]" >&2
    exit 2
}
die() {
    echo "compare-baseline: $*" >&2
    exit 2
}
[[ $# -ge 1 && $# -le 2 ]] || usage
[[ $1 == -h || $1 == --help ]] && usage

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
base_commit="$(git -C "$root" rev-parse --verify --quiet "$1^{commit}")" ||
    die "$1 is not a commit of $root"
work="${2:-$root/build-compare}"
mkdir -p "$work" 2>/dev/null || die "cannot create the work folder $work"
work="$(cd "$work" && pwd)"
jobs="${COMPARE_JOBS:-4}"
trio_data="$(cd "$root/.." && pwd)/shared/data/trio"

base_src="$work/base-src"
base_build="$work/build-base"
current_build="$work/build-current"
inputs="$work/inputs"
out="$work/out"
scratch="$work/scratch"
start=$SECONDS

remove_base_worktree() {
    git -C "$root" worktree remove --force "$base_src" >/dev/null 2>&1 || rm -rf "$base_src"
    git -C "$root" worktree prune || true
}
cleanup() {
    remove_base_worktree
    rm -rf "$base_build" "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
trap 'echo "compare-baseline: stopped by a failed command at line $LINENO of $0" >&2; exit 2' ERR

say() { printf '== %s (%d s)\n' "$1" "$((SECONDS - start))"; }

# ---- Builds ----------------------------------------------------------------------------------

tools=(arraycnv arraycnv-reference arraycnv-simulate arraycnv-evaluate arraycnv-convert
       arraycnv-plot arraycnv-family)

build() {  # build SOURCE_DIR BUILD_DIR LABEL
    local log="$2.log"
    cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DARRAYCNV_TESTS=OFF >"$log" 2>&1 ||
        die "configuring the $3 build failed; see $log"
    cmake --build "$2" -j"$jobs" --target "${tools[@]}" >>"$log" 2>&1 ||
        die "building the $3 build failed (a commit without one of ${tools[*]}?); see $log"
}

rm -rf "$base_build" "$scratch"
[[ -e $base_src ]] && remove_base_worktree
say "Building base $(git -C "$root" rev-parse --short "$base_commit") in $base_build"
git -C "$root" worktree add --detach "$base_src" "$base_commit" >/dev/null 2>&1 ||
    die "could not add a worktree of $base_commit at $base_src"
build "$base_src" "$base_build" base
say "Building the current working tree in $current_build"
build "$root" "$current_build" current

# use_build BUILD_DIR: the tool variables point into that build.
use_build() {
    caller="$1/src/arraycnv"
    reference="$1/src/reference/arraycnv-reference"
    simulate="$1/src/simulate/arraycnv-simulate"
    evaluate="$1/src/evaluate/arraycnv-evaluate"
    convert="$1/src/convert/arraycnv-convert"
    plot="$1/src/plot/arraycnv-plot"
    family="$1/src/family/arraycnv-family"
    local tool
    for tool in "$caller" "$reference" "$simulate" "$evaluate" "$convert" "$plot" "$family"; do
        [[ -x $tool ]] || die "$tool was not built"
    done
}

# ---- Running a case --------------------------------------------------------------------------

# invoke NAME COMMAND...: COMMAND's standard output, standard error and exit status go to
# NAME.out, NAME.err and NAME.status in the current folder; a failure does not stop the case.
invoke() {
    local name="$1" status=0
    shift
    "$@" >"$name.out" 2>"$name.err" || status=$?
    echo "$status" >"$name.status"
}

# produce CASE FUNCTION [ARGS...]: runs FUNCTION with each build's tools in the empty scratch
# folder and keeps what it wrote as out/BUILD/CASE, without the input folders it copied in.
produce() {
    local case="$1" label dir
    shift
    for label in base current; do
        dir="$base_build"
        [[ $label == current ]] && dir="$current_build"
        use_build "$dir"
        rm -rf "$scratch"
        mkdir -p "$scratch" "$out/$label"
        (cd "$scratch" && "$@")
        rm -rf "$scratch/configfile" "$scratch/ref" "$scratch/image"
        rm -rf "${out:?}/$label/$case"
        mv "$scratch" "$out/$label/$case"
    done
}

# with_reference NAME: copies the input reference NAME in as ./configfile, where the caller
# looks by default (the copy also takes the reference image the run writes).
with_reference() { cp -r "$inputs/$1" configfile; }

# ---- References ------------------------------------------------------------------------------

rm -rf "$inputs" "$out"
mkdir -p "$inputs"
use_build "$base_build"

# A 40,000-marker synthesised map (classic rs/cn names, synthetic GC model).
ref_classic() {
    invoke build "$reference" --out classic --markers 40000 --null-samples 100 \
        --threads "$jobs" -q
}
# The classic map with array-style names (kgp, exm, GSA-rs, CHR:POS-A-G, AX-, JHU_), chr
# labels, and X and Y markers over GRCh37's X (some in PAR1 and PAR2) and Y.
ref_array_xy() {
    invoke build "$reference" --out xy --map "$inputs/array-xy.pfb" --null-samples 100 \
        --threads "$jobs" -q
}
ref_trio() {
    invoke build "$reference" --out trio --map "$trio_data/example.pfb" --par none \
        --null-samples 100 --threads "$jobs" -q
}

say "Reference builder"
produce reference-classic ref_classic
cp -r "$out/base/reference-classic/classic" "$inputs/classic"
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
         if ($1 !~ /^cn/) pfb[m++] = $4
     }
     END {
         for (i = 0; i < 1500; ++i)
             print "kgpX" i, "chrX", 60001 + int(i * 103400.2) + (i * 7919) % 20000, pfb[(17 * i) % m]
         for (i = 0; i < 200; ++i)
             print "exmY" i, "chrY", 2700000 + int(i * 130000) + (i * 104729) % 60000, pfb[(31 * i + 5) % m]
     }' "$inputs/classic/Illumina.550k.pfb" >"$inputs/array-xy.pfb"
produce reference-array-xy ref_array_xy
cp -r "$out/base/reference-array-xy/xy" "$inputs/xy"
trio=false
if [[ -f $trio_data/example.pfb ]]; then
    trio=true
    produce reference-trio ref_trio
    cp -r "$out/base/reference-trio/trio" "$inputs/trio"
else
    echo "Skipping the real trio: $trio_data (example.pfb, father/mother/offspring.txt) is absent"
fi

# ---- Simulated samples -----------------------------------------------------------------------

sim_cohort() {  # sim_cohort OUT
    invoke simulate "$simulate" --reference "$inputs/classic" --out "$1" --samples 6 \
        --null-samples 2 --cnvs 15 --seed 3
}
sim_xy() {  # sim_xy OUT
    invoke simulate "$simulate" --reference "$inputs/xy" --out "$1" --samples 6 \
        --null-samples 1 --cnvs 12 --sex-chromosome-cnvs 4 --seed 4
}
sim_trios() {  # sim_trios OUT
    invoke simulate "$simulate" --reference "$inputs/classic" --out "$1" --trios 2 --cnvs 12 \
        --de-novo 2 --shared-cnvs 2 --seed 5
}
sim_gc_wave() {  # sim_gc_wave OUT
    invoke simulate "$simulate" --reference "$inputs/classic" --out "$1" --samples 4 \
        --null-samples 1 --cnvs 12 --gc-wave 0.08 --heavy-tails --baf-outliers 0.02 \
        --nan-fraction 0.01 --cn4 --seed 6
}

say "Simulator"
produce simulate-cohort sim_cohort sim
produce simulate-xy sim_xy sim
produce simulate-trios sim_trios sim
produce simulate-gc-wave sim_gc_wave sim
# The caller's inputs: the base simulator's cohorts, written where they stay (their sample
# lists name the intensity files by absolute path).
use_build "$base_build"
sim_large() {  # sim_large OUT
    invoke simulate "$simulate" --reference "$inputs/classic" --out "$1" \
        --samples "$COMPARE_SAMPLES" --null-samples 5 --cnvs 15 --gc-wave 0.05 --seed 7
}
large=()
[[ -n ${COMPARE_SAMPLES:-} ]] && large=(large)
for name in cohort xy trios gc-wave "${large[@]}"; do
    (cd "$inputs" && "sim_${name//-/_}" "sim-$name" && rm simulate.*)
done
cohort="$inputs/sim-cohort/samples.list"

# The front door `arraycnv call`, absent from older commits: its cases run only when the base
# caller's `call --help` succeeds, its --mosaic only when that help lists the option. Their
# cohort, with mosaic events where the base simulator plants them, is also one BCF.
front_door=false
front_mosaic=()
# (An older caller answers `call --help` with its classic usage, so the help's first line tells.)
if "$caller" call --help >"$inputs/call-help.txt" 2>/dev/null &&
    grep -q '^Usage: arraycnv call' "$inputs/call-help.txt"; then
    front_door=true
    grep -q -- '--mosaic ' "$inputs/call-help.txt" && front_mosaic=(--mosaic)
    mosaic_events=()
    "$simulate" --help 2>&1 | grep -q -- --mosaic-events &&
        mosaic_events=(--mosaic-events 2 --mosaic-lengths 10000000,20000000
                       --mosaic-fractions 0.3,0.6)
    (cd "$inputs" && invoke simulate "$simulate" --reference "$inputs/classic" --out sim-front \
        --samples 6 --null-samples 1 --cnvs 12 --gc-wave 0.05 "${mosaic_events[@]}" \
        --vcf sim-front/cohort.bcf --seed 8 && rm simulate.*)
else
    echo "Skipping arraycnv call: the base caller has no call command"
fi
if $trio; then
    for who in father mother offspring; do
        printf '%s\t%s\n' "$trio_data/$who.txt" "$who"
    done >"$inputs/trio.list"
    printf 'T1 father 0 0 1 -9\nT1 mother 0 0 2 -9\nT1 offspring father mother 0 -9\n' \
        >"$inputs/trio.fam"
fi

# ---- The caller ------------------------------------------------------------------------------

# call_classic LIST [OPTIONS...]: a run on ./configfile (the classic reference) into calls.txt.
call_classic() {
    local list="$1"
    shift
    with_reference classic
    invoke call "$caller" --callcnv --filelist "$list" --outfile calls.txt "$@"
}
call_image() {
    with_reference classic
    invoke write-image "$caller" --callcnv --filelist "$cohort" --outfile calls.write-image.txt \
        --refine --cache image
    invoke from-image "$caller" --callcnv --filelist "$cohort" --outfile calls.from-image.txt \
        --refine --cache image
}
call_reference() {  # call_reference LIST [OPTIONS...]: --reference mode on the X/Y folder
    local list="$1"
    shift
    cp -r "$inputs/xy" ref
    invoke call "$caller" --callcnv --filelist "$list" --outfile calls.txt --reference ref "$@"
}
call_trio() {
    with_reference trio
    invoke call "$caller" --callcnv --filelist "$inputs/trio.list" --outfile calls.txt "$@"
}

say "Caller"
gc_wave="$inputs/sim-gc-wave/samples.list"
xy_list="$inputs/sim-xy/samples.list"
produce call-plain call_classic "$cohort"
produce call-chrid call_classic "$cohort" -chrid 3
produce call-min call_classic "$cohort" -min 5
produce call-sta-end call_classic "$cohort" -sta 2 -end 4
produce call-refine call_classic "$cohort" --refine
produce call-hmm call_classic "$cohort" --hmm
produce call-hmm-gc-adjust call_classic "$gc_wave" --hmm --gc-adjust --qc qc.tsv
produce call-refine-gc-adjust call_classic "$gc_wave" --refine --gc-adjust
produce call-qc call_classic "$cohort" --refine --qc qc.tsv --qc-max-wf 0.03
produce call-tail-pvalues call_classic "$cohort" --tail-pvalues
produce call-refine-tail-pvalues call_classic "$cohort" --refine --tail-pvalues
produce call-threads call_classic "$cohort" --refine --threads 4
produce call-no-cache call_classic "$cohort" --no-cache
produce call-image call_image
produce call-trios-refine call_classic "$inputs/sim-trios/samples.list" --refine
produce call-reference call_reference "$xy_list"
produce call-reference-refine call_reference "$xy_list" --refine -chrid chr3
produce call-reference-x call_reference "$xy_list" --hmm -chrid chrX
produce call-reference-hmm call_reference "$xy_list" --hmm --sex "$inputs/sim-xy/sexes.tsv" \
    --qc qc.tsv --threads 4
if [[ -n ${COMPARE_SAMPLES:-} ]]; then
    produce call-large-plain call_classic "$inputs/sim-large/samples.list"
    produce call-large-refine call_classic "$inputs/sim-large/samples.list" --refine
    produce call-large-hmm call_classic "$inputs/sim-large/samples.list" --hmm --gc-adjust \
        --qc qc.tsv --threads 4
fi
# call_front INPUT... : the front door on the classic reference (its GC model on), into
# front.*; call_front_xy LIST: on the X/Y folder, which infers sexes and calls X and Y.
call_front() {
    cp -r "$inputs/classic" ref
    invoke front "$caller" call --reference ref "$@" -o front "${front_mosaic[@]}"
}
call_front_xy() {
    cp -r "$inputs/xy" ref
    invoke front "$caller" call --reference ref --samples "$1" -o front --threads 4
    invoke front-refine "$caller" call --reference ref --samples "$1" -o front-refine \
        --mode refine --no-gc-adjust
}
if $front_door; then
    front_list="$inputs/sim-front/samples.list"
    produce call-front-samples call_front --samples "$front_list"
    produce call-front-vcf call_front --vcf "$inputs/sim-front/cohort.bcf" --batch-samples 4 \
        --threads 3 --vcf-out front.vcf.gz
    produce call-front-classic call_front --samples "$front_list" --mode classic --no-cache
    produce call-front-xy call_front_xy "$xy_list"
fi
if $trio; then
    produce call-trio-plain call_trio
    produce call-trio-refine call_trio --refine --qc qc.tsv
    produce call-trio-hmm call_trio --hmm
fi

# ---- Companion tools on the base caller's results --------------------------------------------

calls() { echo "$out/base/call-$1/calls.txt"; }
classic_map="$inputs/classic/Illumina.550k.pfb"
xy_map="$inputs/xy/Illumina.550k.pfb"

evaluate_calls() {
    invoke refine "$evaluate" --truth "$inputs/sim-cohort/truth.tsv" --results "$(calls refine)" \
        --samples "$cohort" --tsv refine.tsv --json refine.json
    invoke plain-max-p "$evaluate" --truth "$inputs/sim-cohort/truth.tsv" \
        --results "$(calls plain)" --max-p 0.01 --tsv plain-max-p.tsv
    invoke xy-by-sex "$evaluate" --truth "$inputs/sim-xy/truth.tsv" \
        --results "$(calls reference-hmm)" --samples "$xy_list" \
        --sexes "$inputs/sim-xy/sexes.tsv" --tsv xy.tsv --json xy.json
}
convert_calls() {
    invoke bed "$convert" bed "$(calls refine)" -o calls.bed
    invoke bed-no-prefix "$convert" bed "$(calls plain)" --chr-prefix '' -o plain.bed
    invoke rawcnv "$convert" rawcnv "$(calls refine)" -o calls.rawcnv
    invoke vcf "$convert" vcf-out -m "$classic_map" "$(calls refine)" -o calls.vcf
    invoke vcf-gz "$convert" vcf-out -m "$classic_map" "$(calls hmm)" -o calls.vcf.gz
    invoke bcf "$convert" vcf-out -m "$classic_map" "$(calls plain)" -o calls.bcf
    invoke cohort-vcf "$convert" vcf-out -m "$classic_map" --samples "$out/base/call-qc/call.out" \
        --max-p 0.01 "$(calls qc)" -o cohort.vcf
    invoke xy-vcf "$convert" vcf-out -m "$xy_map" --samples "$out/base/call-reference-hmm/qc.tsv" \
        "$(calls reference-hmm)" -o xy.vcf
    invoke xy-bed "$convert" bed "$(calls reference-hmm)" -o xy.bed
    invoke xy-rawcnv "$convert" rawcnv "$(calls reference-hmm)" -o xy.rawcnv
    invoke family-vcf "$convert" vcf-out -m "$classic_map" \
        --family "$out/base/family/trios.tsv" "$(calls trios-refine)" -o family.vcf
    invoke report "$convert" report -q -d report-samples "$inputs/FinalReport.txt"
    invoke vcf-split "$convert" vcf -q -d vcf-samples "$inputs/cohort-input.vcf"
}
plot_calls() {
    invoke calls "$plot" -r "$(calls qc)" -s "$cohort" -m "$classic_map" \
        --qc "$out/base/call-qc/qc.tsv" --sample sim01 --sample sim02 -o plots
    invoke region "$plot" --region 3:1-40000000 -s "$cohort" -m "$classic_map" \
        --sample sim03 -o region
    invoke trio "$plot" -r "$(calls trios-refine)" -s "$inputs/sim-trios/samples.list" \
        -m "$classic_map" --trio sim01_child,sim01_father,sim01_mother \
        --sample sim01_child -o trio
    invoke xy "$plot" -r "$(calls reference-hmm)" -s "$xy_list" -m "$xy_map" --sample sim02 \
        -o xy
}
family_calls() {
    invoke trios "$family" --pedigree "$inputs/sim-trios/pedigree.fam" \
        --results "$(calls trios-refine)" --samples "$inputs/sim-trios/samples.list" \
        --reference "$inputs/classic" -o trios.tsv
    if $trio; then
        invoke real-trio "$family" --pedigree "$inputs/trio.fam" --results "$(calls trio-refine)" \
            --samples "$inputs/trio.list" --reference "$inputs/trio" -o real-trio.tsv
    fi
}

# Inputs of the splitting commands, from the first two simulated samples: a tab-separated
# Final Report and a VCF with FORMAT/GT, BAF and LRR, on the first 3,000 markers of the map.
awk -F '\t' 'BEGIN { OFS = "\t"; print "[Header]"; print "Num Samples\t2"; print "[Data]"
                     print "SNP Name\tSample ID\tGType\tLog R Ratio\tB Allele Freq" }
             FNR == 1 || FNR > 3001 { next }
             { id = FILENAME; sub(/.*\//, "", id); sub(/\.txt$/, "", id)
               g = $2 < 0.2 ? "AA" : $2 > 0.8 ? "BB" : "AB"; print $1, id, g, $3, $2 }' \
    "$inputs/sim-cohort/sim01.txt" "$inputs/sim-cohort/sim02.txt" >"$inputs/FinalReport.txt"
awk -F '\t' 'BEGIN { OFS = "\t" }
     FILENAME == ARGV[1] { if (FNR > 1 && FNR <= 3001) { chr[$1] = $2; pos[$1] = $3; order[++n] = $1 } next }
     FILENAME == ARGV[2] { if (FNR > 1) a[$1] = $2 ":" $3; next }
     { if (FNR > 1) b[$1] = $2 ":" $3 }
     END {
         print "##fileformat=VCFv4.2"
         for (c = 1; c <= 22; ++c) print "##contig=<ID=" c ">"
         print "##FORMAT=<ID=GT,Number=1,Type=String,Description=\"Genotype\">"
         print "##FORMAT=<ID=BAF,Number=1,Type=Float,Description=\"B Allele Frequency\">"
         print "##FORMAT=<ID=LRR,Number=1,Type=Float,Description=\"Log R Ratio\">"
         print "#CHROM", "POS", "ID", "REF", "ALT", "QUAL", "FILTER", "INFO", "FORMAT", "sim01", "sim02"
         for (i = 1; i <= n; ++i) {
             m = order[i]; split(a[m], x, ":"); split(b[m], y, ":")
             print chr[m], pos[m], m, "A", "G", ".", ".", ".", "GT:BAF:LRR", gt(x[1]) ":" x[1] ":" x[2], gt(y[1]) ":" y[1] ":" y[2]
         }
     }
     function gt(baf) { return baf < 0.2 ? "0/0" : baf > 0.8 ? "1/1" : "0/1" }' \
    "$classic_map" "$inputs/sim-cohort/sim01.txt" "$inputs/sim-cohort/sim02.txt" \
    >"$inputs/cohort-input.vcf"

say "Evaluator, family tables, converter, plots"
produce evaluate evaluate_calls
produce family family_calls
produce convert convert_calls
produce plot plot_calls

# ---- Comparison ------------------------------------------------------------------------------

# Standard error with the timings replaced, a manifest without its builder line (see the top
# of this file).
normalised() {
    if [[ $1 == *manifest.tsv ]]; then
        grep -v $'^builder\t' "$1" || true
        return
    fi
    sed -E -e 's/Time: [0-9]+(\.[0-9]+)?(e[-+]?[0-9]+)?/Time: S/g' \
           -e 's/ \([0-9]+\.[0-9] s\)$/ (S s)/' "$1"
}

# True for the files compared after normalising.
normalised_kind() {
    [[ $1 == *.err || $1 == *manifest.tsv ]]
}

# first_difference PATH BASE CURRENT: where the two first differ ("byte N, line L"), after
# normalising standard error.
first_difference() {
    if normalised_kind "$1"; then
        cmp <(normalised "$2") <(normalised "$3") 2>&1
    else
        cmp "$2" "$3" 2>&1
    fi | sed -E -n 's/.* differ: (.*)/first at \1/p; s/.*EOF on .* after (.*)/one ends after \1/p' ||
        true
}

say "Comparing"
same=0
differs=0
failed=()
while IFS= read -r path; do
    a="$out/base/$path" b="$out/current/$path"
    if [[ ! -f $a ]]; then
        echo "DIFFERS: $path (only in the current build's outputs)"
    elif [[ ! -f $b ]]; then
        echo "DIFFERS: $path (only in the base build's outputs)"
    elif normalised_kind "$path" && cmp -s <(normalised "$a") <(normalised "$b"); then
        echo "same:    $path"
        ((++same))
        continue
    elif ! normalised_kind "$path" && cmp -s "$a" "$b"; then
        echo "same:    $path"
        ((++same))
        continue
    else
        echo "DIFFERS: $path ($(first_difference "$path" "$a" "$b"))"
    fi
    ((++differs))
done < <( (cd "$out/base" && find . -type f; cd "$out/current" && find . -type f) |
          sed 's|^\./||' | LC_ALL=C sort -u)
while IFS= read -r status; do
    failed+=("${status#"$out/base/"} ($(cat "$status"))")
done < <(find "$out/base" -name '*.status' ! -exec grep -qx 0 {} \; -print | LC_ALL=C sort)

echo
echo "$same same, $differs differing, base $(git -C "$root" rev-parse --short "$base_commit")" \
     "against the working tree, in $((SECONDS - start)) s; outputs in $out/{base,current}"
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "Base runs that exited non-zero (a case the base build cannot run?): ${failed[*]}"
fi
if ((differs > 0)); then exit 1; fi
