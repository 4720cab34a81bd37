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

TEST(CnvRegions, FoldsRegionsOfPartialCallsIntoTheLargerRegionOfTheirCnv) {
    using V = std::vector<std::string>;
    // Three calls of one deletion, one of them reaching further: median extent 1000-1900,
    // span 1000-2100. Partial calls at 1500-2100 overlap that extent by 0.45 and seed a region
    // of their own, but overlap the longer call by 0.55.
    const std::vector<Call> deletion = {At(1, 1000, 1900), At(1, 1000, 1900), At(1, 1000, 2100)};
    auto with = [&](std::vector<Call> more) {
        more.insert(more.end(), deletion.begin(), deletion.end());
        return more;
    };
    const struct {
        const char* what;
        std::vector<Call> calls;
        V regions;
    } cases[] = {
        // The fragments join, and the deletion keeps its own median extent.
        {"fragments", with({At(1, 1500, 2100), At(1, 1500, 2100)}), V{"1:1000-1900/5"}},
        // A fragment region with no fewer members than the larger one stays.
        {"as many", with({At(1, 1500, 2100), At(1, 1500, 2100), At(1, 1500, 2100)}),
         V{"1:1000-1900/3", "1:1500-2100/3"}},
        // Calls reaching past the span, a neighbouring CNV, stay apart.
        {"past the span", with({At(1, 1500, 2150)}), V{"1:1000-1900/3", "1:1500-2150/1"}},
        {"neighbour", with({At(1, 1700, 2600), At(1, 1700, 2600)}),
         V{"1:1000-1900/3", "1:1700-2600/2"}},
        // A short CNV nested in a common long one overlaps its calls too little.
        {"nested",
         {At(1, 1, 100000), At(1, 1, 100000), At(1, 5000, 6000)},
         V{"1:1-100000/2", "1:5000-6000/1"}},
        // Gains are not fragments of a deletion.
        {"gain", with({At(1, 1500, 2100, 3)}), V{"1:1000-1900/3", "1:1500-2100/1 gain"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(ClusterRegions(c.calls, 0.5)), c.regions) << c.what;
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
