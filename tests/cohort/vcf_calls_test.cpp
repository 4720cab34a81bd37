/*
 * Tests reading a cohort VCF as calls, and what the other commands make of such a file. The reader
 * gives two views of the same records: one call for each record, and one for each sample whose
 * genotype carries the variant. The first test checks both views directly. The second runs the
 * cohort program to show that filter works on records, that compare and plink-cnv work on
 * carriers, and that merge refuses a VCF.
 */
#include "cohort/vcf_calls.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cohort_test_calls.h"
#include "text_io/input_error.h"

namespace arraycnv {
namespace {

const std::string kHeader =
    "##fileformat=VCFv4.2\n##contig=<ID=chr1>\n#"
    "CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\ta\tb\tc\n";
// A deletion a carries (CN from FORMAT) and b carries on both alleles (CN from GT), and a
// duplication only c carries.
const std::string kRecords =
    "chr1\t9999\tDEL_1\tN\t<DEL>\t40\tPASS\tSVTYPE=DEL;END=20000;NMARKERS=11\tGT:CN\t0/1:1\t1/"
    "1:.\t0/0:2\n"
    "chr1\t49999\tDUP_2\tN\t<DUP>\t.\tPASS\tSVTYPE=DUP;END=52000;NMARKERS=3\tGT:CN\t0/0:2\t./"
    ".:.\t0/1:3\n";

TEST(VcfCalls, RecordsAndTheCarriersOfTheirGenotypes) {
    testing::TempFile file("cohort.vcf");
    const VcfCalls vcf = ReadVcfCalls(file.write(kHeader + kRecords));
    EXPECT_EQ(vcf.header, kHeader);
    ASSERT_EQ(vcf.records.size(), 2u);
    // POS of a symbolic allele is the base before the variant, so POS 9999 means that the deletion
    // starts at 10000. END is already its last base.
    EXPECT_EQ(vcf.records[0].start, 10000);
    EXPECT_EQ(vcf.records[0].end, 20000);
    EXPECT_EQ(vcf.records[0].markers, 11);
    EXPECT_DOUBLE_EQ(vcf.records[0].qual, 40.0);
    // A QUAL of "." is read as NaN and not as 0, so a missing score can be told from a low one.
    EXPECT_TRUE(std::isnan(vcf.records[1].score));
    EXPECT_EQ(vcf.records[1].copies, 3);
    std::vector<std::string> carriers;
    for (const Call& c : vcf.carriers)
        carriers.push_back(c.sample + ":" + std::to_string(c.copies) + ":" + c.type);
    // Carriers come record by record and, within a record, in column order. b has no CN, so its
    // 1/1 on a deletion gives 0 copies. Genotypes 0/0 and ./. yield no carrier.
    EXPECT_EQ(carriers, (std::vector<std::string>{"a:1:DEL", "b:0:DEL", "c:3:DUP"}));
    // Caught by hand and not with EXPECT_THROW, because the message has to be read for the file,
    // the line and the contig.
    try {
        ReadVcfCalls(file.write(
            kHeader + "chrM\t5\t.\tN\t<DEL>\t.\tPASS\tSVTYPE=DEL;END=9\tGT\t0/1\t0/0\t0/0\n"));
        ADD_FAILURE();
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find("cohort.vcf:4: contig chrM is no chromosome"),
                  std::string::npos);
    }
}

TEST(VcfCalls, FilterKeepsRecordsCompareAndPlinkTakeCarriersMergeRefuses) {
    testing::TempDir dir;
    testing::WriteFile(dir.file("cohort.vcf"), kHeader + kRecords);
    // b's calls: the deletion (10-20 kb, markers 10-20) and a deletion the VCF lacks.
    testing::WriteFile(dir.file("b.txt"), testing::ResultsLine("b", "1", 10, 20, 0) +
                                              testing::ResultsLine("b", "1", 90, 99, 1));
    const auto filtered = testing::RunCohort("filter --min-markers 5 cohort.vcf", dir.path());
    // Only the first record has 5 markers or more. It must come out as the same text it went in
    // as, with its genotypes, below the unchanged header.
    EXPECT_EQ(filtered.out, kHeader + kRecords.substr(0, kRecords.find('\n') + 1)) << filtered.err;
    const auto compared = testing::RunCohort("compare cohort.vcf b.txt", dir.path());
    // For b the VCF holds 1 call and the results file 2; one pair matches, which leaves 0 and 1
    // unmatched. Over all samples it is 3 against 2 with one match, which leaves 2 and 1, since a
    // and c have no calls in b.txt.
    EXPECT_NE(compared.out.find("\nb\t1\t2\t1\t1\t0\t1\t"), std::string::npos) << compared.out;
    EXPECT_NE(compared.out.find("\n#all\t3\t2\t1\t1\t2\t1\t"), std::string::npos) << compared.out;
    ASSERT_EQ(testing::RunCohort("plink-cnv cohort.vcf -o p", dir.path()).status, 0);
    // The record's QUAL becomes the SCORE of each of its carriers, and a missing one is written as
    // 0, as for c.
    EXPECT_EQ(testing::ReadFile(dir.file("p.cnv")),
              "FID\tIID\tCHR\tBP1\tBP2\tTYPE\tSCORE\tSITES\na\ta\t1\t10000\t20000\t1\t40\t11\n"
              "b\tb\t1\t10000\t20000\t0\t40\t11\nc\tc\t1\t50000\t52000\t3\t0\t3\n");
    const auto merged = testing::RunCohort("merge cohort.vcf", dir.path());
    EXPECT_EQ(merged.status, 1);
    EXPECT_NE(merged.err.find("cohort.vcf is a VCF: merge needs a results file or calls table"),
              std::string::npos)
        << merged.err;
}

}  // namespace
}  // namespace arraycnv
