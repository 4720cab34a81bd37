#include "simulate/common_cnvs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv {
namespace {

std::vector<int> EvenStarts(int perChromosome) {
    std::vector<int> starts(24, 0);
    for (int c = 1; c <= 23; ++c) starts[c] = (c - 1) * perChromosome;
    return starts;
}

TEST(CommonCnvs, AllelesOfEachSampleFollowTheDrawnFrequencies) {
    const std::vector<CommonCnv> common = DrawCommonCnvs(EvenStarts(20000), PlantingSettings{}, 6,
                                                         3);
    ASSERT_EQ(common.size(), 6u);
    for (std::size_t i = 0; i < common.size(); ++i) {
        EXPECT_EQ(common[i].place.cn, i % 2 == 0 ? 1 : 3);
        EXPECT_GE(common[i].frequency, kLeastCommonFrequency);
        EXPECT_LE(common[i].frequency, kGreatestCommonFrequency);
    }
    // Over 4,000 samples each CNV's alleles come within 0.015 of its frequency; two alleles
    // make copy number 0 or 4.
    const int samples = 4000;
    std::vector<int> alleles(common.size(), 0);
    for (int k = 0; k < samples; ++k)
        for (const PlantedCnv& c : CarriedCommonCnvs(common, 3, k))
            for (std::size_t i = 0; i < common.size(); ++i)
                if (c.chr == common[i].place.chr && c.first == common[i].place.first) {
                    ASSERT_TRUE(i % 2 == 0 ? (c.cn == 0 || c.cn == 1) : (c.cn == 3 || c.cn == 4))
                        << c.cn;
                    alleles[i] += c.cn == 0 || c.cn == 4 ? 2 : 1;
                }
    for (std::size_t i = 0; i < common.size(); ++i)
        EXPECT_NEAR(alleles[i] / (2.0 * samples), common[i].frequency, 0.015) << i;
    // A sample's alleles come from its own stream: the same whatever else is drawn.
    const auto first = CarriedCommonCnvs(common, 3, 17);
    const auto again = CarriedCommonCnvs(common, 3, 17);
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].cn, again[i].cn);
}

TEST(CommonCnvs, SimulatorWritesTheTableAndRefusesTrios) {
    testing::TempDir dir;
    const std::string simulate = std::string(ARRAYCNV_BIN_DIR) + "/simulate/arraycnv-simulate";
    testing::WriteTinyReference(dir.path(), {2000, 2000});
    const auto r = testing::RunCommand(
        simulate +
            " --reference configfile --out sim --samples 40 --cnvs 2 "
            "--max-length 30 --common-cnvs 4",
        dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string table = testing::ReadFile(dir.file("sim/common_cnvs.tsv"));
    EXPECT_EQ(
        table.substr(0, table.find('\n')),
        "chr\tfirst_marker\tlast_marker\tstart\tend\ttype\tmarkers\tfrequency\tcarriers\talleles");
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 5);
    const auto trios = testing::RunCommand(
        simulate + " --reference configfile --out t --trios 2 --common-cnvs 4", dir.path());
    EXPECT_EQ(trios.status, 1);
    EXPECT_NE(trios.err.find("--common-cnvs is for unrelated samples"), std::string::npos)
        << trios.err;
}

}  // namespace
}  // namespace arraycnv
