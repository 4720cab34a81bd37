/*
 * Turns small VCF texts into marker maps with WriteVcfSiteMap and compares the written map, the
 * summary counts and the error messages. The records cover the sources of a marker's frequency in
 * turn: genotypes, then the mean BAF, then unknown, with probes set apart.
 */
#include "vcf/vcf_site_map.h"

#include <gtest/gtest.h>

#include <string>

#include "text_io/input_error.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// BAF is declared but LRR is not; the maps below are made without it.
constexpr const char* kHeader =
    "##fileformat=VCFv4.2\n##contig=<ID=chr1>\n##contig=<ID=chrX>\n"
    "##FORMAT=<ID=GT,Number=1,Type=String,Description=\"Genotype\">\n"
    "##FORMAT=<ID=BAF,Number=1,Type=Float,Description=\"B Allele Frequency\">\n"
    "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tA\tB\tC\n";

// The message of the InputError that WriteVcfSiteMap throws on the VCF text, "" for none.
std::string ErrorOf(const TempDir& dir, const std::string& text) {
    // Successive calls overwrite the same in.vcf, so a case leaves nothing for the next.
    WriteFile(dir.file("in.vcf"), text);
    try {
        WriteVcfSiteMap(dir.file("in.vcf"), dir.file("map.pfb"), "BAF", false);
    } catch (const InputError& error) {
        return error.what();
    }
    return "";
}

TEST(VcfSiteMap, FrequenciesComeFromGenotypesElseMeanBaf) {
    TempDir dir;
    WriteFile(dir.file("in.vcf"),
              std::string(kHeader) +
                  // BAF follows ALT: 5 of 6 alleles.
                  "chr1\t100\trs1\tA\tG\t.\t.\t.\tGT:BAF\t0/1:0.5\t1/1:0.99\t1/1:1\n"
                  // BAF follows REF: the REF frequency, 5 of 6.
                  "chr1\t200\trs2\tA\tG\t.\t.\t.\tGT:BAF\t0/0:0.99\t0/0:1\t0/1:0.5\n"
                  // No call: the mean of the BAF given.
                  "chr1\t300\trs3\tA\tG\t.\t.\t.\tGT:BAF\t./.:0.25\t./.:0.5\t./.:.\n"
                  // Neither: unknown, and a record without ID is named CHROM:POS.
                  "chr1\t400\t.\tA\tG\t.\t.\t.\tGT:BAF\t./.:.\t./.:.\t./.:nan\n"
                  // A probe measures no B allele, whatever its genotypes say.
                  "chr1\t500\tcn5\tA\tG\t.\t.\t.\tGT:BAF\t0/1:0.5\t0/1:0.5\t0/1:0.5\n"
                  // A haploid call counts one allele: 2 of 3.
                  "chrX\t600\trsX\tA\tG\t.\t.\t.\tGT:BAF\t1:1\t0:0\t1:1\n");
    const VcfSiteMapSummary summary = WriteVcfSiteMap(dir.file("in.vcf"), dir.file("map.pfb"),
                                                      "BAF", false);
    // For rs1 the calls 0/1, 1/1 and 1/1 hold 1 + 2 + 2 = 5 ALT alleles of 6. For rs3 the missing
    // third value is left out of the mean: (0.25 + 0.5) / 2 = 0.375. An unknown frequency is
    // written as -1 and a probe as 2, both outside the range of a real frequency.
    EXPECT_EQ(ReadFile(dir.file("map.pfb")),
              "Name\tChr\tPosition\tPFB\n"
              "rs1\tchr1\t100\t0.8333333333333334\n"
              "rs2\tchr1\t200\t0.8333333333333334\n"
              "rs3\tchr1\t300\t0.375\n"
              "chr1:400\tchr1\t400\t-1\n"
              "cn5\tchr1\t500\t2\n"
              "rsX\tchrX\t600\t0.6666666666666666\n");
    EXPECT_EQ(summary.samples, 3);
    EXPECT_EQ(summary.records, 6);
    // The next four counts split the six records by source: rs1, rs2 and rsX, then rs3, chr1:400
    // and cn5. The unnamed count overlaps them, as chr1:400 is also the unknown one.
    EXPECT_EQ(summary.fromGenotypes, 3);
    EXPECT_EQ(summary.fromBaf, 1);
    EXPECT_EQ(summary.unknown, 1);
    EXPECT_EQ(summary.probes, 1);
    EXPECT_EQ(summary.unnamed, 1);
}

TEST(VcfSiteMap, RefusesWhatNoMapCanBeMadeFrom) {
    TempDir dir;
    // Has a sample column but no FORMAT declarations, so there is nothing to take a frequency
    // from.
    const std::string noSignal =
        "##fileformat=VCFv4.2\n##contig=<ID=1>\n"
        "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tA\n"
        "1\t1\trs1\tA\tG\t.\t.\t.\t.\t.\n";
    const std::pair<std::string, std::string> cases[] = {
        {noSignal, "in.vcf declares neither FORMAT/GT nor a FORMAT/BAF field of type Float"},
        {std::string(kHeader) + "chr1\t700\trs 7\tA\tG\t.\t.\t.\tGT\t0/0\t0/0\t0/0\n",
         "in.vcf: record at chr1:700 has an ID with white space"},
        {std::string(kHeader) + "chr1\t800\t" + std::string(1001, 'r') +
             "\tA\tG\t.\t.\t.\tGT\t0/0\t0/0\t0/0\n",
         "record at chr1:800 has an ID of 1001 characters"},
    };
    // The call after << runs just when the check fails, to show the actual message.
    for (const auto& [text, message] : cases)
        EXPECT_NE(ErrorOf(dir, text).find(message), std::string::npos) << ErrorOf(dir, text);
    // For an empty file just the name is required in the message, not its wording.
    EXPECT_NE(ErrorOf(dir, "").find("in.vcf"), std::string::npos);
}

}  // namespace
}  // namespace arraycnv
