#include "cohort/cnv_regions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cohort/cohort_vcf.h"
#include "cohort/region_genotype.h"

namespace arraycnv {
namespace {

Call At(int chr, long long start, long long end, int copies = 1) {
    Call c;
    c.chr = chr;
    c.start = start;
    c.end = end;
    c.copies = copies;
    return c;
}

// Regions as "chr:start-end/members[ gain]".
std::vector<std::string> Describe(const std::vector<CnvRegion>& regions) {
    std::vector<std::string> out;
    for (const CnvRegion& r : regions)
        out.push_back(std::to_string(r.chr) + ":" + std::to_string(r.start) + "-" +
                      std::to_string(r.end) + "/" + std::to_string(r.members.size()) +
                      (r.loss ? "" : " gain"));
    return out;
}

TEST(CnvRegions, ClustersCallsOfOneCnvWithOtherEndsIntoOneRegionAtTheMedianEnds) {
    using V = std::vector<std::string>;
    const struct {
        std::vector<Call> calls;
        V regions;
    } cases[] = {
        // Five carriers of one deletion, called with ends of their own.
        {{At(1, 1000, 2000), At(1, 1100, 2050), At(1, 950, 1900), At(1, 1000, 2100),
          At(1, 1050, 2000)},
         V{"1:1000-2000/5"}},
        // Half the region's length overlapping joins (50%); less starts a region.
        {{At(1, 1001, 2000), At(1, 1501, 2500)}, V{"1:1001-2000/2"}},
        {{At(1, 1001, 2000), At(1, 1502, 2501)}, V{"1:1001-2000/1", "1:1502-2501/1"}},
        // A short call inside a long one is another CNV.
        {{At(1, 1, 100000), At(1, 5000, 6000)}, V{"1:1-100000/1", "1:5000-6000/1"}},
        // Losses of 0 and 1 copy are one region; a gain and another chromosome are not.
        {{At(1, 1000, 2000, 0), At(1, 1000, 2000, 1), At(1, 1000, 2000, 3), At(2, 1000, 2000)},
         V{"1:1000-2000/2", "1:1000-2000/1 gain", "2:1000-2000/1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(ClusterRegions(c.calls, 0.5)), c.regions) << c.regions[0];
    EXPECT_EQ(MedianPosition({5, 1, 9, 7}), 5);
}

TEST(CohortVcfText, AltAllelesCountTheVariantsAlleleInACopyNumber) {
    const struct {
        bool loss;
        int copies;
        bool haploid;
        int alt;
    } cases[] = {
        {true, 0, false, 2},  {true, 1, false, 1},  {true, 2, false, 0},  {true, 3, false, 0},
        {false, 2, false, 0}, {false, 3, false, 1}, {false, 4, false, 2}, {false, 1, false, 0},
        {true, 0, true, 1},   {true, 1, true, 0},   {false, 2, true, 1},  {false, 4, true, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AltAlleles(c.loss, c.copies, c.haploid), c.alt)
            << c.loss << c.copies << c.haploid;
}

TEST(RegionGenotype, QualityIsThePhredOfTheOtherCopyNumbersPosterior) {
    int best = -1;
    // No evidence: the prior's two copies, with the prior's 8% against it.
    EXPECT_EQ(GenotypeQuality({{0, 0, 0, 0, 0}}, best), 11);
    EXPECT_EQ(best, 2);
    // One copy 100 times likelier than two: posteriors 3 and 0.92, the rest nothing.
    EXPECT_EQ(GenotypeQuality({{-50, std::log(100.0), 0, -50, -50}}, best), 6);
    EXPECT_EQ(best, 1);
    EXPECT_EQ(GenotypeQuality({{-900, -900, 0, -900, -900}}, best), kMaxGenotypeQuality);
}

}  // namespace
}  // namespace arraycnv
