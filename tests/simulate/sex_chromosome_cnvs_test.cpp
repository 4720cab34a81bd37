#include "simulate/sex_chromosome_cnvs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "store/chromosome_number.h"

namespace arraycnv {
namespace {

// X markers 0-99 in PAR1, 100-899 outside the PARs, 900-999 in PAR2; Y markers 1000-1199.
SexChromosomeReference SmallXAndY() {
    SexChromosomeReference r;
    r.pseudoautosomal = kDefaultPseudoautosomalRanges;
    SexChromosomeMarkers& m = r.markers;
    for (int i = 0; i < 1200; ++i) {
        const bool y = i >= 1000;
        m.name.push_back((y ? "rsY" : "rsX") + std::to_string(i));
        m.chr.push_back(y ? 'Y' : 'X');
        m.pos.push_back(y         ? 3000000 + 1000 * i
                        : i < 100 ? 100000 + 1000 * i
                        : i < 900 ? 3000000 + 100000 * i
                                  : 154931044 + 1000 * (i - 900));
        m.pfb.push_back(0.5);
    }
    return r;
}

// Across many samples of each sex: every CNV lies on one chromosome where the sample's normal
// copy count is the same throughout, draws its copy number from that count's set, and keeps
// the gap; a female carries none on Y, and each set is drawn in full.
TEST(PlantSexChromosomeCnvs, CopyNumbersFollowTheSexAndTheNormalCopies) {
    const SexChromosomeReference reference = SmallXAndY();
    const SexChromosomeMarkers& m = reference.markers;
    PlantingSettings settings;
    settings.minLength = 3;
    settings.maxLength = 60;
    settings.minGap = 10;
    for (const bool cn4 : {false, true}) {
        settings.copyNumber4 = cn4;
        for (const bool male : {false, true}) {
            SCOPED_TRACE(std::string(male ? "male" : "female") + (cn4 ? " with CN4" : ""));
            // Copy numbers seen, by normal copies (1 or 2) and chromosome.
            std::set<std::pair<int, int>> seen;
            std::set<char> chromosomes;
            for (std::uint64_t sample = 0; sample < 300; ++sample) {
                Rng rng = Rng::ForStream(7, sample);
                const std::vector<SexChromosomeCnv> cnvs = PlantSexChromosomeCnvs(reference, male,
                                                                                  settings, 4, rng);
                ASSERT_EQ(cnvs.size(), 4u);
                for (std::size_t k = 0; k < cnvs.size(); ++k) {
                    const SexChromosomeCnv& c = cnvs[k];
                    ASSERT_GE(c.last - c.first + 1, 3);
                    ASSERT_LE(c.last - c.first + 1, 60);
                    const int copies = SexChromosomeCopies(reference, c.first, male);
                    for (int i = c.first; i <= c.last; ++i) {
                        ASSERT_EQ(m.chr[i], m.chr[c.first]) << "crosses from X into Y";
                        ASSERT_EQ(SexChromosomeCopies(reference, i, male), copies)
                            << "crosses a pseudo-autosomal boundary at marker " << i;
                    }
                    ASSERT_GT(copies, 0) << "planted where the sample has no copy";
                    const std::set<int> allowed = copies == 1 ? std::set<int>{0, 2}
                                                  : cn4       ? std::set<int>{0, 1, 3, 4}
                                                              : std::set<int>{0, 1, 3};
                    ASSERT_TRUE(allowed.count(c.cn))
                        << "copy number " << c.cn << " against " << copies;
                    if (copies == 1) {
                        ASSERT_EQ(c.copied, 0);
                    }
                    seen.insert({copies, c.cn});
                    chromosomes.insert(m.chr[c.first]);
                    if (k > 0 && m.chr[cnvs[k - 1].first] == m.chr[c.first]) {
                        ASSERT_GT(c.first, cnvs[k - 1].last + settings.minGap);
                    }
                }
            }
            std::set<std::pair<int, int>> expected = {{2, 0}, {2, 1}, {2, 3}};
            if (cn4) expected.insert({2, 4});
            if (male) expected.insert({{1, 0}, {1, 2}});
            EXPECT_EQ(seen, expected);
            const std::set<char> carriers = male ? std::set<char>{'X', 'Y'} : std::set<char>{'X'};
            EXPECT_EQ(chromosomes, carriers);
        }
    }
}

TEST(PlantSexChromosomeCnvs, CrowdedChromosomesAreAnInputError) {
    const SexChromosomeReference reference = SmallXAndY();
    PlantingSettings settings;
    settings.minLength = settings.maxLength = 150;
    Rng rng(3);
    // A female's 1000 X markers hold two CNVs of 150 markers 100 apart, not ten.
    EXPECT_EQ(PlantSexChromosomeCnvs(reference, false, settings, 2, rng).size(), 2u);
    try {
        PlantSexChromosomeCnvs(reference, false, settings, 10, rng);
        ADD_FAILURE() << "placed ten";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("--sex-chromosome-cnvs"), std::string::npos)
            << e.what();
    }
}

TEST(TruthOfSexChromosomeCnvs, NumbersXAndYMarkersFromOneWithinEach) {
    const SexChromosomeReference reference = SmallXAndY();
    const std::vector<TruthCnv> truth = TruthOfSexChromosomeCnvs(
        "s1", reference.markers, {{5, 9, 1, 0}, {1003, 1010, 2, 0}});
    ASSERT_EQ(truth.size(), 2u);
    EXPECT_EQ(truth[0].chr, kChromosomeX);
    EXPECT_EQ(truth[0].firstIndex, 6);
    EXPECT_EQ(truth[0].lastIndex, 10);
    EXPECT_EQ(truth[0].firstName, "rsX5");
    EXPECT_EQ(truth[0].endPosition, 109000);
    EXPECT_EQ(truth[0].copyNumber, 1);
    EXPECT_EQ(truth[1].chr, kChromosomeY);
    EXPECT_EQ(truth[1].firstIndex, 4);
    EXPECT_EQ(truth[1].lastIndex, 11);
    EXPECT_EQ(truth[1].lastName, "rsY1010");
    EXPECT_EQ(truth[1].startPosition, 4003000);
    EXPECT_EQ(truth[1].copyNumber, 2);
}

// Every marker's LRR lies at its copy number's level and its BAF at a share of B copies that
// copy number can hold; a male's gain repeats his one allele (no heterozygous BAF), while a
// female's gain and the two copies of the pseudo-autosomal range are often heterozygous.
TEST(SimulateSexChromosomeSignals, CopyNumbersShowAndAMaleGainRepeatsHisAllele) {
    const SexChromosomeReference reference = SmallXAndY();
    SampleSettings settings;
    settings.noiseScale = 0.1;
    settings.bafOutlierFraction = 0.0;
    const struct {
        bool male;
        std::vector<SexChromosomeCnv> cnvs;
    } cases[] = {
        {true, {{10, 89, 3, 1}, {200, 399, 2, 0}, {500, 549, 0, 0}, {1050, 1149, 2, 0}}},
        {false, {{200, 399, 1, 1}, {500, 699, 3, 0}, {700, 799, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.male ? "male" : "female");
        Rng rng(11);
        std::vector<float> lrr, baf;
        SimulateSexChromosomeSignals(reference, c.male, c.cnvs, settings, rng, lrr, baf);
        ASSERT_EQ(lrr.size(), 1200u);
        std::vector<int> cn(1200);
        for (int i = 0; i < 1200; ++i) cn[i] = SexChromosomeCopies(reference, i, c.male);
        for (const SexChromosomeCnv& cnv : c.cnvs)
            for (int i = cnv.first; i <= cnv.last; ++i) cn[i] = cnv.cn;
        for (const SexChromosomeCnv& cnv : c.cnvs) {
            const int length = cnv.last - cnv.first + 1;
            int heterozygous = 0, thirds = 0;
            for (int i = cnv.first; i <= cnv.last; ++i) {
                const double sd = settings.noiseScale * settings.model.lrrSd[cn[i]];
                ASSERT_NEAR(lrr[i], settings.model.lrrMean[cn[i]], 6 * sd) << "marker " << i;
                heterozygous += baf[i] > 0.2f && baf[i] < 0.8f;
                thirds += std::abs(baf[i] - 1.0f / 3) < 0.1f || std::abs(baf[i] - 2.0f / 3) < 0.1f;
            }
            if (cnv.cn == 1 || cnv.cn == 2) {
                EXPECT_EQ(heterozygous, 0) << "CNV at " << cnv.first;
            }
            if (cnv.cn == 3) {
                EXPECT_GT(thirds, length / 3) << "CNV at " << cnv.first;
            }
        }
        // Outside the CNVs: a male's X beyond the PARs and Y homozygous at one copy.
        for (int i = 900; i < 1000; ++i)
            ASSERT_NEAR(lrr[i], 0.0, 6 * 0.1 * settings.model.lrrSd[2]);
        if (c.male) {
            for (int i = 400; i < 500; ++i) ASSERT_TRUE(baf[i] < 0.2f || baf[i] > 0.8f) << i;
        }
    }
}

}  // namespace
}  // namespace arraycnv
