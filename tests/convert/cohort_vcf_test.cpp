/*
 * Checks how a sample file is read into a cohort and how that cohort changes the VCF written from
 * a set of calls. The first tests feed ReadCohort small texts in each accepted layout, then faulty
 * ones whose error messages must name the file. The later tests share one set of calls and one QC
 * table: they read a cohort, pass it to WriteCallsVcf and compare genotypes, counts and filters
 * through bcftools. The last test runs the built command-line tool and compares its BED and VCF
 * with bedtools.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/cohort_samples.h"
#include "convert/vcf_output.h"
#include "text_io/input_error.h"
#include "formats/results_file.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::Installed;
using testing::RunCommand;
using testing::TempDir;
using testing::TempFile;
using testing::WriteFile;

// Flattens a cohort into one line so a case can state its expectation as a string: "qc A+M B-"
// means the file carried QC, A was called and is M, B was not called. A sex of 0 stands for none
// and prints nothing.
std::string Described(const Cohort& cohort) {
    std::string text = cohort.carriesQc ? "qc" : "list";
    for (const CohortSample& s : cohort.samples)
        text += " " + s.id + (s.called ? "+" : "-") + (s.sex ? std::string(1, s.sex) : "");
    return text;
}

TEST(ReadCohort, TakesAQcTableQualityLinesOrASampleList) {
    // Between them the cases cover pass values in any case, Windows line ends with a blank line,
    // and lists split at any whitespace, where one line may hold two samples. In quality lines
    // without a header, 0 with 0.499999 passes, while -0.1 with 0.5 or nan fails. Sex U and NA
    // both read as no sex.
    const struct {
        const char* text;
        const char* cohort;
    } cases[] = {
        {"sample\tcalls\tPass\nA\t3\tyes\nB\t0\tFAIL\nC\t1\t1\n", "qc A+ B- C+"},
        {"id\tqc\r\nA\tpass\r\n\r\nB\tfailed\r\n", "qc A+ B-"},
        {"A\t0.01\t0.2\nB\t-0.1\t0.5\nC\tnan\t-nan\nD\t0\t0.499999\n", "qc A+ B- C- D+"},
        {"a.txt A\nb.txt\tB c.txt C\n", "list A+ B+ C+"},
        {"sample\tSex\tQC\nA\tM\tpass\nB\tU\tfail\nC\tF\tpass\n", "qc A+M B- C+F"},
        // The caller's QC table of a reference without X.
        {"sample\tsex\tQC\nA\tNA\tpass\n", "qc A+"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        WriteFile(dir.file("samples"), c.text);
        EXPECT_EQ(Described(ReadCohort(dir.file("samples"))), c.cohort) << c.text;
    }
}

TEST(ReadCohort, RefusesWhatItCannotTrustNamingFileAndLine) {
    // Where a line is at fault the fragment begins with its number. An empty file has no such
    // line, so its message carries none.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "lists no sample"},
        {"a.txt A\nb.txt\n", ":2: intensity file b.txt has no sample ID after it"},
        {"a.txt A\nb.txt A\n", ":2: sample A is listed twice"},
        {"id\tpass\nA\tmaybe\n", ":2: pass value 'maybe' is none of"},
        {"id\tsex\tpass\nA\tmale\tpass\n", ":2: sex value 'male' is none of M, F, U, NA"},
        {"id\tpass\nA\n", ":2: 1 fields where the header has 2"},
        {"id\tpass\n\tpass\n", ":2: has no sample ID in its first field"},
        {"A\t0.01\t0.2\nB\t0.3\n", ":2: not a quality line"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        WriteFile(dir.file("samples"), c.text);
        try {
            ReadCohort(dir.file("samples"));
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const InputError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            // The path is checked apart from the fragment, since it differs from run to run.
            EXPECT_NE(std::string(error.what()).find(dir.file("samples")), std::string::npos);
        }
    }
    // A file that cannot be opened raises the same error type as one with bad content.
    EXPECT_THROW(ReadCohort(dir.file("absent")), InputError);
}

TEST(VcfOutputFaults, QcTableWithoutPassColumnSaysWhatIsMissing) {
    // Headers of QC tables whose pass column is named otherwise, or is missing: read as a
    // sample list, their samples went missing with a message about intensity files.
    const char* const headers[] = {
        "sample\tLRR_median\tLRR_robust_SD\tLRR_SD\tsex\tcalls\tstatus\n",
        "Sample_ID\tsex\n",
        "ID\tcalls\tok\n",
    };
    // One file serves all headers, rewritten on each round.
    const TempFile samples("qc.tsv");
    for (const char* header : headers) {
        try {
            ReadCohort(samples.write(std::string(header) + "A\t0.01\t0.2\t0.2\tM\t3\tpass\n"));
            ADD_FAILURE() << "no error for " << header;
        } catch (const InputError& error) {
            EXPECT_NE(std::string(error.what())
                          .find("Sample file " + samples.path() +
                                ":1: the header of a QC table names no pass column (pass, "
                                "passed, qc_pass or qc, any case)"),
                      std::string::npos)
                << error.what();
        }
    }
}

// Five samples: S1 and S2 share a deletion (same markers); S3 has a deletion overlapping it
// with other end markers; S4 failed QC but has a call of its own; S5 has no call.
constexpr const char* kCohortResults =
    "S1\t3\t10\t14\t5\t1000\t5000\t4001\trs10\trs14\t1\t6.5\t6.5\t0.001\n"
    "S2\t3\t10\t14\t5\t1000\t5000\t4001\trs10\trs14\t0\t12.25\t12.25\t0.01\n"
    "S3\t3\t12\t20\t9\t3000\t9000\t6001\trs12\trs20\t1\t4.5\t4.5\t0.02\n"
    "S4\t1\t2\t30\t29\t200\t90000\t89801\trs2\trs30\t3\t3.1\t6.02\t2e-05\n";
// S5 appears here but in no result row, so only this table can give it a column in the VCF.
constexpr const char* kQcTable = "sample\tpass\nS1\tpass\nS2\tpass\nS3\tpass\nS4\tfail\nS5\tpass\n";

TEST(CohortVcf, GenotypesCountsQualAndFiltersAsBcftoolsReadsThem) {
    if (!Installed("bcftools")) GTEST_SKIP() << "bcftools not installed";
    TempDir dir;
    WriteFile(dir.file("results.txt"), kCohortResults);
    WriteFile(dir.file("qc.tsv"), kQcTable);
    // The settings below hold a pointer to this cohort, so it must stay alive until WriteCallsVcf
    // returns.
    const Cohort cohort = ReadCohort(dir.file("qc.tsv"));
    WriteCallsVcf(ReadResultsFile(dir.file("results.txt")), {1, 3}, "chr", dir.file("calls.vcf.gz"),
                  CohortVcfSettings{&cohort, 0.001});
    // AC counts alternate alleles and AN the known ones. At chr3 999, S1's 0/1 and S2's 1/1 give
    // AC 3, and with S5's 0/0 three known samples give AN 6, so AF is 0.5. At chr3 2999 only S3
    // and S5 are known: AC 1, AN 4, AF 0.25. The -H option adds a heading line, which the
    // comparison cuts off.
    const auto query = RunCommand(
        "bcftools query -H -f '%CHROM %POS %QUAL %FILTER %AC %AN %AF[ %GT:%CN]\\n' calls.vcf.gz",
        dir.path());
    ASSERT_EQ(query.status, 0) << query.err;
    // chr1: only S4 (failed QC) carries it, the other four are 0/0. chr3 999: S1 and S2
    // share it, S3's overlapping deletion leaves S3 unknown there, and S4 was not called;
    // QUAL from S1's 0.001, which --max-p 0.001 lets pass (in single precision, 0.001 is
    // above the double 0.001). chr3 2999: S1 and S2 overlap it, so S3 and S5 count; its only
    // p-value, 0.02, is above --max-p.
    EXPECT_EQ(query.out.substr(query.out.find('\n') + 1),
              "chr1 199 46.9897 FailedQC 1 10 0.1 0/0:2 0/0:2 0/0:2 0/1:3 0/0:2\n"
              "chr3 999 30 PASS 3 6 0.5 0/1:1 1/1:0 ./.:. ./.:. 0/0:2\n"
              "chr3 2999 16.9897 HighP 1 4 0.25 ./.:. ./.:. 0/1:1 ./.:. 0/0:2\n");
    // The plugin recomputes the three tags from the genotypes, then the second query prints the
    // tags as written. The output is thus two blocks in a row that must be equal.
    const auto filled = RunCommand(
        "bcftools +fill-tags calls.vcf.gz -- -t AC,AN,AF | bcftools query -f '%AC %AN %AF\\n' && "
        "bcftools query -f '%AC %AN %AF\\n' calls.vcf.gz",
        dir.path());
    ASSERT_EQ(filled.status, 0) << filled.err;
    const std::string& both = filled.out;
    // Splitting in the middle works because equal blocks have equal length; blocks of different
    // length would be cut in the wrong place and fail the comparison.
    EXPECT_EQ(both.substr(0, both.size() / 2), both.substr(both.size() / 2)) << both;
    const auto header = RunCommand("bcftools view -h calls.vcf.gz | grep '^##FILTER'", dir.path());
    EXPECT_NE(header.out.find("##FILTER=<ID=FailedQC,"), std::string::npos) << header.out;
    // The threshold given in the settings is written into the filter's description, so a reader of
    // the VCF can see which limit was applied.
    EXPECT_NE(header.out.find("##FILTER=<ID=HighP,Description=\"Smallest p-value of the carriers "
                              "(that passed QC, where any did) above 0.001\">"),
              std::string::npos)
        << header.out;
}

TEST(CohortVcf, RefusesACallOfASampleTheListLacks) {
    TempDir dir;
    WriteFile(dir.file("results.txt"), kCohortResults);
    // S4 is left out although the results hold a call for it on chromosome 1. Both chromosomes are
    // passed below, so the sample is the only ground for refusal.
    WriteFile(dir.file("list"), "a S1\nb S2\nc S3\n");
    const Cohort cohort = ReadCohort(dir.file("list"));
    EXPECT_THROW(WriteCallsVcf(ReadResultsFile(dir.file("results.txt")), {1, 3}, "chr",
                               dir.file("calls.vcf"), CohortVcfSettings{&cohort}),
                 InputError);
    // The refusal must come before the output file is created.
    EXPECT_FALSE(std::filesystem::exists(dir.file("calls.vcf")));
}

// The tool's BED and VCF name chromosomes alike by default, so each finds every call of the
// other.
TEST(CohortVcf, BedtoolsIntersectOfTheToolsBedAndVcfFindsEveryCall) {
    if (!Installed("bedtools")) GTEST_SKIP() << "bedtools not installed";
    // The build supplies the directory as a macro, so the test runs the tool from this build and
    // not one found on the path.
    const std::string tool = std::string(ARRAYCNV_BIN_DIR) + "/convert/arraycnv-convert";
    TempDir dir;
    WriteFile(dir.file("results.txt"), kCohortResults);
    WriteFile(dir.file("qc.tsv"), kQcTable);
    std::string map = "Name\tChr\tPosition\tPFB\n";
    // The last marker lies at 30 * 3000 = 90000, the end of S4's duplication.
    for (int i = 1; i <= 30; ++i)
        map += "rs" + std::to_string(i) + "\t1\t" + std::to_string(i * 3000) + "\t0.5\n";
    // On chromosome 3 the last marker lies at 30 * 300 = 9000, the end of S3's deletion. Names
    // start at rs101 to stay distinct from those on chromosome 1.
    for (int i = 1; i <= 30; ++i)
        map += "rs" + std::to_string(100 + i) + "\t3\t" + std::to_string(i * 300) + "\t0.5\n";
    WriteFile(dir.file("map.pfb"), map);
    // Neither command is given a chromosome prefix, so the defaults are what is compared. The &&
    // makes a failure of either one show in the status.
    const auto made = RunCommand(
        tool + " bed results.txt -o calls.bed && " + tool +
            " vcf-out -m map.pfb --samples qc.tsv results.txt -o calls.vcf",
        dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    // The BED has one line per call, so all four must be found.
    const auto fromBed = RunCommand("bedtools intersect -u -a calls.bed -b calls.vcf | wc -l",
                                    dir.path());
    ASSERT_EQ(fromBed.status, 0) << fromBed.err;
    EXPECT_EQ(fromBed.out, "4\n");
    // The VCF has three records for the four calls, because S1 and S2 share one.
    const auto fromVcf = RunCommand("bedtools intersect -u -a calls.vcf -b calls.bed | wc -l",
                                    dir.path());
    ASSERT_EQ(fromVcf.status, 0) << fromVcf.err;
    EXPECT_EQ(fromVcf.out, "3\n");
}

}  // namespace
}  // namespace arraycnv
