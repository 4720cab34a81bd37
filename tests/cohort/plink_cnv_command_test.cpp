/*
 * Tests the conversion of calls into PLINK's .cnv, .fam and .cnv.map files. The fixture writes
 * four calls of two samples and a .fam of three people, and each test runs the plink-cnv command
 * on them in a temporary directory. One test compares the files written byte for byte, one lets
 * PLINK itself load them where it is installed, and one checks that calls of a sample unknown to
 * the .fam are refused.
 */
#include "cohort/plink_cnv_command.h"

#include <gtest/gtest.h>

#include "cohort_test_calls.h"

namespace arraycnv {
namespace {

using testing::ResultsLine;

class PlinkCnvTool : public ::testing::Test {
protected:
    // The calls cover the cases the conversion has to tell apart: one with a score of its own, a
    // gain, a call on X and a chromosome spelled with "chr". In the .fam s2 has sex code 1, male,
    // which makes his 2 copies of X a gain, and s3 has no calls at all.
    void SetUp() override {
        testing::WriteFile(dir.file("calls.txt"), ResultsLine("s1", "1", 10, 19, 1, "12.5") +
                                                      ResultsLine("s2", "1", 15, 30, 3) +
                                                      ResultsLine("s2", "X", 4, 9, 2) +
                                                      ResultsLine("s1", "chr2", 5, 8, 0));
        testing::WriteFile(dir.file("cohort.fam"), "f1 s1 0 0 1 2\nf1 s2 0 0 1 1\nf2 s3 0 0 2 1\n");
    }
    testing::TempDir dir;
};

TEST_F(PlinkCnvTool, WritesCnvFamAndMapWithFamiliesFromTheFam) {
    const auto r = testing::RunCohort("plink-cnv --fam cohort.fam calls.txt -o out", dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    // The rows keep the order of the calls file, so X, written as 23, comes before chromosome 2.
    // SITES is the number of markers: 10 to 19 makes 10.
    EXPECT_EQ(testing::ReadFile(dir.file("out.cnv")),
              "FID\tIID\tCHR\tBP1\tBP2\tTYPE\tSCORE\tSITES\n"
              "f1\ts1\t1\t10000\t19000\t1\t12.5\t10\n"
              "f1\ts2\t1\t15000\t30000\t3\t9\t16\n"
              "f1\ts2\t23\t4000\t9000\t3\t9\t6\n"  // a male's X gain to 2 copies
              "f1\ts1\t2\t5000\t8000\t0\t9\t4\n");
    // s3 stays in the .fam although no call is his, since the people come from the file given and
    // not from the calls.
    EXPECT_EQ(testing::ReadFile(dir.file("out.fam")),
              "f1 s1 0 0 1 2\nf1 s2 0 0 1 1\nf2 s3 0 0 2 1\n");
    // The map holds both ends of every call as markers, sorted by chromosome and position, unlike
    // the .cnv. PLINK looks the ends of a segment up here, so four calls with distinct ends need
    // eight rows.
    EXPECT_EQ(
        testing::ReadFile(dir.file("out.cnv.map")),
        "1\tp1-10000\t0\t10000\n1\tp1-15000\t0\t15000\n1\tp1-19000\t0\t19000\n1\tp1-"
        "30000\t0\t30000\n"
        "2\tp2-5000\t0\t5000\n2\tp2-8000\t0\t8000\n23\tp23-4000\t0\t4000\n23\tp23-9000\t0\t9000\n");
    // Without a .fam the samples with calls make it, each its own family.
    ASSERT_EQ(testing::RunCohort("plink-cnv calls.txt -o bare", dir.path()).status, 0);
    // Sex 0 and phenotype -9 are PLINK's codes for unknown and missing, as the calls alone tell
    // neither.
    EXPECT_EQ(testing::ReadFile(dir.file("bare.fam")), "s1 s1 0 0 0 -9\ns2 s2 0 0 0 -9\n");
}

TEST_F(PlinkCnvTool, PlinkReadsTheFiles) {
    if (!testing::Installed("plink1")) GTEST_SKIP() << "PLINK 1.07 (plink1) is not installed";
    ASSERT_EQ(testing::RunCohort("plink-cnv --fam cohort.fam calls.txt -o out", dir.path()).status,
              0);
    // --cfile takes the common stem and reads all three files. The calls of s1 and s2 on
    // chromosome 1 overlap, which the check allows because they belong to different people.
    const auto r = testing::RunCommand(
        "plink1 --noweb --cfile out --cnv-check-no-overlap --out check", dir.path());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const std::string log = testing::ReadFile(dir.file("check.log"));
    // PLINK drops a segment it cannot place without failing, so the log has to confirm that all
    // four were mapped.
    EXPECT_NE(log.find("4 of 4 mapped as valid segments"), std::string::npos) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

TEST_F(PlinkCnvTool, RefusesCallsOfSamplesTheFamLacks) {
    testing::WriteFile(dir.file("short.fam"), "f1 s1 0 0 1 2\n");
    const auto r = testing::RunCohort("plink-cnv --fam short.fam calls.txt -o out", dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("calls.txt:2: sample s2 is not in the sample file"), std::string::npos)
        << r.err;
    // The refusal must come before any output, so that no .cnv with only part of the calls is left
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.cnv")));
    EXPECT_EQ(testing::RunCohort("plink-cnv calls.txt", dir.path()).status, 1);  // no -o
}

}  // namespace
}  // namespace arraycnv
