/*
 * Checks the BED, rawcnv and VCF writers for copy-number calls against exact expected text and
 * against what bedtools, bcftools and htslib make of the output. Each test writes result rows into
 * its own temporary directory, reads them through ReadResultsFile and hands the parsed rows to a
 * writer. Most tests start from the same three calls, so an expected string can be traced back to
 * those rows. VCF and BCF files are read back through htslib, which lets one expectation serve all
 * three file types. Checks that need an outside program are skipped where it is not installed.
 */
#include <gtest/gtest.h>
#include <htslib/vcf.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/bed_output.h"
#include "convert/genome_file.h"
#include "convert/rawcnv_output.h"
#include "convert/vcf_output.h"
#include "text_io/input_error.h"
#include "formats/results_file.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::Installed;
using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;
using testing::WriteFile;

// One call of each kind; S1 and S2 share the deletion interval, and S1's duplication comes
// first in the file though it lies on an earlier chromosome.
constexpr const char* kResults =
    "S2\t3\t10\t14\t5\t1000\t5000\t4001\trs10\trs14\t0\t12.25\t12.25\t0.01\n"
    "S1\t3\t10\t14\t5\t1000\t5000\t4001\trs10\trs14\t1\t4.13\t4.13\t0.00120\n"
    "S1\t1\t2\t30\t29\t200\t90000\t89801\trs2\trs30\t3\t3.1\t6.02\t2e-05\n";

// Goes through the results file reader instead of building rows by hand, so the writers get the
// number text and row order that a file yields. The file stays in dir, which must therefore
// outlive the call.
std::vector<ResultRow> Rows(const TempDir& dir, const std::string& text = kResults) {
    WriteFile(dir.file("results.txt"), text);
    return ReadResultsFile(dir.file("results.txt"));
}

TEST(CallOutputTest, BedHasOneZeroBasedLinePerCallInTheOrderOfTheVcfContigs) {
    TempDir dir;
    // A later sample's call that starts before the others on chromosome 3 (bedtools merge
    // refuses a file whose starts go back within a chromosome), and chromosomes 10 and 2,
    // which byte order would put 10 before 2 and the VCF's contigs put 2 before 10.
    const std::vector<ResultRow> rows = Rows(
        dir, std::string(kResults) +
                 "S3\t3\t4\t6\t3\t300\t600\t301\trs4\trs6\t1\t5\t5\t0.0005\n"
                 "S3\t2\t4\t6\t3\t300\t600\t301\trs4\trs6\t1\t5\t5\t0.0005\n"
                 "S3\t10\t4\t6\t3\t300\t600\t301\trs4\trs6\t1\t5\t5\t0.0005\n");
    // The score column is the call score times 100, capped at 1000: 6.02 gives 602, while 12.25
    // would give 1225 and becomes 1000. Starts drop by one and ends stay, so 200-90000 turns into
    // 199-90000. S1 comes before S2 on their shared interval although S2 is first in the file.
    const std::string bed = BedText(rows, "chr");
    EXPECT_EQ(bed,
              "#chrom\tstart\tend\tname\tscore\tstrand\tsvtype\tcn\tmarkers\tfirst_marker\t"
              "last_marker\tlrr_score\tcall_score\tp_value\n"
              "chr1\t199\t90000\tS1\t602\t.\tDUP\t3\t29\trs2\trs30\t3.1\t6.02\t2e-05\n"
              "chr2\t299\t600\tS3\t500\t.\tDEL\t1\t3\trs4\trs6\t5\t5\t0.0005\n"
              "chr3\t299\t600\tS3\t500\t.\tDEL\t1\t3\trs4\trs6\t5\t5\t0.0005\n"
              "chr3\t999\t5000\tS1\t413\t.\tDEL\t1\t5\trs10\trs14\t4.13\t4.13\t0.00120\n"
              "chr3\t999\t5000\tS2\t1000\t.\tDEL\t0\t5\trs10\trs14\t12.25\t12.25\t0.01\n"
              "chr10\t299\t600\tS3\t500\t.\tDEL\t1\t3\trs4\trs6\t5\t5\t0.0005\n");
    WriteFile(dir.file("calls.bed"), bed);
    // bedtools takes its chromosome order from this file, so it needs the same "chr" prefix as the
    // BED.
    WriteFile(dir.file("calls.genome"), GenomeText(rows, {}, "chr"));
    // The text comparison above has already run, so a skip here drops only the bedtools checks.
    if (!Installed("bedtools")) GTEST_SKIP() << "bedtools not installed";
    // bedtools sort by the genome file leaves the order; of lines with the same chromosome and
    // start it keeps no particular one on large files, so only those two columns are compared.
    const auto resorted = RunCommand(
        "bedtools sort -header -g calls.genome -i calls.bed | cut -f1,2", dir.path());
    ASSERT_EQ(resorted.status, 0) << resorted.err;
    EXPECT_EQ(resorted.out, RunCommand("cut -f1,2 calls.bed", dir.path()).out);
    // With -u a line of calls.bed is printed once however many lines it overlaps. Intersecting the
    // file with itself thus gives its six lines, although the S1 and S2 deletions also overlap
    // each other.
    const auto selfSorted = RunCommand(
        "bedtools intersect -sorted -g calls.genome -u -a calls.bed -b calls.bed | wc -l",
        dir.path());
    ASSERT_EQ(selfSorted.status, 0) << selfSorted.err;  // -sorted refuses an unsorted file
    EXPECT_EQ(selfSorted.out, "6\n");
    // Six lines merge into five intervals: the two equal deletions at 999-5000 become one, and
    // S3's 299-600 on chr3 ends too early to join them.
    const auto merged = RunCommand("bedtools merge -i calls.bed", dir.path());
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.out,
              "chr1\t199\t90000\nchr2\t299\t600\nchr3\t299\t600\nchr3\t999\t5000\n"
              "chr10\t299\t600\n");
    // Three one-base queries probe both edges of the chr3 deletion. BED intervals are half-open,
    // so 998-999 is base 999, 999-1000 is base 1000 and 5000-5001 is base 5001.
    const auto covered = RunCommand(
        "printf 'chr3\\t998\\t999\\nchr3\\t999\\t1000\\nchr3\\t5000\\t5001\\n' > q.bed && "
        "bedtools intersect -u -a q.bed -b calls.bed",
        dir.path());
    ASSERT_EQ(covered.status, 0) << covered.err;
    EXPECT_EQ(covered.out, "chr3\t999\t1000\n");  // base 1000 is in, 999 and 5001 are out
}

TEST(CallOutputTest, RawcnvLinesUseTheSixStateNumbering) {
    TempDir dir;
    // Unlike the BED, these lines keep the order of the results file and its one-based starts.
    // Copy numbers 0, 1 and 3 map to states 1, 2 and 5, and conf is the call score: the
    // duplication shows 6.02, not its other score of 3.1.
    EXPECT_EQ(RawcnvText(Rows(dir)),
              "chr3:1000-5000 numsnp=5 length=4001 state1,cn=0 S2 startsnp=rs10 endsnp=rs14 "
              "conf=12.25\n"
              "chr3:1000-5000 numsnp=5 length=4001 state2,cn=1 S1 startsnp=rs10 endsnp=rs14 "
              "conf=4.13\n"
              "chr1:200-90000 numsnp=29 length=89801 state5,cn=3 S1 startsnp=rs2 endsnp=rs30 "
              "conf=6.02\n");
}

// Reads a VCF back through htslib as "CHROM POS ALT END sample:GT:CN:SCORE ..." lines.
std::vector<std::string> VcfRecords(const std::string& path, std::vector<std::string>* samples) {
    htsFile* file = hts_open(path.c_str(), "r");
    EXPECT_NE(file, nullptr);
    // The ASSERT macros return without a value and so do not compile in a function that returns
    // one; hence the EXPECT above and this explicit return.
    if (file == nullptr) return {};
    bcf_hdr_t* header = bcf_hdr_read(file);
    // Names are appended in column order, so the caller passes an empty vector.
    for (int i = 0; i < bcf_hdr_nsamples(header); ++i) samples->push_back(header->samples[i]);
    std::vector<std::string> records;
    bcf1_t* r = bcf_init();
    // htslib allocates these buffers on first use and grows them as needed, with the counters
    // holding their sizes. They are reused from record to record and belong to this function,
    // which frees them once after the loop.
    int32_t *end = nullptr, *gt = nullptr, *cn = nullptr;
    float* score = nullptr;
    int nEnd = 0, nGt = 0, nCn = 0, nScore = 0;
    while (bcf_read(file, header, r) == 0) {
        // The alleles in r->d are filled in only by unpacking; without this call allele[1] below
        // could not be read.
        bcf_unpack(r, BCF_UN_ALL);
        bcf_get_info_int32(header, r, "END", &end, &nEnd);
        bcf_get_genotypes(header, r, &gt, &nGt);
        bcf_get_format_int32(header, r, "CN", &cn, &nCn);
        bcf_get_format_float(header, r, "SCORE", &score, &nScore);
        // htslib keeps positions zero-based, so one is added to get the POS of the text file.
        // allele[0] is REF and allele[1] the first ALT.
        std::string text = std::string(bcf_seqname(header, r)) + " " + std::to_string(r->pos + 1) +
                           " " + r->d.allele[1] + " " + std::to_string(end[0]);
        // Genotypes are stored two per sample, CN and SCORE one per sample: for the second sample,
        // s = 1, the alleles are gt[2] and gt[3] but the copy number is cn[1].
        for (int s = 0; s < bcf_hdr_nsamples(header); ++s) {
            if (bcf_gt_is_missing(gt[2 * s])) {
                text += " .";
                continue;
            }
            char value[32];
            // SCORE is stored in single precision; the six significant digits of %g hide the
            // rounding, so 4.13 prints as 4.13.
            std::snprintf(value, sizeof value, "%g", score[s]);
            text += " " + std::to_string(bcf_gt_allele(gt[2 * s])) + "/" +
                    std::to_string(bcf_gt_allele(gt[2 * s + 1])) + ":" + std::to_string(cn[s]) +
                    ":" + value;
        }
        records.push_back(text);
    }
    std::free(end);
    std::free(gt);
    std::free(cn);
    std::free(score);
    bcf_destroy(r);
    bcf_hdr_destroy(header);
    hts_close(file);
    return records;
}

// The file name's ending selects plain text, compressed VCF or BCF, and the records must read the
// same from each. The two chr3 rows become one record with two genotypes, and the chr1 record
// moves ahead of it.
TEST(CallOutputTest, VcfMergesSharedCallsSortsRecordsAndIndexesCompressedOutput) {
    for (const char* name : {"calls.vcf", "calls.vcf.gz", "calls.bcf"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        // Chromosome 20 has no call; it is listed to show that the header names every contig
        // passed in, not only those with records.
        WriteCallsVcf(Rows(dir), {1, 3, 20}, "", dir.file(name));
        std::vector<std::string> samples;
        EXPECT_EQ(VcfRecords(dir.file(name), &samples),
                  (std::vector<std::string>{"1 199 <DUP> 90000 . 0/1:3:6.02",
                                            "3 999 <DEL> 5000 1/1:0:12.25 0/1:1:4.13"}));
        // Filled by the VcfRecords call above. Columns follow the first appearance in the results
        // file, so S2 precedes S1, and the chr1 record, carried by S1 alone, starts with a missing
        // genotype.
        EXPECT_EQ(samples, (std::vector<std::string>{"S2", "S1"}));
        const std::string path(name);
        // The index type depends on the format: .tbi beside the compressed VCF and .csi beside the
        // BCF.
        if (path.ends_with(".gz")) {
            EXPECT_FALSE(ReadFile(dir.file(path + ".tbi")).empty());
        }
        if (path.ends_with(".bcf")) {
            EXPECT_FALSE(ReadFile(dir.file(path + ".csi")).empty());
        }
        if (path == "calls.vcf") {
            const std::string text = ReadFile(dir.file(name));
            EXPECT_NE(text.find("##fileformat=VCFv4.2\n"), std::string::npos);
            EXPECT_NE(text.find("##contig=<ID=20>\n"), std::string::npos);
            // QUAL is -10 log10 of the carriers' smallest p-value, 0.0012.
            EXPECT_NE(text.find("\n3\t999\t.\tN\t<DEL>\t29.2082\tPASS\tSVTYPE=DEL;END=5000;SVLEN=-"
                                "4001;IMPRECISE;NMARKERS=5;"
                                "FIRST_MARKER=rs10;LAST_MARKER=rs14\tGT:CN:LRRS:SCORE:PV\t"
                                "1/1:0:12.25:12.25:0.01\t0/1:1:4.13:4.13:0.0012\n"),
                      std::string::npos)
                << text;
        }
    }
}

// A record has a single genotype per sample, so a second identical call of S1 cannot be merged
// into the first the way another sample's call would be.
TEST(CallOutputTest, VcfKeepsASampleRepeatedCallAsASecondRecord) {
    TempDir dir;
    const std::string row = "S1\t3\t10\t14\t5\t1000\t5000\t4001\trs10\trs14\t1\t4.5\t4.5\t0.001\n";
    WriteCallsVcf(Rows(dir, row + row), {3}, "chr", dir.file("calls.vcf"));
    std::vector<std::string> samples;
    EXPECT_EQ(VcfRecords(dir.file("calls.vcf"), &samples),
              (std::vector<std::string>{"chr3 999 <DEL> 5000 0/1:1:4.5",
                                        "chr3 999 <DEL> 5000 0/1:1:4.5"}));
}

TEST(CallOutputTest, VcfRefusesACallOnAChromosomeTheMapLacks) {
    TempDir dir;
    // The map has chromosome 3 only, while S1's duplication lies on chromosome 1.
    EXPECT_THROW(WriteCallsVcf(Rows(dir), {3}, "", dir.file("calls.vcf")), InputError);
}

// A marker map not sorted by position gives calls that end before they start; bedtools and
// the VCF index refuse such intervals, so every output refuses the row up front.
TEST(CallOutputTest, EveryOutputRefusesACallThatEndsBeforeItStarts) {
    TempDir dir;
    const std::vector<ResultRow> rows = Rows(
        dir, std::string(kResults) +
                 "S1\t3\t20\t24\t5\t9000\t7000\t-1999\trs20\trs24\t1\t4.5\t4.5\t0.001\n");
    // Takes any callable so that writers with different signatures share one check. ADD_FAILURE is
    // reached only if write returns normally; an exception other than InputError escapes and fails
    // the test.
    const auto refuses = [&](const auto& write) {
        try {
            write();
            ADD_FAILURE() << "no error";
        } catch (const InputError& error) {
            EXPECT_NE(std::string(error.what())
                          .find("sample S1 on chromosome 3 (rs20 to rs24) "
                                "ends at 7000, before its start 9000"),
                      std::string::npos)
                << error.what();
        }
    };
    refuses([&] { BedText(rows, "chr"); });
    refuses([&] { RawcnvText(rows); });
    // Both chromosomes of the rows are listed, so the refusal can come only from the reversed
    // interval, not from a missing contig.
    refuses([&] { WriteCallsVcf(rows, {1, 3}, "", dir.file("calls.vcf.gz")); });
    // The row is refused before any output is created, so no partial file is left.
    EXPECT_FALSE(std::filesystem::exists(dir.file("calls.vcf.gz")));
}

TEST(CallOutputTest, BcftoolsReadsTheVcfAndQueriesItsIndex) {
    if (!Installed("bcftools")) GTEST_SKIP() << "bcftools not installed";
    TempDir dir;
    // Compressed because the region query below needs an index, which the writer makes along with
    // the file.
    WriteCallsVcf(Rows(dir), {1, 3}, "", dir.file("calls.vcf.gz"));
    const auto view = RunCommand("bcftools view -H calls.vcf.gz | wc -l", dir.path());
    ASSERT_EQ(view.status, 0) << view.err;
    EXPECT_EQ(view.out, "2\n");
    // The region 4000-4500 lies inside the deletion but well past its POS of 999. Finding the
    // record shows that the index covers the whole interval up to END and not just the start.
    const auto query = RunCommand(
        "bcftools query -r 3:4000-4500 -f '%CHROM %POS %INFO/SVTYPE %INFO/END %INFO/SVLEN"
        "[ %SAMPLE=%GT:%CN:%LRRS:%SCORE:%PV]\\n' calls.vcf.gz",
        dir.path());
    ASSERT_EQ(query.status, 0) << query.err;
    // The padding base before the first marker (1000) is POS, so END - POS = -SVLEN; the
    // scores and p-values come back as the results file wrote them.
    EXPECT_EQ(query.out,
              "3 999 DEL 5000 -4001 S2=1/1:0:12.25:12.25:0.01 S1=0/1:1:4.13:4.13:0.0012\n");
    // Without a region both records come back in file order, and S2, which has no duplication,
    // reads as ./. on chromosome 1.
    const auto all = RunCommand(
        "bcftools query -f '%CHROM %POS %ALT %INFO/END[ %GT]\\n' calls.vcf.gz", dir.path());
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, "1 199 <DUP> 90000 ./. 0/1\n3 999 <DEL> 5000 1/1 0/1\n");
}

}  // namespace
}  // namespace arraycnv
