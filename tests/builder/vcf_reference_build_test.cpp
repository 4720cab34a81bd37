/*
 * Runs the reference builder on a small cohort VCF and reads back the folder it writes. The tests
 * compose the VCF from a header and records of four samples, save it as cohort.vcf in a temporary
 * folder and run the command there, since it names the file by a relative path. One test follows a
 * successful build into the marker maps and the manifest; the other checks that a VCF with X alone
 * fails and leaves no folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/marker_map.h"
#include "reference_folder/reference_files.h"
#include "reference_folder/reference_manifest.h"
#include "reference_folder/sex_chromosome_map.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::RunCommand;
using testing::TempDir;
using testing::WriteFile;

const std::string kBuild =
    std::string(ARRAYCNV_BIN_DIR) +
    "/reference/arraycnv-reference --null-samples 6 -q --from-vcf cohort.vcf";

// The four sample columns A to D must match the four genotype fields that Record writes.
constexpr const char* kHeader =
    "##fileformat=VCFv4.2\n"
    "##FORMAT=<ID=GT,Number=1,Type=String,Description=\"Genotype\">\n"
    "##FORMAT=<ID=BAF,Number=1,Type=Float,Description=\"B Allele Frequency\">\n"
    "##FORMAT=<ID=LRR,Number=1,Type=Float,Description=\"Log R Ratio\">\n"
    "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tA\tB\tC\tD\n";

// One record of four samples: 1, 2, 1 and 0 ALT alleles (PFB 0.5), or no genotypes.
std::string Record(const std::string& chr, int pos, const std::string& id, bool genotypes) {
    const std::string fields = "\tA\tG\t.\t.\t.\tGT:BAF:LRR\t";
    // With genotypes, 1 + 2 + 1 + 0 = 4 of 8 alleles are ALT. Without them the mean BAF, (0.5 + 1
    // + 0.5 + 0) / 4, is 0.5 as well, the value expected of X below.
    return chr + "\t" + std::to_string(pos) + "\t" + id + fields +
           (genotypes ? "0/1:0.5:0\t1/1:1:0\t0/1:0.5:0\t0/0:0:0\n"
                      : "./.:0.5:0\t./.:1:0\t./.:0.5:0\t./.:0:0\n");
}

TEST(VcfReferenceBuild, TheSitesOfACohortVcfAreTheMap) {
    TempDir work;
    const MarkerMap map = SynthesizeMarkerMap(3000, 5);
    std::string text = kHeader;
    for (int g = 0; g < map.size(); ++g)
        text += Record("chr" + std::to_string(map.chr[g]), map.pos[g], map.name[g], true);
    // X: ten markers in each GRCh37 pseudo-autosomal range and some between, without calls.
    for (int i = 0; i < 40; ++i) {
        const int pos = i < 10    ? 100000 + 1000 * i
                        : i >= 30 ? 155000000 + 1000 * i
                                  : 3000000 + 10000 * i;
        text += Record("chrX", pos, "rsX" + std::to_string(i), false);
    }
    WriteFile(work.file("cohort.vcf"), text);
    const auto built = RunCommand(kBuild + " --out ref", work.path());
    ASSERT_EQ(built.status, 0) << built.err;
    // The 3000 synthesized markers plus the 40 of X.
    EXPECT_NE(built.err.find("3040 records of 4 samples in cohort.vcf; frequencies from genotypes"),
              std::string::npos)
        << built.err;

    const MarkerMap read = ReadMarkerMapFile(work.file("ref/Illumina.550k.pfb"));
    // The main map holds the autosomes alone; the X markers come from a map of their own, read
    // further down.
    ASSERT_EQ(read.size(), map.size());
    for (int g = 0; g < map.size(); ++g) {
        ASSERT_EQ(read.name[g], map.name[g]);
        // A copy-number probe is stored with 2.0, although its record carries the same genotypes
        // as the others.
        ASSERT_EQ(read.pfb[g], IsCopyNumberProbe(map.name[g]) ? 2.0 : 0.5) << map.name[g];
    }
    const SexChromosomeMarkers x = ReadSexChromosomeMap(
        work.file("ref/" + SexChromosomeMapPath(PlatformFileNames(0).markerMap)));
    ASSERT_EQ(x.size(), 40);
    EXPECT_EQ(x.pfb[0], 0.5);  // mean BAF where no sample is called
    const ReferenceManifest manifest = *ReadReferenceManifest(work.file("ref"));
    EXPECT_EQ(manifest.sexChromosomes, "X");
    EXPECT_EQ(manifest.pseudoautosomal, kDefaultPseudoautosomalRanges);
    EXPECT_EQ(manifest.chromosomes.front(), "chr1");
    EXPECT_NE(manifest.options.find("--from-vcf cohort.vcf"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(work.file("ref/sites-of-vcf.pfb")));
}

TEST(VcfReferenceBuild, AVcfWithoutAutosomesBuildsNothing) {
    TempDir work;
    WriteFile(work.file("cohort.vcf"), std::string(kHeader) + Record("chrX", 3000000, "rsX", true));
    const auto built = RunCommand(kBuild + " --out ref", work.path());
    EXPECT_EQ(built.status, 1);
    EXPECT_NE(built.err.find("The sites of VCF file cohort.vcf holds no marker of an autosome"),
              std::string::npos)
        << built.err;
    // A failed build must not leave a folder that could pass for a reference.
    EXPECT_FALSE(std::filesystem::exists(work.file("ref")));
}

}  // namespace
}  // namespace arraycnv
