/*
 * Plants CNVs from fixed seeds on evenly filled genomes and checks their placement, lengths and
 * copy numbers. EvenStarts supplies the chromosome layout that PlantCnvs works on. A request that
 * cannot fit has to end in an InputError.
 */
#include "simulate/cnv_planting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "model/marker_map.h"
#include "text_io/input_error.h"

namespace arraycnv {
namespace {

// Entry c is the first marker of chromosome c, and entry 23 is the end of chromosome 22; entry 0
// stays 0. With 25000 markers each, starts[1] is 0, starts[2] is 25000 and starts[23] is 550000.
std::vector<int> EvenStarts(int perChromosome) {
    std::vector<int> starts(24, 0);
    for (int c = 1; c <= 23; ++c) starts[c] = (c - 1) * perChromosome;
    return starts;
}

TEST(PlantCnvs, LogUniformLengthsApartAndInsideTheirChromosome) {
    const std::vector<int> starts = EvenStarts(25000);
    PlantingSettings settings;
    settings.cnvs = 400;
    Rng rng(11);
    const std::vector<PlantedCnv> cnvs = PlantCnvs(starts, settings, rng);
    ASSERT_EQ(cnvs.size(), 400u);
    std::vector<int> lengths;
    std::map<int, int> copyNumbers;
    for (std::size_t k = 0; k < cnvs.size(); ++k) {
        const PlantedCnv& c = cnvs[k];
        ASSERT_GE(c.chr, 1);
        ASSERT_LE(c.chr, 22);
        // The positions count from 0 within the chromosome, not across the genome, hence the bound
        // of 25000.
        ASSERT_GE(c.first, 0);
        ASSERT_LT(c.last, 25000);
        lengths.push_back(c.last - c.first + 1);
        ++copyNumbers[c.cn];
        // Comparing neighbours is enough because the CNVs are expected in order of chromosome and
        // position; an unsorted result would fail here too.
        if (k > 0 && cnvs[k - 1].chr == c.chr) {
            ASSERT_GT(c.first, cnvs[k - 1].last + settings.minGap) << "CNVs " << k - 1 << ", " << k;
        }
    }
    std::sort(lengths.begin(), lengths.end());
    EXPECT_GE(lengths.front(), 3);
    EXPECT_LE(lengths.back(), 300);
    EXPECT_LT(lengths.front(), 5);
    EXPECT_GT(lengths.back(), 200);
    // Log-uniform on [3, 301): the median is near the geometric mean, 30.
    EXPECT_GT(lengths[200], 20);
    EXPECT_LT(lengths[200], 45);
    // Exactly three different values, so with 0, 1 and 3 present neither 2 nor 4 can occur by
    // default.
    EXPECT_EQ(copyNumbers.size(), 3u);
    for (int cn : {0, 1, 3}) EXPECT_GT(copyNumbers[cn], 100) << cn;
}

TEST(PlantCnvs, CopyNumberFourOnlyWhenAsked) {
    PlantingSettings settings;
    settings.cnvs = 100;
    settings.copyNumber4 = true;
    Rng rng(3);
    const std::vector<PlantedCnv> cnvs = PlantCnvs(EvenStarts(20000), settings, rng);
    EXPECT_TRUE(
        std::any_of(cnvs.begin(), cnvs.end(), [](const PlantedCnv& c) { return c.cn == 4; }));
}

TEST(PlantCnvs, CrowdedGenomeIsAnInputError) {
    PlantingSettings settings;
    settings.cnvs = 30;
    settings.minLength = 300;
    Rng rng(1);
    // 22 chromosomes of 400 markers hold one CNV of 300 markers each, not 30.
    EXPECT_THROW(PlantCnvs(EvenStarts(400), settings, rng), InputError);
}

}  // namespace
}  // namespace arraycnv
