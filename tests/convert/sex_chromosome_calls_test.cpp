#include <gtest/gtest.h>

#include <string>

#include "convert/bed_output.h"
#include "convert/cohort_samples.h"
#include "convert/rawcnv_output.h"
#include "convert/vcf_output.h"
#include "store/chromosome_number.h"
#include "formats/results_file.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;
using testing::WriteFile;

// A female's one-copy loss of X, a male's gain of X (two copies of his one), his loss of X
// and his gain of Y, and an autosomal duplication: the type column holds the absolute copy
// number on X and Y.
constexpr const char* kResults =
    "F1\tX\t10\t14\t5\t1000\t5000\t4001\trsX10\trsX14\t1\t4.1\t4.1\t0.001\n"
    "M1\tX\t30\t39\t10\t3000000\t3900000\t900001\trsX30\trsX39\t2\t5\t5\t0.0001\n"
    "M1\tchrX\t50\t54\t5\t5000000\t5400000\t400001\trsX50\trsX54\t0\t8\t8\t0.01\n"
    "M1\tY\t3\t9\t7\t3000\t9000\t6001\trsY3\trsY9\t2\t4.5\t4.5\t0.002\n"
    "F1\t1\t2\t30\t29\t200\t90000\t89801\trs2\trs30\t3\t3.1\t6.02\t2e-05\n";

class SexChromosomeCalls : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir.file("results.txt"), kResults);
        rows = ReadResultsFile(dir.file("results.txt"));
    }
    TempDir dir;
    std::vector<ResultRow> rows;
};

// Fewer copies than the normal count is a deletion, more a duplication, whatever that count:
// a male's two copies of X are a gain.
TEST_F(SexChromosomeCalls, BedAndRawcnvCarryTheAbsoluteCopyNumber) {
    EXPECT_EQ(BedText(rows, "chr"),
              "#chrom\tstart\tend\tname\tscore\tstrand\tsvtype\tcn\tmarkers\tfirst_marker\t"
              "last_marker\tlrr_score\tcall_score\tp_value\n"
              "chr1\t199\t90000\tF1\t602\t.\tDUP\t3\t29\trs2\trs30\t3.1\t6.02\t2e-05\n"
              "chrX\t999\t5000\tF1\t410\t.\tDEL\t1\t5\trsX10\trsX14\t4.1\t4.1\t0.001\n"
              "chrX\t2999999\t3900000\tM1\t500\t.\tDUP\t2\t10\trsX30\trsX39\t5\t5\t0.0001\n"
              "chrX\t4999999\t5400000\tM1\t800\t.\tDEL\t0\t5\trsX50\trsX54\t8\t8\t0.01\n"
              "chrY\t2999\t9000\tM1\t450\t.\tDUP\t2\t7\trsY3\trsY9\t4.5\t4.5\t0.002\n");
    EXPECT_EQ(BedText(rows, "").substr(BedText(rows, "").find("\nX\t"), 8), "\nX\t999\t5");
    const std::string rawcnv = RawcnvText(rows);
    EXPECT_NE(rawcnv.find("chrX:3000000-3900000 numsnp=10 length=900001 state3,cn=2 M1 "),
              std::string::npos)
        << rawcnv;
    EXPECT_NE(rawcnv.find("chrX:5000000-5400000 numsnp=5 length=400001 state1,cn=0 M1 "),
              std::string::npos);
    EXPECT_NE(rawcnv.find("chrY:3000-9000 numsnp=7 length=6001 state3,cn=2 M1 "),
              std::string::npos);
}

// Contigs X and Y after the autosomes; a call against a male's one copy has a haploid GT, and
// in a VCF of the run a sample without the call is missing on X and Y (its normal copy count
// is its sex's), while on autosomes it is 0/0 with two copies.
TEST_F(SexChromosomeCalls, VcfNamesXAndYAndGivesHaploidCallsOneAllele) {
    WriteFile(dir.file("samples.list"), "f1.txt F1\nm1.txt M1\n");
    const Cohort cohort = ReadCohort(dir.file("samples.list"));
    WriteCallsVcf(rows, {1, kChromosomeX, kChromosomeY}, "chr", dir.file("calls.vcf"),
                  CohortVcfSettings{&cohort});
    const std::string text = ReadFile(dir.file("calls.vcf"));
    EXPECT_NE(text.find("##contig=<ID=chr1>\n##contig=<ID=chrX>\n##contig=<ID=chrY>\n"),
              std::string::npos)
        << text;
    const std::string records = text.substr(text.find("\nchr1\t") + 1);
    const char* const expected[] = {
        "chr1\t199\t.\tN\t<DUP>\t46.9897\tPASS\tSVTYPE=DUP;END=90000;SVLEN=89801;IMPRECISE;"
        "NMARKERS=29;FIRST_MARKER=rs2;LAST_MARKER=rs30;AC=1;AN=4;AF=0.25\tGT:CN:LRRS:SCORE:PV\t"
        "0/1:3:3.1:6.02:2e-05\t0/0:2:.:.:.\n",
        "chrX\t999\t.\tN\t<DEL>\t30\tPASS\tSVTYPE=DEL;END=5000;SVLEN=-4001;IMPRECISE;NMARKERS=5;"
        "FIRST_MARKER=rsX10;LAST_MARKER=rsX14;AC=1;AN=2;AF=0.5\tGT:CN:LRRS:SCORE:PV\t"
        "0/1:1:4.1:4.1:0.001\t./.:.:.:.:.\n",
        "chrX\t2999999\t.\tN\t<DUP>\t40\tPASS\tSVTYPE=DUP;END=3900000;SVLEN=900001;IMPRECISE;"
        "NMARKERS=10;FIRST_MARKER=rsX30;LAST_MARKER=rsX39;AC=1;AN=1;AF=1\tGT:CN:LRRS:SCORE:PV\t"
        "./.:.:.:.:.\t1:2:5:5:0.0001\n",
        "chrY\t2999\t.\tN\t<DUP>\t26.9897\tPASS\tSVTYPE=DUP;END=9000;SVLEN=6001;IMPRECISE;NMARKERS="
        "7;"
        "FIRST_MARKER=rsY3;LAST_MARKER=rsY9;AC=1;AN=1;AF=1\tGT:CN:LRRS:SCORE:PV\t./.:.:.:.:.\t"
        "1:2:4.5:4.5:0.002\n",
    };
    for (const char* record : expected)
        EXPECT_NE(records.find(record), std::string::npos) << record << "\n" << records;
    // A male's X deletion, not known to be haploid from the row alone, stays diploid.
    EXPECT_NE(
        records.find("FIRST_MARKER=rsX50;LAST_MARKER=rsX54;AC=2;AN=2;AF=1\tGT:CN:LRRS:SCORE:PV\t"
                     "./.:.:.:.:.\t1/1:0:8:8:0.01\n"),
        std::string::npos)
        << records;
    // Records in contig order: X's after chromosome 1's, Y's last.
    EXPECT_LT(records.find("chr1\t"), records.find("chrX\t"));
    EXPECT_LT(records.rfind("chrX\t"), records.find("chrY\t"));

    TempDir bcfDir;
    WriteCallsVcf(rows, {1, kChromosomeX, kChromosomeY}, "chr", bcfDir.file("calls.bcf"));
    const auto query = RunCommand(
        "command -v bcftools >/dev/null || exit 77; bcftools query -r chrY "
        "-f '%CHROM %POS %INFO/SVTYPE[ %SAMPLE=%GT:%CN]\\n' calls.bcf",
        bcfDir.path());
    if (query.status == 77) GTEST_SKIP() << "bcftools not installed";
    ASSERT_EQ(query.status, 0) << query.err;
    EXPECT_EQ(query.out, "chrY 2999 DUP F1=./.:. M1=1:2\n");
}

// With the samples' sexes (a QC table's sex column) the normal copy number of a sample without
// the call is known on X and Y too: a female's X two copies, a male's X one outside the
// pseudo-autosomal ranges (haploid 0) and two inside, his Y one; a female has no Y to
// genotype. A male's X loss is then haploid as well.
TEST_F(SexChromosomeCalls, CohortVcfGivesNonCarriersTheNormalCopiesOfTheirSex) {
    WriteFile(dir.file("results.txt"),
              std::string(kResults) +
                  "F1\tX\t2\t4\t3\t100000\t200000\t100001\trsX2\trsX4\t3\t5\t5\t0.001\n");
    rows = ReadResultsFile(dir.file("results.txt"));
    WriteFile(dir.file("qc.tsv"), "sample\tsex\tQC\nF1\tF\tpass\nM1\tM\tpass\n");
    const Cohort cohort = ReadCohort(dir.file("qc.tsv"));
    WriteCallsVcf(rows, {1, kChromosomeX, kChromosomeY}, "chr", dir.file("calls.vcf"),
                  CohortVcfSettings{&cohort});
    const std::string text = ReadFile(dir.file("calls.vcf"));
    const char* const expected[] = {
        // in PAR1: the male's two copies
        "LAST_MARKER=rsX4;AC=1;AN=4;AF=0.25\tGT:CN:LRRS:SCORE:PV\t0/1:3:5:5:0.001\t0/0:2:.:.:.\n",
        // the female's loss below PAR1: the male's one copy
        "LAST_MARKER=rsX14;AC=1;AN=3;AF=0.333333\tGT:CN:LRRS:SCORE:PV\t0/"
        "1:1:4.1:4.1:0.001\t0:1:.:.:.\n",
        "LAST_MARKER=rsX39;AC=1;AN=3;AF=0.333333\tGT:CN:LRRS:SCORE:PV\t0/"
        "0:2:.:.:.\t1:2:5:5:0.0001\n",
        "LAST_MARKER=rsX54;AC=1;AN=3;AF=0.333333\tGT:CN:LRRS:SCORE:PV\t0/0:2:.:.:.\t1:0:8:8:0.01\n",
        "LAST_MARKER=rsY9;AC=1;AN=1;AF=1\tGT:CN:LRRS:SCORE:PV\t./.:.:.:.:.\t1:2:4.5:4.5:0.002\n",
    };
    for (const char* record : expected)
        EXPECT_NE(text.find(record), std::string::npos) << record << "\n" << text;
}

TEST_F(SexChromosomeCalls, VcfRefusesAnXCallWhenTheMapHasNoX) {
    try {
        WriteCallsVcf(rows, {1}, "chr", dir.file("calls.vcf"));
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "Results row of sample F1 lies on chromosome X, which the marker "
                      "map does not hold (X and Y markers are read from the .sexchr.pfb"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace arraycnv
