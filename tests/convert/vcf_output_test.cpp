/*
 * Sends two result rows with awkward marker names through the results reader and then through both
 * the VCF and the BED writer. The names hold separators, spaces, a percent sign and a NUL.
 * bcftools acts as an independent parser of the VCF, and the BED text must carry the same percent
 * escapes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/bed_output.h"
#include "convert/vcf_output.h"
#include "formats/results_file.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::Installed;
using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;
using testing::WriteFile;

using namespace std::string_literals;

// Marker names a lab's map can hold that split a VCF INFO field, and a NUL.
const std::string kOddNamesResults =
    "S1\t3\t10\t14\t5\t1000\t5000\t4001\trs10;x\tchip,1=a:b\t1\t4.13\t4.13\t0.0012\n"
    "S1\t1\t2\t30\t29\t200\t90000\t89801\t50% gc\tnul\0cut\t3\t3.1\t6.02\t2e-05\n"s;

TEST(VcfOutputFaults, MarkerNameWithSemicolonStaysParsable) {
    if (!Installed("bcftools")) GTEST_SKIP() << "bcftools not installed";
    const TempDir dir;
    WriteFile(dir.file("results.txt"), kOddNamesResults);
    const std::vector<ResultRow> rows = ReadResultsFile(dir.file("results.txt"));
    // The length is explicit because a plain C string would end at the NUL. If the reader dropped
    // the tail, the escape checks below would test nothing.
    ASSERT_EQ(rows[1].lastName, std::string("nul\0cut", 7));
    WriteCallsVcf(rows, {1, 3}, "chr", dir.file("calls.vcf"));
    const auto query = RunCommand(
        "bcftools query -f '%CHROM %INFO/NMARKERS %INFO/FIRST_MARKER %INFO/LAST_MARKER\\n' "
        "calls.vcf",
        dir.path());
    ASSERT_EQ(query.status, 0) << query.err;
    // A warning on stderr fails the test even when bcftools exits with 0.
    EXPECT_EQ(query.err, "");
    // The percent sign is escaped too, so 50% gc becomes 50%25%20gc and cannot be mistaken for an
    // escape.
    EXPECT_EQ(query.out,
              "chr1 29 50%25%20gc nul%00cut\n"
              "chr3 5 rs10%3Bx chip%2C1%3Da%3Ab\n");
    // The BED writes each name as the VCF does.
    const std::string bed = BedText(rows, "chr");
    EXPECT_NE(bed.find("\t29\t50%25%20gc\tnul%00cut\t"), std::string::npos) << bed;
    EXPECT_NE(bed.find("\t5\trs10%3Bx\tchip%2C1%3Da%3Ab\t"), std::string::npos) << bed;
}

}  // namespace
}  // namespace arraycnv
