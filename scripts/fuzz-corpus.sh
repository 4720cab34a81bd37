#!/usr/bin/env bash
# Writes a small seed corpus for each fuzz target under fuzz/ into DIR/<target>/ (default
# build-fuzz/corpus): a few valid files of each input and a few near misses. The marker names
# of the sample and panel seeds are those of the fuzzers' small map (rs1 .. rs30, cn1, cn2).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/build-fuzz/corpus}"
data="$root/../shared/data/trio"

seed() {  # seed TARGET NAME: standard input becomes the seed file
    mkdir -p "$out/$1"
    cat > "$out/$1/$2"
}

# Marker maps: headerless, with a header, CRLF, interleaved chromosomes, skipped records.
printf 'rs1\t1\t1000\t0.5\nrs2\t1\t2000\t0.25\ncn3\t2\t500\t2\nrs4\tX\t10\t0.1\n' | seed map_fuzzer plain
printf 'Name\tChr\tPosition\tPFB\r\nrs1\tchr1\t100\tNA\r\nrs2\t22\t5\t.\r\nrs2\t22\t9\t0.3\r\n' | seed map_fuzzer header
printf 'rs9 3 1.5e6 0.2 rs8 3 -7 0.9\nSNP_A 1 5 0.5\nrs7 23 1 0.5\nrs6 1 x 1e-3' | seed map_fuzzer odd
[ -f "$data/example.pfb" ] && head -n 40 "$data/example.pfb" | seed map_fuzzer real

# Sample files, plain and export layouts.
printf 'Name BAF LRR\nrs1 0.5 -0.1\nrs2 0.01 0.2\ncn1 2 -1.5\nrs3 NaN nan\nrs4 1e40 -inf\nrs99 0 0\n' | seed intensity_fuzzer plain
printf 'Name\tChr\tPosition\tS.GType\tS.Log R Ratio\tS.B Allele Freq\r\nrs1\t1\t1000\tAB\t-0.1\t0.5\r\nrs2\t2\t2000\tAA\tNaN\t0\r\nrs7\t1\t7\tBB\t0.3\r\n' | seed intensity_fuzzer export
printf 'SNP Name\tLog R Ratio\nrs1\t0.2\n' | seed intensity_fuzzer half-header
if [ -f "$data/father.txt" ]; then
    { head -n 1 "$data/father.txt"; sed -n '2,12p' "$data/father.txt" | awk -F'\t' 'BEGIN{OFS="\t"} {$1="rs" NR; print}'; } | seed intensity_fuzzer real
fi

# Training genotype panels.
awk 'BEGIN { for (m = 1; m <= 4; ++m) { line = "rs" m; for (s = 0; s < 300; ++s) line = line " " ((m + s) % 4); print line } }' | seed genotype_fuzzer full
printf 'marker codes\nrs1 0 1 2 9 -1\nrs7 2 2 x 1\nrs50 1 1\n\ncn1 3 3\nrs2 12abc 1\n' | seed genotype_fuzzer short
awk 'BEGIN { line = "rs3"; for (s = 0; s < 320; ++s) line = line "\t1"; print line }' | seed genotype_fuzzer long

# Model tables (the first table read), p-value tables.
printf '0.1 0.2\n-3e-2 1E5\n4\n' | seed model_tables_fuzzer numbers
printf '0.5 0.25 nan 7\n' | seed model_tables_fuzzer bad-token
awk 'BEGIN { print "P1 P2 P3"; for (r = 0; r < 201; ++r) { line = ""; for (c = 0; c < 8; ++c) line = line (c ? " " : "") (r * 8 + c) / 1000.0; print line } }' | seed pvalue_fuzzer table
awk 'BEGIN { for (r = 0; r < 202; ++r) print (r == 1 ? "0.1 0.2 x 0.4" : "1\t2\t3\t4\t5") }' | seed pvalue_fuzzer ragged

# Sample lists.
printf 'a.txt S1\nb.txt S2\n\n c.txt\tS3\n' | seed sample_list_fuzzer pairs
printf 'a.txt S1 extra\nb.txt S2' | seed sample_list_fuzzer odd

# Truth files and results files.
printf 'sample\tchr\tfirst_marker\tlast_marker\tstart\tend\tcopy_number\tfirst_index\tlast_index\nS1\t3\trs1\trs5\t100\t900\t1\t10\t14\n\nS2\t22\tcn1\trs9\t5\t50\t4\t1\t3\n' | seed truth_fuzzer truth
printf 'chr\tsample\tcopy_number\tfirst_index\tlast_index\tfirst_marker\tlast_marker\tstart\tend\textra\r\n3\tS1\t0\t1\t1\trs1\trs1\t5\t5\tx\r\n' | seed truth_fuzzer reordered
printf 'S1\t3\t10\t14\t5\t1000\t5000\t4001\trs1\trs5\t0\t7.25\t7.25\t0.01\nS2\t22\t1\t3\t3\t20\t40\t21\tcn7\trs9\t3\t3.9\t4.5\t2e-05\n' | seed results_fuzzer calls
printf 'S1\t1\t1\t1\t1\t7\t7\t1\trs1\trs1\t1\t4\t4\t1e-3\r\n\nS1\t1\t5\t2\t1\t7\t7\t1\trs1\trs1\t2\t4\t4\t1\n' | seed results_fuzzer bad

# Pedigrees (PLINK .fam and PED-style) and family tables.
printf 'F dad 0 0 1 -9\nF mum 0 0 2 -9\nF kid dad mum 2 1\n' | seed pedigree_fuzzer trio
printf '# comment\r\nF a b 0 1 -9\r\nF b a 0 1 -9\r\nF c a 0 7 -9\r\nG kid x y 1\r\n' | seed pedigree_fuzzer bad
printf 'child\tfather\tmother\tchr\tfirst_index\tlast_index\ttype\tclass\nkid\tdad\tmum\t3\t10\t14\t1\tde-novo\n#trio\tkid\n' | seed pedigree_fuzzer table

# Vendor reports, tab- and comma-separated.
printf '[Header]\r\nNum Samples\t2\r\n[Data]\r\nSNP Name\tSample ID\tGType\tLog R Ratio\tB Allele Freq\r\nrs1\tS1\tAA\t-0.1\t0.01\r\nrs1\tS2\tAB\t0.2\t0.5\r\nrs2\tS1\tBB\tNaN\t\r\n' | seed final_report_fuzzer tabs
printf '[Header],,\n[Data],,\nSample ID,SNP Name,B Allele Freq,Log R Ratio\nP-1,rs7,0.48,-0.03\nP-1,cnvi9,0,-1.25\nP 2,rs7,1,1\n' | seed final_report_fuzzer commas

# VCF, plain, bgzipped and BCF (the last two when bcftools is there).
vcf='##fileformat=VCFv4.2
##contig=<ID=chr3>
##contig=<ID=1>
##FORMAT=<ID=GT,Number=1,Type=String,Description="Genotype">
##FORMAT=<ID=BAF,Number=1,Type=Float,Description="B Allele Frequency">
##FORMAT=<ID=LRR,Number=1,Type=Float,Description="Log R Ratio">
#CHROM	POS	ID	REF	ALT	QUAL	FILTER	INFO	FORMAT	A	B
chr3	100	rs1	A	G	.	.	.	GT:BAF:LRR	0/0:0.01:0.12	0/1:0.5:-3e-05
chr3	200	.	C	T	.	.	.	GT:BAF:LRR	./.:.:.	1/1:0.98:0.2
1	5	cn4	N	<CN0>	.	.	.	GT:BAF:LRR	.:.:-1.5	.:.:0.1'
printf '%s\n' "$vcf" | seed vcf_fuzzer plain
printf '%s\n' "$vcf" | grep -v '^##FORMAT=<ID=LRR' | seed vcf_fuzzer no-lrr
if command -v bcftools >/dev/null; then
    printf '%s\n' "$vcf" | bcftools view -Oz 2>/dev/null | seed vcf_fuzzer bgzipped || true
    printf '%s\n' "$vcf" | bcftools view -Ou 2>/dev/null | seed vcf_fuzzer bcf || true
fi
# PLINK sets: 2-byte .bim and .fam lengths, then .bim, .fam and .bed (magic, SNP-major).
plink() {  # plink NAME BIM FAM BED-HEX
    local bim fam
    bim="$(printf "$2"; echo x)"; bim="${bim%x}"   # x keeps the last line end
    fam="$(printf "$3"; echo x)"; fam="${fam%x}"
    { printf "\\x$(printf %02x $(( ${#bim} % 256 )))\\x$(printf %02x $(( ${#bim} / 256 )))"
      printf "\\x$(printf %02x $(( ${#fam} % 256 )))\\x$(printf %02x $(( ${#fam} / 256 )))"
      printf '%s%s' "$bim" "$fam"; printf "$4"; } | seed plink_fuzzer "$1"
}
plink two-variants '1\trs1\t0\t100\tA\tG\n1\trs2\t0\t200\tC\tT\n' \
    'F1 I1 0 0 1 -9\nF1 I2 0 0 2 -9\nF2 I3 0 0 1 -9\n' '\x6c\x1b\x01\x1b\x39'
plink individual-major '1\trs1\t0\t100\tA\tG\n' 'F I 0 0 1 -9\n' '\x6c\x1b\x00\x03'
# GC tables: the reference's layout, the common four columns with NA and repeats, near misses.
printf 'Name\tChr\tPosition\tGC\tGC50000\nrs1\t1\t1000\t41.250\t38.000\nrs2\t1\t2000\tNA\t40.5\ncn1\t2\t10\t55\t60\n' | seed gc_model_fuzzer reference
printf 'Name Chr Position GC\r\nrs3 1 5 40\r\nrs3 1 5 41\r\nrs99 9 1 50\r\nrs4 2 7 .\r\n' | seed gc_model_fuzzer four-columns
printf 'rs1 1 10 4x\nrs2 1 20 140\nrs5 1 1e3 40 41\n' | seed gc_model_fuzzer bad
# --sex files: pairs of a listed sample and M or F, and near misses.
printf 'S1 M\nS2\tF\n\n  kid F  \r\n' | seed sex_file_fuzzer pairs
printf 'S1 M\nS1 F\nS2 X\nnobody M\nkid F extra\n' | seed sex_file_fuzzer bad
# p-value tail files: fitted and unfitted tails from minimum length 3, and near misses.
printf '# min_length\tfitted\tthreshold\tthreshold_p\tscale\n3\t1\t12.5\t0.019607843137254902\t1.75\n4\t0\t9\t1\t0\n5\t1\t3e1\t1\t0.5\n' | seed score_tail_fuzzer tails
printf '3\t1\t12\t0\t1\r\n4\t1\t1\t2\t-1\n6\t0\tnan\t1\t0\n3\t1\t1\t1\n' | seed score_tail_fuzzer bad
# vcf-out --samples: a QC table, the caller's quality lines, a sample list.
printf 'sample\tlrr_sd\tqc\nS1\t0.2\tpass\nS2\t0.7\tFAIL\nS3\t0.1\t1\n' | seed cohort_samples_fuzzer qc-table
printf 'S1 0.01 0.21\nS2 -0.03 0.62\nS3 nan -nan\n' | seed cohort_samples_fuzzer quality-lines
printf 'a.txt S1\nb.txt\nS2 c.txt S3\n\n' | seed cohort_samples_fuzzer list
printf 'id\tPassed\nS1\tmaybe\nS1\tyes\textra\n' | seed cohort_samples_fuzzer bad
# --hmm calibration files, and near misses.
printf '# --hmm calls per null genome at LLR >= x: rate x markers x exp(-slope (x - 8))\ndeletion\t2.5e-06\t0.75\nduplication\t1e-05\t1.25\n' | seed hmm_calibration_fuzzer calibration
printf 'duplication 1 1\ndeletion 0 1\ndeletion inf 1\ndeletion 1\n' | seed hmm_calibration_fuzzer bad
# Maps with X and Y markers as the reference builder reads them, and sex-chromosome map files.
printf 'Name\tChr\tPosition\tPFB\nrs1\t1\t100\t0.5\nrs2\tY\t50\t0.1\nrs3\tX\t900\tNA\nrs4\tchrX\t60001\t0.25\nrs5\t23\t5\t2\nrs6\t24\t7\t1e-3\n' | seed sex_chromosome_map_fuzzer map
printf 'Name\tChr\tPosition\tPFB\nrs2\tX\t60001\t0.5\nrs3\tY\t9\t-1\n' | seed sex_chromosome_map_fuzzer sexchr
printf '60001-2699520,154931044-155260560' | seed sex_chromosome_map_fuzzer ranges
echo "Seed corpus in $out"
